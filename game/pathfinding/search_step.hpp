#pragma once
#include <cstdint>

#include "game/world/node.hpp"

namespace game {

/// One cell's part in a running path search: its costs and its slot in the open set, as a Node carries
/// them. The search keeps them in an array of its own, 12 bytes a cell against a node's 48, so that a
/// search over a large mine works in cache; the nodes are given the values when it ends. Orders exactly
/// like a Node with the same costs.
struct SearchStep {
    int32_t gCost = 0;
    int32_t hCost = 0;

    int32_t HeapIndex() const { return heapIndex_; }
    void SetHeapIndex(int32_t index) { heapIndex_ = index; }
    int64_t HeapKey() const { return Node::HeapKey(gCost, hCost); }
    /// Positive when this cell leaves the open set first, as Node::CompareTo.
    int32_t CompareTo(const SearchStep& other) const {
        const int64_t a = HeapKey(), b = other.HeapKey();
        return (a < b) - (a > b);
    }

  private:
    int32_t heapIndex_ = 0;
};
static_assert(sizeof(SearchStep) == 12);

}  // namespace game
