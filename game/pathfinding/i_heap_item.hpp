#pragma once
#include <concepts>
#include <cstdint>

namespace game {

/// What an element of Heap<T> offers: its own slot in the heap (HeapIndex, written only by the heap)
/// and an ordering against another T: CompareTo > 0 when this element is to leave the heap before
/// `other`, < 0 when after it, 0 when neither.
template <class T>
concept IHeapItem = requires(T& item, const T& other, int32_t index) {
    { item.CompareTo(other) } -> std::convertible_to<int32_t>;
    { item.HeapIndex() } -> std::convertible_to<int32_t>;
    item.SetHeapIndex(index);
};

}  // namespace game
