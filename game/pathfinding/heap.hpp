#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "game/pathfinding/i_heap_item.hpp"

namespace game {

/// A binary heap of fixed capacity whose elements know their own slot, so that membership is a constant-
/// time check and an element whose priority rose can be lifted without a search. The element that
/// compares highest (CompareTo > 0) sits in slot 0. Holds references: the elements live elsewhere.
template <IHeapItem T>
class Heap {
  public:
    explicit Heap(int32_t maxHeapSize = 0) { Reset(maxHeapSize); }

    /// Empties the heap and sizes it for `maxHeapSize` elements, reusing its storage. The result is the
    /// same as a newly made heap: every slot holds none again.
    void Reset(int32_t maxHeapSize) {
        size_t want = maxHeapSize > 0 ? static_cast<size_t>(maxHeapSize) : 0;
        size_t used = std::min(static_cast<size_t>(usedSlots_), items.size());
        std::fill(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(used), nullptr);
        items.resize(want, nullptr);
        currentItemCount = 0;
        usedSlots_ = 0;
    }

    /// Puts `item` in the next free slot and lifts it into place. Beyond the capacity the heap grows.
    void Add(T& item) {
        if (static_cast<size_t>(currentItemCount) >= items.size())
            items.push_back(nullptr);
        item.SetHeapIndex(currentItemCount);
        items[static_cast<size_t>(currentItemCount)] = &item;
        SortUp(item);
        currentItemCount += 1;
        if (currentItemCount > usedSlots_)
            usedSlots_ = currentItemCount;
    }

    /// Takes the element of slot 0 and moves the last one into its place. The vacated slot keeps its old
    /// reference. Throws std::out_of_range when the heap is empty.
    T& RemoveFirst() {
        if (currentItemCount <= 0)
            throw std::out_of_range("Heap::RemoveFirst on an empty heap");
        T& firstItem = *items[0];
        currentItemCount -= 1;
        T* last = items[static_cast<size_t>(currentItemCount)];
        items[0] = last;
        last->SetHeapIndex(0);
        SortDown(*last);
        return firstItem;
    }

    /// Lifts `item` after its priority rose (its cost fell). A lowered priority is not moved down.
    void UpdateItem(T& item) { SortUp(item); }

    int32_t Count() const { return currentItemCount; }

    /// True when the slot numbered item.HeapIndex() holds this very element.
    bool Contains(const T& item) const {
        int32_t i = item.HeapIndex();
        return i >= 0 && static_cast<size_t>(i) < items.size() && items[static_cast<size_t>(i)] == &item;
    }

  private:
    // Both sorts move a hole instead of swapping pairwise; the elements end in the same slots as with
    // swaps, and every HeapIndex is written the same.
    void SortUp(T& item) {
        int32_t index = item.HeapIndex();
        while (index > 0) {
            int32_t parentIndex = (index - 1) / 2;
            T* parentItem = items[static_cast<size_t>(parentIndex)];
            if (item.CompareTo(*parentItem) <= 0)
                break;
            items[static_cast<size_t>(index)] = parentItem;
            parentItem->SetHeapIndex(index);
            index = parentIndex;
        }
        items[static_cast<size_t>(index)] = &item;
        item.SetHeapIndex(index);
    }

    void SortDown(T& item) {
        int32_t index = item.HeapIndex();
        while (true) {
            int32_t childIndexLeft = index * 2 + 1;
            int32_t childIndexRight = index * 2 + 2;
            if (childIndexLeft >= currentItemCount)
                break;
            int32_t swapIndex = childIndexLeft;
            if (childIndexRight < currentItemCount && items[static_cast<size_t>(childIndexLeft)]->CompareTo(
                                                          *items[static_cast<size_t>(childIndexRight)]) < 0)
                swapIndex = childIndexRight;
            T* child = items[static_cast<size_t>(swapIndex)];
            if (item.CompareTo(*child) >= 0)
                break;
            items[static_cast<size_t>(index)] = child;
            child->SetHeapIndex(index);
            index = swapIndex;
        }
        items[static_cast<size_t>(index)] = &item;
        item.SetHeapIndex(index);
    }

    std::vector<T*> items;
    int32_t currentItemCount = 0;
    int32_t usedSlots_ = 0;  // slots written since the last Reset, cleared by the next one
};

}  // namespace game
