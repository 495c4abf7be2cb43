#pragma once
#include <cstdint>

namespace engine {

/// The engine's clock, read by game code through static calls. All values are for the current frame;
/// inside a fixed step, deltaTime is the fixed step.
class Time {
  public:
    /// Scaled game time since the engine started, in seconds.
    static float time();
    /// Scaled duration of this frame (the fixed step inside FixedUpdate).
    static float deltaTime();
    /// Duration of this frame, ignoring the time scale.
    static float unscaledDeltaTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    /// The physics step, 0.02 s.
    static float fixedDeltaTime();
    /// Frames begun since the engine started.
    static int64_t frameCount();
};

/// The clock's state, owned by the engine.
struct TimeState {
    double time = 0.0;
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;
    float fixedDeltaTime = 0.02f;
    double fixedAccumulator = 0.0;
    int maxFixedStepsPerFrame = 8;
    int64_t frameCount = 0;
    bool inFixedStep = false;
};

}  // namespace engine
