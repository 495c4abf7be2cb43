#pragma once

#include <cstdint>

namespace synth {

/// Deterministic white-noise and random-number source (xorshift32): the same seed gives the same sound.
class Noise {
  public:
    /// Starts the sequence from `seed` (0 is replaced by a fixed non-zero seed).
    explicit Noise(std::uint32_t seed) : state_(seed != 0 ? seed : 0x9E3779B9u) {}

    /// Next raw 32-bit value.
    std::uint32_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }

    /// Uniform float in [0, 1).
    float Unit() { return static_cast<float>(Next() >> 8) / 16777216.0f; }

    /// Uniform float in [lo, hi).
    float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }

    /// White noise sample in [-1, 1).
    float White() { return 2.0f * Unit() - 1.0f; }

  private:
    std::uint32_t state_;
};

}  // namespace synth
