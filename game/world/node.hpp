#pragma once
#include <cstdint>

#include "engine/core/vector.hpp"

namespace game {

/// One cell of the mine grid and one element of the path search's open set.
struct Node {
    /// The path search may enter the cell.
    bool walkable = false;
    /// World position of the cell centre; z is 0.
    engine::Vector3 worldPosition;
    int32_t gridX = 0;
    int32_t gridY = 0;
    /// Extra cost of entering the cell (charged 20 times per unit by the search).
    int32_t movementPenalty = 0;
    /// Search: cost of the best route found from the start.
    int32_t gCost = 0;
    /// Search: estimated cost to the target.
    int32_t hCost = 0;
    /// Search: the cell this one was reached from; none until reached.
    Node* parent = nullptr;

    Node() = default;
    Node(bool walkable_, engine::Vector3 worldPosition_, int32_t gridX_, int32_t gridY_,
         int32_t movementPenalty_)
        : walkable(walkable_),
          worldPosition(worldPosition_),
          gridX(gridX_),
          gridY(gridY_),
          movementPenalty(movementPenalty_) {}

    /// gCost + hCost (held to the int32 range).
    int32_t fCost() const {
        int64_t f = static_cast<int64_t>(gCost) + hCost;
        return f > INT32_MAX ? INT32_MAX : (f < INT32_MIN ? INT32_MIN : static_cast<int32_t>(f));
    }

    /// The node's slot in the open-set heap.
    int32_t HeapIndex() const { return heapIndex_; }
    void SetHeapIndex(int32_t index) { heapIndex_ = index; }

    /// Positive when this node leaves the open set before `nodeToCompare`: lower fCost first, then lower
    /// hCost; 0 when both are equal.
    int32_t CompareTo(const Node& nodeToCompare) const {
        int32_t f = fCost(), of = nodeToCompare.fCost();
        int32_t compare = (f > of) - (f < of);
        if (compare == 0)
            compare = (hCost > nodeToCompare.hCost) - (hCost < nodeToCompare.hCost);
        return -compare;
    }

    /// The same order as one number, lower leaving first: fCost in the high half, hCost in the low half.
    /// a.CompareTo(b) > 0 exactly when a.HeapKey() < b.HeapKey().
    int64_t HeapKey() const {
        return static_cast<int64_t>(static_cast<uint64_t>(static_cast<int64_t>(fCost())) << 32) |
               static_cast<int64_t>(static_cast<uint32_t>(hCost) ^ 0x80000000u);
    }

  private:
    int32_t heapIndex_ = 0;
};

}  // namespace game
