#pragma once
#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "game/pathfinding/i_heap_item.hpp"

namespace game {

/// An element that can also state its place in the order as one number: a.CompareTo(b) > 0 exactly when
/// a.HeapKey() < b.HeapKey(). The heap then keeps the keys beside the references and compares those.
template <class T>
concept KeyedHeapItem = IHeapItem<T> && requires(const T& item) {
    { item.HeapKey() } -> std::same_as<int64_t>;
};

/// A binary heap of fixed capacity whose elements know their own slot, so that membership is a constant-
/// time check and an element whose priority rose can be lifted without a search. The element that
/// compares highest (CompareTo > 0) sits in slot 0. Holds references: the elements live elsewhere.
///
/// An element's costs may change while it is in the heap only right before UpdateItem (as the path
/// search does): for keyed elements the heap reads the key at Add and UpdateItem.
template <IHeapItem T>
class Heap {
  public:
    explicit Heap(int32_t maxHeapSize = 0) { Reset(maxHeapSize); }

    /// Empties the heap and sizes it for `maxHeapSize` elements, reusing its storage. The result is the
    /// same as a newly made heap: every slot holds none again.
    void Reset(int32_t maxHeapSize) {
        size_t want = maxHeapSize > 0 ? static_cast<size_t>(maxHeapSize) : 0;
        size_t used = std::min(static_cast<size_t>(usedSlots_), items_.size());
        std::fill(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(used), Slot{});
        items_.resize(want, Slot{});
        currentItemCount_ = 0;
        usedSlots_ = 0;
    }

    /// Puts `item` in the next free slot and lifts it into place. Beyond the capacity the heap grows.
    void Add(T& item) {
        if (static_cast<size_t>(currentItemCount_) >= items_.size())
            items_.push_back(Slot{});
        item.SetHeapIndex(currentItemCount_);
        items_[static_cast<size_t>(currentItemCount_)] = SlotOf(item);
        SortUp(item);
        currentItemCount_ += 1;
        if (currentItemCount_ > usedSlots_)
            usedSlots_ = currentItemCount_;
    }

    /// Takes the element of slot 0 and moves the last one into its place. The vacated slot keeps its old
    /// reference. Throws std::out_of_range when the heap is empty.
    T& RemoveFirst() {
        if (currentItemCount_ <= 0)
            throw std::out_of_range("Heap::RemoveFirst on an empty heap");
        T& firstItem = *items_[0].item;
        currentItemCount_ -= 1;
        Slot last = items_[static_cast<size_t>(currentItemCount_)];
        items_[0] = last;
        last.item->SetHeapIndex(0);
        SortDown(last);
        return firstItem;
    }

    /// Lifts `item` after its priority rose (its cost fell). A lowered priority is not moved down; an
    /// element that is not in the heap is left alone.
    void UpdateItem(T& item) {
        if (!Contains(item))
            return;
        items_[static_cast<size_t>(item.HeapIndex())] = SlotOf(item);
        SortUp(item);
    }

    int32_t Count() const { return currentItemCount_; }

    /// True when the slot numbered item.HeapIndex() holds this very element.
    bool Contains(const T& item) const {
        int32_t i = item.HeapIndex();
        return i >= 0 && static_cast<size_t>(i) < items_.size() &&
               items_[static_cast<size_t>(i)].item == &item;
    }

  private:
    struct Slot {
        int64_t key = 0;  // keyed elements only
        T* item = nullptr;
    };
    static Slot SlotOf(T& item) {
        if constexpr (KeyedHeapItem<T>)
            return Slot{item.HeapKey(), &item};
        else
            return Slot{0, &item};
    }
    /// a.CompareTo(b), from the cached keys when there are any.
    static int32_t Compare(const Slot& a, const Slot& b) {
        if constexpr (KeyedHeapItem<T>)
            return (a.key < b.key) - (a.key > b.key);
        else
            return a.item->CompareTo(*b.item);
    }

    // Both sorts move a hole instead of swapping pairwise; the elements end in the same slots as with
    // swaps, and every HeapIndex is written the same.
    void SortUp(T& item) {
        const Slot moving = items_[static_cast<size_t>(item.HeapIndex())];
        int32_t index = item.HeapIndex();
        while (index > 0) {
            int32_t parentIndex = (index - 1) / 2;
            const Slot parent = items_[static_cast<size_t>(parentIndex)];
            if (Compare(moving, parent) <= 0)
                break;
            items_[static_cast<size_t>(index)] = parent;
            parent.item->SetHeapIndex(index);
            index = parentIndex;
        }
        items_[static_cast<size_t>(index)] = moving;
        item.SetHeapIndex(index);
    }

    void SortDown(const Slot moving) {
        int32_t index = moving.item->HeapIndex();
        while (true) {
            int32_t childIndexLeft = index * 2 + 1;
            int32_t childIndexRight = index * 2 + 2;
            if (childIndexLeft >= currentItemCount_)
                break;
            int32_t swapIndex = childIndexLeft;
            if (childIndexRight < currentItemCount_ &&
                Compare(items_[static_cast<size_t>(childIndexLeft)],
                        items_[static_cast<size_t>(childIndexRight)]) < 0)
                swapIndex = childIndexRight;
            const Slot child = items_[static_cast<size_t>(swapIndex)];
            if (Compare(moving, child) >= 0)
                break;
            items_[static_cast<size_t>(index)] = child;
            child.item->SetHeapIndex(index);
            index = swapIndex;
        }
        items_[static_cast<size_t>(index)] = moving;
        moving.item->SetHeapIndex(index);
    }

    std::vector<Slot> items_;
    int32_t currentItemCount_ = 0;
    int32_t usedSlots_ = 0;  // slots written since the last Reset, cleared by the next one
};

}  // namespace game
