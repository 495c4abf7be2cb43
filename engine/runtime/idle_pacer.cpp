#include "engine/runtime/idle_pacer.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

void IdlePacer::FrameDone(bool newPicture, bool paused) {
    heldFrames_ = newPicture ? 0 : std::min(heldFrames_ + 1, kSettleFrames);
    paused_ = paused;
}

double IdlePacer::FrameInterval(double refreshSeconds) const {
    if (!still())
        return refreshSeconds;
    return std::max(refreshSeconds, paused_ ? kPausedWait : kStillWait);
}

double IdlePacer::LongestFrame(double longestStall) const {
    // A little over the wait, for the frame's own work and the wake-up.
    return still() ? std::max(longestStall, FrameInterval(0.0) + 0.05) : longestStall;
}

int IdlePacer::FramesPerPicture(double frameTime) const {
    if (!still() || !(frameTime > 0.0))
        return 1;
    // Whole frames only, and never past the wait: a countdown shown stays within its tenth of a second.
    double frames = std::floor(FrameInterval(frameTime) / frameTime + 1e-6);
    return frames >= 1.0 ? static_cast<int>(frames) : 1;
}

}  // namespace engine
