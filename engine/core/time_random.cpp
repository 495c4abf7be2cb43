/*
 * Serves the frame clock and the random numbers out of the current RunContext, so both belong to
 * the run. The time calls read or write its time record. The random draws share one generator, so
 * each draw shifts what later callers get, and a seed repeats a sequence only when the calls come
 * in the same order. SaveState and LoadState carry the seed and the generator's position as text.
 */
#include <random>
#include <sstream>

#include "engine/core/random.hpp"
#include "engine/core/run_context.hpp"
#include "engine/core/time.hpp"

namespace engine {
namespace {
TimeState& T() {
    return RunContext::Current().time();
}
RandomState& R() {
    return RunContext::Current().random();
}
}  // namespace

float Time::time() {
    return static_cast<float>(T().time);
}
float Time::deltaTime() {
    // Inside a fixed step this is the step's length, so code written against deltaTime works in
    // both kinds of update.
    return T().inFixedStep ? T().fixedDeltaTime : T().deltaTime;
}
float Time::unscaledDeltaTime() {
    return T().unscaledDeltaTime;
}
float Time::timeScale() {
    return T().timeScale;
}
void Time::SetTimeScale(float scale) {
    T().timeScale = scale < 0.0f ? 0.0f : scale;
}
float Time::fixedDeltaTime() {
    return T().fixedDeltaTime;
}
int64_t Time::frameCount() {
    return T().frameCount;
}

void Random::InitState(uint64_t seed) {
    auto& r = R();
    r.seed = seed;
    // Both halves go in, so seeds that differ only above bit 31 still give different input.
    std::seed_seq seq{static_cast<uint32_t>(seed), static_cast<uint32_t>(seed >> 32)};
    r.generator.seed(seq);
}

float Random::value() {
    // 2^24 + 1 equally likely values from 0 to 1: both ends can come up, and each is exact in a float.
    constexpr uint32_t kSteps = 1u << 24;
    std::uniform_int_distribution<uint32_t> d(0, kSteps);
    return static_cast<float>(d(R().generator)) / static_cast<float>(kSteps);
}

float Random::Range(float min, float max) {
    // Both ends can come up, and min may exceed max: a value of 0.25 on 2 to 10 gives 4.
    return min + (max - min) * value();
}

int32_t Random::Range(int32_t min, int32_t maxExclusive) {
    // An empty range gives min without a draw, so the generator does not advance.
    if (maxExclusive <= min)
        return min;
    std::uniform_int_distribution<int64_t> d(min, static_cast<int64_t>(maxExclusive) - 1);
    return static_cast<int32_t>(d(R().generator));
}

std::string Random::SaveState() {
    std::ostringstream out;
    out << R().seed << ' ' << R().generator;
    return out.str();
}

bool Random::LoadState(std::string_view state) {
    std::istringstream in{std::string(state)};
    // Parsed into a local first, so a text that fails leaves the running generator untouched.
    RandomState loaded;
    in >> loaded.seed >> loaded.generator;
    if (in.fail())
        return false;
    // Nothing but spaces may follow: a longer text is not a state this wrote.
    in >> std::ws;
    if (!in.eof())
        return false;
    R() = loaded;
    return true;
}

uint64_t Random::DeviceSeed() {
    std::random_device rd;
    return (static_cast<uint64_t>(rd()) << 32) ^ rd();
}

}  // namespace engine
