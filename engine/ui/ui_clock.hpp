#pragma once

namespace engine {

/// Unscaled seconds as the user interface sees them: press feedback runs on this clock, so that it goes
/// on while the game is paused. The input module advances it once a frame, before it hands out presses.
/// Each run of the engine has its own, starting at 0.
class UiClock {
  public:
    /// Seconds advanced so far; it never goes back.
    static double now();
    /// Moves the clock on by `seconds` of unscaled frame time.
    static void Advance(float seconds);
};

}  // namespace engine
