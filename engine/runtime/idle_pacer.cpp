#include "engine/runtime/idle_pacer.hpp"

#include <algorithm>
#include <bit>
#include <cmath>

namespace engine {

void IdlePacer::FrameDone(bool newPicture, bool paused) {
    heldFrames_ = newPicture ? 0 : std::min(heldFrames_ + 1, kSettleFrames);
    paused_ = paused;
    constexpr uint32_t kWindow = (1u << kSettleFrames) - 1;
    recent_ = ((recent_ << 1) | (newPicture ? 1u : 0u)) & kWindow;
    sinceInput_ = std::min(sinceInput_ + 1, kSettleFrames);
    if (still()) {
        // A picture that holds is still; one that starts to change again follows the display at first.
        calm_ = false;
        sinceInput_ = 0;
        return;
    }
    if (sinceInput_ < kSettleFrames)
        return;
    const int shown = std::popcount(recent_);
    if (!calm_ && 2 * shown < kSettleFrames)
        calm_ = true;
    else if (calm_ && shown == kSettleFrames)
        calm_ = false;  // it changes on every frame drawn: follow the display again
}

double IdlePacer::FrameInterval(double refreshSeconds) const {
    if (!still())
        return calm() ? 2.0 * refreshSeconds : refreshSeconds;
    return std::max(refreshSeconds, paused_ ? kPausedWait : kStillWait);
}

double IdlePacer::LongestFrame(double longestStall) const {
    // A little over the wait, for the frame's own work and the wake-up.
    return still() ? std::max(longestStall, FrameInterval(0.0) + 0.05) : longestStall;
}

int IdlePacer::FramesPerPicture(double frameTime) const {
    if (!(frameTime > 0.0))
        return 1;
    if (!still())
        return calm() ? 2 : 1;
    // Whole frames only, and never past the wait: a countdown shown stays within its tenth of a second.
    double frames = std::floor(FrameInterval(frameTime) / frameTime + 1e-6);
    return frames >= 1.0 ? static_cast<int>(frames) : 1;
}

}  // namespace engine
