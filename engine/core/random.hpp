#pragma once
#include <cstdint>
#include <random>
#include <string>
#include <string_view>

namespace engine {

/// The engine's one random source. Seeded from the device unless the run gives a seed.
class Random {
  public:
    /// Reseeds the source; the same seed gives the same sequence.
    static void InitState(uint64_t seed);
    /// Uniform float in [0, 1], both ends included.
    static float value();
    /// Uniform float in [min, max], both ends included.
    static float Range(float min, float max);
    /// Uniform int in [min, maxExclusive); min when the range is empty.
    static int32_t Range(int32_t min, int32_t maxExclusive);
    /// A seed drawn from the device.
    static uint64_t DeviceSeed();
    /// The source's whole state as text: LoadState of it continues the sequence exactly from here.
    static std::string SaveState();
    /// Puts back a state written by SaveState; false (and the source unchanged) when `state` is not one.
    static bool LoadState(std::string_view state);
};

/// The generator behind Random, owned by the engine.
struct RandomState {
    std::mt19937 generator{5489u};
    uint64_t seed = 5489u;
};

}  // namespace engine
