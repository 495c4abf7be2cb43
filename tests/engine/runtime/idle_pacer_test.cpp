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
/// What a pacer has seen: frames alike, then maybe a frame with a new picture, then maybe input.
struct Seen {
    int heldFrames;
    bool paused;
    bool newPictureLast;
    bool inputLast;
};
IdlePacer After(const Seen& s) {
    IdlePacer p;
    Hold(p, s.heldFrames, s.paused);
    if (s.newPictureLast)
        p.FrameDone(true, s.paused);
    if (s.inputLast)
        p.OnInput();
    return p;
}
}  // namespace

TEST(IdlePacer, WaitsLongerOnlyOnceThePictureHasHeldAndWakesOnAnyChange) {
    struct Case {
        const char* what;
        Seen seen;
        double interval;
    };
    const Case cases[] = {
        {"the picture has just changed", {0, false, true, false}, kRefresh},
        {"held a moment, not yet still", {IdlePacer::kSettleFrames - 1, false, false, false}, kRefresh},
        {"still while game time runs",
         {IdlePacer::kSettleFrames, false, false, false},
         IdlePacer::kStillWait},
        {"still and paused", {IdlePacer::kSettleFrames + 100, true, false, false}, IdlePacer::kPausedWait},
        {"still, then a new picture", {IdlePacer::kSettleFrames, true, true, false}, kRefresh},
        {"still, then input", {IdlePacer::kSettleFrames, true, false, true}, kRefresh},
    };
    for (const Case& c : cases) {
        IdlePacer p = After(c.seen);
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

// A run stepping a fixed frame time in a window draws one frame of each `FramesPerPicture`: as many
// frames as fit in the pacer's wait once the picture holds, so a countdown on the screen stays within
// that wait, and every frame again as soon as the picture changes or input comes.
TEST(IdlePacer, AFixedStepRunDrawsOneFrameInAsManyAsFitInTheWait) {
    struct Case {
        const char* what;
        Seen seen;
        double frameTime;
        int frames;
    };
    const Case cases[] = {
        {"the picture changes", {0, false, true, false}, kRefresh, 1},
        {"held a moment, not yet still", {IdlePacer::kSettleFrames - 1, false, false, false}, kRefresh, 1},
        {"still while game time runs", {IdlePacer::kSettleFrames, false, false, false}, kRefresh, 6},
        {"still and paused", {IdlePacer::kSettleFrames, true, false, false}, kRefresh, 15},
        {"still at 30 frames a second", {IdlePacer::kSettleFrames, false, false, false}, 1.0 / 30.0, 3},
        {"paused at 144 frames a second", {IdlePacer::kSettleFrames, true, false, false}, 1.0 / 144.0, 36},
        {"frames longer than the wait", {IdlePacer::kSettleFrames, true, false, false}, 0.5, 1},
        {"still, then a new picture", {IdlePacer::kSettleFrames, true, true, false}, kRefresh, 1},
        {"still, then input", {IdlePacer::kSettleFrames, true, false, true}, kRefresh, 1},
    };
    for (const Case& c : cases) {
        IdlePacer p = After(c.seen);
        const int n = p.FramesPerPicture(c.frameTime);
        EXPECT_EQ(n, c.frames) << c.what;
        if (n > 1) {  // game time between two pictures never passes the wait a display would keep
            EXPECT_LE(n * c.frameTime, p.FrameInterval(c.frameTime) + 1e-9) << c.what;
        }
    }
}

// Clouds drifting a pixel every few frames change the picture too often for the game to count as still:
// with no input it follows every second refresh instead, and the display's pace again once the picture
// changes on every frame or input comes.
TEST(IdlePacer, ASlowlyChangingPictureWithNoInputIsFollowedAtEverySecondRefresh) {
    auto drift = [](IdlePacer& p, int frames, int every) {
        for (int i = 0; i < frames; ++i)
            p.FrameDone(i % every == 0, false);
    };
    IdlePacer p;
    drift(p, IdlePacer::kSettleFrames - 1, 3);
    EXPECT_DOUBLE_EQ(p.FrameInterval(kRefresh), kRefresh) << "too soon after the start to tell";
    drift(p, 1, 3);
    EXPECT_TRUE(p.calm());
    EXPECT_FALSE(p.still()) << "the picture does change";
    EXPECT_DOUBLE_EQ(p.FrameInterval(kRefresh), 2 * kRefresh);
    EXPECT_EQ(p.FramesPerPicture(kRefresh), 2);
    EXPECT_LT(p.LongestFrame(0.1), 0.1 + 1e-9) << "a stall is still cut to 0.1 s";

    drift(p, IdlePacer::kSettleFrames - 2, 1);
    EXPECT_TRUE(p.calm()) << "one frame of the last ones still held";
    drift(p, 1, 1);
    EXPECT_FALSE(p.calm()) << "a new picture on every frame drawn";
    EXPECT_DOUBLE_EQ(p.FrameInterval(kRefresh), kRefresh);

    drift(p, IdlePacer::kSettleFrames, 4);
    ASSERT_TRUE(p.calm());
    p.OnInput();
    EXPECT_FALSE(p.calm()) << "input";
    EXPECT_DOUBLE_EQ(p.FrameInterval(kRefresh), kRefresh);
    EXPECT_EQ(p.FramesPerPicture(kRefresh), 1);

    // A picture that changes on half the frames or more keeps the display's pace.
    IdlePacer busy;
    drift(busy, 3 * IdlePacer::kSettleFrames, 2);
    EXPECT_FALSE(busy.calm());
    // A picture that then holds is still, as before.
    Hold(p, IdlePacer::kSettleFrames, false);
    EXPECT_TRUE(p.still());
    EXPECT_DOUBLE_EQ(p.FrameInterval(kRefresh), IdlePacer::kStillWait);
}
