// A still or paused game waits longer between frames; a new picture or input brings back the display's
// pace at once, and a frame after a long wait may step the whole wait.
#include "engine/runtime/idle_pacer.hpp"

#include <gtest/gtest.h>

using engine::IdlePacer;

namespace {
constexpr double kRefresh = 1.0 / 60.0;

/// `frames` frames alike, each showing the same picture as the last.
void Hold(IdlePacer& p, int frames, bool paused) {
    for (int i = 0; i < frames; ++i)
        p.FrameDone(false, paused);
}
}  // namespace

TEST(IdlePacer, WaitsLongerOnlyOnceThePictureHasHeldAndWakesOnAnyChange) {
    struct Case {
        const char* what;
        int heldFrames;
        bool paused;
        bool newPictureLast;
        bool inputLast;
        double interval;
    };
    const Case cases[] = {
        {"the picture has just changed", 0, false, true, false, kRefresh},
        {"held a moment, not yet still", IdlePacer::kSettleFrames - 1, false, false, false, kRefresh},
        {"still while game time runs", IdlePacer::kSettleFrames, false, false, false, IdlePacer::kStillWait},
        {"still and paused", IdlePacer::kSettleFrames + 100, true, false, false, IdlePacer::kPausedWait},
        {"still, then a new picture", IdlePacer::kSettleFrames, true, true, false, kRefresh},
        {"still, then input", IdlePacer::kSettleFrames, true, false, true, kRefresh},
    };
    for (const Case& c : cases) {
        IdlePacer p;
        Hold(p, c.heldFrames, c.paused);
        if (c.newPictureLast)
            p.FrameDone(true, c.paused);
        if (c.inputLast)
            p.OnInput();
        EXPECT_DOUBLE_EQ(p.FrameInterval(kRefresh), c.interval) << c.what;
        // A display slower than the wait is never outpaced.
        EXPECT_GE(p.FrameInterval(0.5), 0.5) << c.what;
    }
}

TEST(IdlePacer, AFrameAfterAWaitStepsTheWholeWait) {
    IdlePacer p;
    EXPECT_DOUBLE_EQ(p.LongestFrame(0.1), 0.1) << "while the picture changes, a stall is cut to 0.1 s";
    Hold(p, IdlePacer::kSettleFrames, true);
    EXPECT_GT(p.LongestFrame(0.1), IdlePacer::kPausedWait) << "the paused wait is not cut short";
    Hold(p, 1, false);
    EXPECT_GT(p.LongestFrame(0.1), IdlePacer::kStillWait);
    EXPECT_LT(p.LongestFrame(0.1), IdlePacer::kPausedWait);
}
