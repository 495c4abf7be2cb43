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
        std::fill(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(used), nullptr);
        items_.resize(want, nullptr);
        keys_.resize(want + 1);
        keys_[0] = kPastTheEnd;  // only the slot past the last element is ever read beyond it
        currentItemCount_ = 0;
        usedSlots_ = 0;
    }

    /// Puts `item` in the next free slot and lifts it into place. Beyond the capacity the heap grows.
    void Add(T& item) {
        const auto slot = static_cast<size_t>(currentItemCount_);
        if (slot >= items_.size()) {
            items_.push_back(nullptr);
            keys_.push_back(kPastTheEnd);
        }
        item.SetHeapIndex(currentItemCount_);
        items_[slot] = &item;
        keys_[slot] = KeyOf(item);
        SortUp(currentItemCount_);
        currentItemCount_ += 1;
        keys_[static_cast<size_t>(currentItemCount_)] = kPastTheEnd;
        if (currentItemCount_ > usedSlots_)
            usedSlots_ = currentItemCount_;
    }

    /// Takes the element of slot 0 and moves the last one into its place. The vacated slot keeps its old
    /// reference. Throws std::out_of_range when the heap is empty.
    T& RemoveFirst() {
        if (currentItemCount_ <= 0)
            throw std::out_of_range("Heap::RemoveFirst on an empty heap");
        T& firstItem = *items_[0];
        currentItemCount_ -= 1;
        const auto lastSlot = static_cast<size_t>(currentItemCount_);
        T* last = items_[lastSlot];
        const int64_t lastKey = keys_[lastSlot];
        keys_[lastSlot] = kPastTheEnd;
        items_[0] = last;
        keys_[0] = lastKey;
        last->SetHeapIndex(0);
        SortDown(last, lastKey);
        return firstItem;
    }

    /// Lifts `item` after its priority rose (its cost fell). A lowered priority is not moved down; an
    /// element that is not in the heap is left alone.
    void UpdateItem(T& item) {
        if (!Contains(item))
            return;
        keys_[static_cast<size_t>(item.HeapIndex())] = KeyOf(item);
        SortUp(item.HeapIndex());
    }

    int32_t Count() const { return currentItemCount_; }

    /// True when the slot numbered item.HeapIndex() holds this very element.
    bool Contains(const T& item) const {
        int32_t i = item.HeapIndex();
        return i >= 0 && static_cast<size_t>(i) < items_.size() && items_[static_cast<size_t>(i)] == &item;
    }

  private:
    // Keyed elements keep their keys in an array of their own beside the references, so that the sorts
    // compare neighbouring numbers; the slot past the last element holds a key no element sorts after,
    // so a missing right child never wins.
    static constexpr int64_t kPastTheEnd = INT64_MAX;
    static int64_t KeyOf(const T& item) {
        if constexpr (KeyedHeapItem<T>)
            return item.HeapKey();
        else
            return 0;
    }
    /// a.CompareTo(the element of slot b), read from the kept keys when there are any.
    int32_t Compare(const T& a, int64_t keyA, size_t b) const {
        if constexpr (KeyedHeapItem<T>)
            return (keyA < keys_[b]) - (keyA > keys_[b]);
        else
            return a.CompareTo(*items_[b]);
    }
    /// Of the children starting at slot `left`, the one the element above would swap with: the right one
    /// only when it is strictly better than the left.
    size_t BetterChild(size_t left) const {
        if constexpr (KeyedHeapItem<T>)
            return left + (keys_[left + 1] < keys_[left] ? 1 : 0);
        else
            return left + 1 < static_cast<size_t>(currentItemCount_) &&
                           items_[left]->CompareTo(*items_[left + 1]) < 0
                       ? left + 1
                       : left;
    }
    void Place(size_t slot, T* item, int64_t key) {
        items_[slot] = item;
        keys_[slot] = key;
        item->SetHeapIndex(static_cast<int32_t>(slot));
    }

    // Both sorts move a hole instead of swapping pairwise; the elements end in the same slots as with
    // swaps, and every HeapIndex is written the same. An element never passes a parent, nor sinks below
    // a child, that compares equal.
    void SortUp(int32_t from) {
        auto index = static_cast<size_t>(from);
        T* moving = items_[index];
        const int64_t key = keys_[index];
        while (index > 0) {
            const size_t parentIndex = (index - 1) / 2;
            if (Compare(*moving, key, parentIndex) <= 0)
                break;
            Place(index, items_[parentIndex], keys_[parentIndex]);
            index = parentIndex;
        }
        Place(index, moving, key);
    }

    void SortDown(T* moving, int64_t key) {
        size_t index = static_cast<size_t>(moving->HeapIndex());
        const auto count = static_cast<size_t>(currentItemCount_);
        while (true) {
            const size_t childIndexLeft = index * 2 + 1;
            if (childIndexLeft >= count)
                break;
            const size_t swapIndex = BetterChild(childIndexLeft);
            // The child goes up only when it leaves strictly before the element coming down.
            if (Compare(*moving, key, swapIndex) >= 0)
                break;
            Place(index, items_[swapIndex], keys_[swapIndex]);
            index = swapIndex;
        }
        Place(index, moving, key);
    }

    std::vector<T*> items_;
    std::vector<int64_t> keys_;  // keyed elements only: items_.size() + 1 entries
    int32_t currentItemCount_ = 0;
    int32_t usedSlots_ = 0;  // slots written since the last Reset, cleared by the next one
};

}  // namespace game
