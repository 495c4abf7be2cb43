#pragma once
#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {

/// Small numeric helpers shared by engine and game.
struct Mathf {
    /// Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4). NaN gives 0; values beyond the
    /// int32 range saturate.
    static int32_t RoundToInt(float v) {
        if (std::isnan(v))
            return 0;
        double r = std::nearbyint(static_cast<double>(v));  // default rounding mode: ties to even
        if (r >= 2147483647.0)
            return std::numeric_limits<int32_t>::max();
        if (r <= -2147483648.0)
            return std::numeric_limits<int32_t>::min();
        return static_cast<int32_t>(r);
    }
    /// Nearest whole value as a float, halves to even.
    static float Round(float v) { return static_cast<float>(std::nearbyint(static_cast<double>(v))); }
    static float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
    /// Linear interpolation with the factor clamped to 0..1.
    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static int32_t FloorToInt(float v) { return static_cast<int32_t>(std::floor(v)); }
};

}  // namespace engine
