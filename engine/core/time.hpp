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
    /// Fixed steps begun since the engine started; inside a step, that step's number.
    int64_t fixedStepCount = 0;
    bool inFixedStep = false;

    /// How far the clock has run past the last fixed step, as a share of a step (0 to 1): where a
    /// drawn frame stands between the last two steps.
    float StepFraction() const {
        if (fixedDeltaTime <= 0.0f || fixedAccumulator <= 0.0)
            return 0.0f;
        double f = fixedAccumulator / static_cast<double>(fixedDeltaTime);
        return f >= 1.0 ? 1.0f : static_cast<float>(f);
    }
};

}  // namespace engine
