#pragma once
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/world/node.hpp"

namespace game {

/// The open set of a route search over grid cells: the binary heap of Heap<T>, with its rules for
/// lifting and sinking, so its order, ties included, is Heap's element for element and slot for slot.
/// Each element is one word holding both its order key and its cell, so a sift moves single words and
/// compares them in place; the slot of each cell is kept in an array indexed by cell (Heap<T> keeps it
/// in the element itself).
///
/// `Key` says how a word is made and ordered:
///   - `Word`, the element, and `kEnd`, a word that never leaves before another;
///   - `Make(gCost, hCost, cell)`;
///   - `Before(a, b)`: a leaves strictly before b (equal keys: neither does);
///   - `CellOf(w)`, the cell as an unsigned index.
/// Every slot past the last element holds kEnd, so a missing child never wins and a sift needs no bound.
template <class Key>
class OpenSet {
  public:
    using Word = typename Key::Word;

    /// Empties the set for cells 0 .. cells - 1, ordered by `key`, reusing its storage.
    void Reset(const Key& key, int32_t cells) {
        key_ = key;
        std::fill(words_.begin(), words_.begin() + static_cast<std::ptrdiff_t>(count_), Key::kEnd);
        count_ = 0;
        slots_.resize(cells > 0 ? static_cast<size_t>(cells) : 0);
    }

    size_t Count() const { return count_; }

    /// Puts the word in the next slot and lifts it into place, as Heap::Add.
    void Add(Word w) {
        // Both children of the last element are read by a sift: they must lie inside the storage.
        if (2 * count_ + 3 > words_.size())
            words_.resize(std::max<size_t>(64, 2 * words_.size()), Key::kEnd);
        words_[count_] = w;
        slots_[key_.CellOf(w)] = static_cast<int32_t>(count_);
        SortUp(count_);
        count_ += 1;
    }

    /// Takes the first cell, moves the last element into slot 0 and sinks it, as Heap::RemoveFirst.
    /// The set must not be empty.
    int32_t RemoveFirst() {
        const Word first = words_[0];
        count_ -= 1;
        const Word last = words_[count_];
        words_[count_] = Key::kEnd;
        if (count_ > 0)
            SortDown(last);
        return static_cast<int32_t>(key_.CellOf(first));
    }

    /// Replaces the cell's word after its cost fell and lifts it, as Heap::UpdateItem. The cell must be
    /// in the set.
    void Lift(Word w) {
        const auto slot = static_cast<size_t>(slots_[key_.CellOf(w)]);
        words_[slot] = w;
        SortUp(slot);
    }

    /// The slot a cell holds now, or held when it was taken (0: the first slot).
    int32_t SlotOf(int32_t cell) const { return slots_[static_cast<size_t>(cell)]; }

  private:
    // Both sorts move a hole instead of swapping pairwise, as Heap does: an element never passes a
    // parent, nor sinks below a child, that compares equal.
    void SortUp(size_t slot) {
        // Locals, so that the stores into the storage do not make the compiler read the key again.
        const Key key = key_;
        Word* words = words_.data();
        int32_t* slots = slots_.data();
        const Word moving = words[slot];
        while (slot > 0) {
            const size_t parent = (slot - 1) / 2;
            const Word above = words[parent];
            if (!key.Before(moving, above))
                break;
            words[slot] = above;
            slots[key.CellOf(above)] = static_cast<int32_t>(slot);
            slot = parent;
        }
        words[slot] = moving;
        slots[key.CellOf(moving)] = static_cast<int32_t>(slot);
    }

    void SortDown(Word moving) {
        const Key key = key_;
        Word* words = words_.data();
        int32_t* slots = slots_.data();
        size_t slot = 0;
        while (true) {
            const size_t left = 2 * slot + 1;
            const Word a = words[left], b = words[left + 1];
            // The right child only when it is strictly better than the left.
            const bool right = key.Before(b, a);
            const Word child = right ? b : a;
            if (!key.Before(child, moving))
                break;
            words[slot] = child;
            slots[key.CellOf(child)] = static_cast<int32_t>(slot);
            slot = left + (right ? 1 : 0);
        }
        words[slot] = moving;
        slots[key.CellOf(moving)] = static_cast<int32_t>(slot);
    }

    Key key_{};
    std::vector<Word> words_;     // the elements, then kEnd to the end
    std::vector<int32_t> slots_;  // by cell
    size_t count_ = 0;
};

/// Keys packed with the cell into one 64-bit word: fCost, then hCost, then the cell, high to low. Serves
/// while every fCost is non-negative (at most INT32_MAX, as it is held) and every hCost lies in
/// 0 .. maxH, and the cell and hCost fields together take at most 32 bits.
struct PackedKey {
    using Word = uint64_t;
    static constexpr Word kEnd = ~Word{0};

    /// True when cells 0 .. cells - 1 and estimates up to maxH leave 31 bits for the fCost.
    static bool Fits(int32_t cells, int32_t maxH) {
        return cells > 0 && maxH >= 0 && CellBits(cells) + HBits(maxH) <= 32;
    }
    PackedKey() = default;
    PackedKey(int32_t cells, int32_t maxH)
        : cellBits_(CellBits(cells)),
          hBits_(HBits(maxH)),
          cellMask_((Word{1} << cellBits_) - 1),
          keyMask_(~cellMask_) {}

    Word Make(int32_t gCost, int32_t hCost, int32_t cell) const {
        const auto f = static_cast<uint32_t>(Node::FCost(gCost, hCost));
        return ((static_cast<Word>(f) << hBits_ | static_cast<uint32_t>(hCost)) << cellBits_) |
               static_cast<uint32_t>(cell);
    }
    // a's key below b's: a < (b with its cell cleared). kEnd is never below anything, and every word
    // made is below kEnd, since its key leaves the top bit clear.
    bool Before(Word a, Word b) const { return a < (b & keyMask_); }
    uint32_t CellOf(Word w) const { return static_cast<uint32_t>(w & cellMask_); }

  private:
    static int CellBits(int32_t cells) {
        return std::max(1, static_cast<int>(std::bit_width(static_cast<uint32_t>(cells - 1))));
    }
    static int HBits(int32_t maxH) { return static_cast<int>(std::bit_width(static_cast<uint32_t>(maxH))); }

    int cellBits_ = 1;
    int hBits_ = 0;
    Word cellMask_ = 1;
    Word keyMask_ = ~Word{1};
};

/// Any costs at all: the node's own 64-bit key beside the cell.
struct WideKey {
    struct Word {
        int64_t key;
        int32_t cell;
    };
    static constexpr Word kEnd{INT64_MAX, -1};

    static Word Make(int32_t gCost, int32_t hCost, int32_t cell) {
        return {Node::HeapKey(gCost, hCost), cell};
    }
    // Nothing is below INT64_MAX, so kEnd is never before anything, as Heap's past-the-end key.
    static bool Before(const Word& a, const Word& b) { return a.key < b.key; }
    static uint32_t CellOf(const Word& w) { return static_cast<uint32_t>(w.cell); }
};

}  // namespace game
