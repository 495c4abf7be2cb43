#pragma once
#include <cstdint>

namespace engine {

/// How long a game played by hand may wait between frames. While the picture changes, or just after
/// input, a frame follows each display refresh; once the picture has held for `kSettleFrames` frames
/// the game is still and waits for input, or at most `kStillWait` (the clock on the screen must keep
/// time) and `kPausedWait` while game time stands (paused). Any input wakes it at once. The frame loops
/// of the desktop and the browser both ask it, so they idle alike.
class IdlePacer {
  public:
    /// Frames the picture must hold before the game counts as still.
    static constexpr int kSettleFrames = 30;
    /// Longest wait while game time runs: a tenth of a second keeps a countdown on time.
    static constexpr double kStillWait = 0.1;
    /// Longest wait while game time stands (a paused game): the UI's own clock is all that moves.
    static constexpr double kPausedWait = 0.25;

    /// After each frame: whether it showed a picture other than the last, and whether game time stands.
    void FrameDone(bool newPicture, bool paused);
    /// Input arrived (a tap, a key, the window changed): the next frames follow the display again.
    void OnInput() { heldFrames_ = 0; }
    /// Seconds from the start of the last frame until the next one may start, for a display showing a
    /// frame every `refreshSeconds`.
    double FrameInterval(double refreshSeconds) const;
    /// The longest real time one frame may step: a wait of the pacer's own is not a stall to be cut short.
    double LongestFrame(double longestStall) const;
    bool still() const { return heldFrames_ >= kSettleFrames; }

  private:
    int heldFrames_ = 0;
    bool paused_ = false;
};

}  // namespace engine
