#pragma once
#include <cstdint>

namespace engine {

/// How long a game played by hand may wait between frames. While the picture changes, or just after
/// input, a frame follows each display refresh; once the picture has held for `kSettleFrames` frames
/// the game is still and waits for input, or at most `kStillWait` (the clock on the screen must keep
/// time) and `kPausedWait` while game time stands (paused). A picture that changes only slowly with no
/// input is followed at every second refresh (`calm`). Any input wakes it at once. The frame loops
/// of the desktop and the browser both ask it, so they idle alike, and a scripted run in a window keeps
/// the same pace in frames (`FramesPerPicture`).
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
    void OnInput() {
        heldFrames_ = 0;
        calm_ = false;
        recent_ = 0;
        sinceInput_ = 0;
    }
    /// Seconds from the start of the last frame until the next one may start, for a display showing a
    /// frame every `refreshSeconds`.
    double FrameInterval(double refreshSeconds) const;
    /// The longest real time one frame may step: a wait of the pacer's own is not a stall to be cut short.
    double LongestFrame(double longestStall) const;
    /// For a run that steps a fixed `frameTime` (a script played in a window): how many frames one
    /// picture stands for. 1 while the picture changes; once still, as many frames as fit in the wait
    /// (6 of a 60th of a second while game time runs, 15 while paused). Such a run waits once for the
    /// last of them, runs them one after the other and draws only that last one: game time and frame
    /// counts step exactly as before, and the window is woken as often as one played by hand.
    int FramesPerPicture(double frameTime) const;
    bool still() const { return heldFrames_ >= kSettleFrames; }
    /// Calm: for `kSettleFrames` frames no input and no still picture, and the picture changes, but slowly
    /// (clouds drifting a pixel every few frames): fewer than half of the last `kSettleFrames` frames showed
    /// a new one. A calm game draws every second refresh, which shows each change at most one refresh late,
    /// until input comes or every one of the last `kSettleFrames` frames shows a new picture again.
    bool calm() const { return calm_; }  // never while still: a still picture clears it

  private:
    int heldFrames_ = 0;
    bool paused_ = false;
    bool calm_ = false;
    uint32_t recent_ = 0;  // one bit a frame, the newest lowest: whether it showed a new picture
    int sinceInput_ = 0;   // frames since the last input or the last still picture, up to kSettleFrames
};

}  // namespace engine
