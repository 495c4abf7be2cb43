#pragma once
#include <cstdint>

#include "engine/core/vector.hpp"

namespace game {

/// One cell of the mine grid and one element of the path search's open set.
struct Node {
    // Laid out for size (48 bytes): a large mine holds a quarter of a million of them, and a search over
    // it reads and writes them all.

    /// Search: the cell this one was reached from; none until reached.
    Node* parent = nullptr;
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
    /// The path search may enter the cell.
    bool walkable = false;

    Node() = default;
    Node(bool walkable_, engine::Vector3 worldPosition_, int32_t gridX_, int32_t gridY_,
         int32_t movementPenalty_)
        : worldPosition(worldPosition_),
          gridX(gridX_),
          gridY(gridY_),
          movementPenalty(movementPenalty_),
          walkable(walkable_) {}

    /// gCost + hCost (held to the int32 range).
    int32_t fCost() const { return FCost(gCost, hCost); }
    static int32_t FCost(int32_t gCost, int32_t hCost) {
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
    int64_t HeapKey() const { return HeapKey(gCost, hCost); }
    /// The same key for any pair of costs (the path search keeps its costs beside the nodes).
    static int64_t HeapKey(int32_t gCost, int32_t hCost) {
        return static_cast<int64_t>(static_cast<uint64_t>(static_cast<int64_t>(FCost(gCost, hCost))) << 32) |
               static_cast<int64_t>(static_cast<uint32_t>(hCost) ^ 0x80000000u);
    }

  private:
    int32_t heapIndex_ = 0;
};
static_assert(sizeof(void*) != 8 || sizeof(Node) == 48, "a node grew: a large mine holds many");

}  // namespace game
