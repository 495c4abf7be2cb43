#pragma once
#include <cstdint>
#include <limits>

namespace game {

/// Counter arithmetic that never overflows: results beyond the int32 range stop at its ends.
struct Saturating {
    /// a + b, held to [INT32_MIN, INT32_MAX].
    static constexpr int32_t Add(int32_t a, int32_t b) { return Clamp(static_cast<int64_t>(a) + b); }
    /// a - b, held to [INT32_MIN, INT32_MAX].
    static constexpr int32_t Sub(int32_t a, int32_t b) { return Clamp(static_cast<int64_t>(a) - b); }
    /// a * b, held to [INT32_MIN, INT32_MAX].
    static constexpr int32_t Mul(int32_t a, int32_t b) { return Clamp(static_cast<int64_t>(a) * b); }
    /// A 64-bit value held to the int32 range.
    static constexpr int32_t Clamp(int64_t v) {
        if (v > std::numeric_limits<int32_t>::max())
            return std::numeric_limits<int32_t>::max();
        if (v < std::numeric_limits<int32_t>::min())
            return std::numeric_limits<int32_t>::min();
        return static_cast<int32_t>(v);
    }
};

}  // namespace game
