// The miner's walk as the player sees it: drawn between physics steps, it moves the same distance on the
// screen every frame at any display rate, and the camera follows the miner as drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/game/gameplay/mine_scenario.hpp"

using engine::Vector3;
using scenario::MineScenario;

namespace {

/// The miner's screen x as drawn, and as it was drawn before the drawn position existed (the simulated
/// positions of the miner and the camera).
struct ScreenX {
    float drawn;
    float simulated;
};

/// The largest change of the step from one frame to the next, as a share of the earlier step.
float WorstStepChange(const std::vector<float>& xs) {
    float worst = 0.0f;
    for (size_t i = 2; i < xs.size(); ++i) {
        float before = xs[i - 1] - xs[i - 2], now = xs[i] - xs[i - 1];
        if (before == 0.0f)
            return INFINITY;
        worst = std::max(worst, std::fabs(now - before) / std::fabs(before));
    }
    return worst;
}

struct WalkCase {
    const char* name;
    int hertz;
};

class SmoothWalk : public MineScenario, public ::testing::WithParamInterface<WalkCase> {
  protected:
    float dt = 0.0f;

    void Run(int frames) {
        for (int i = 0; i < frames; ++i)
            engine->Frame(dt);
    }
    ScreenX MinerOnScreen() const {
        engine::Camera* cam = engine::Camera::main();
        float k = cam->UnitsPerPixel();
        float half = static_cast<float>(engine::Screen::width()) * 0.5f;
        float simulated = half + (MinerPos().x - cam->transform().position().x) / k;
        return {cam->WorldToScreenPoint(player->transform().drawnPosition()).x, simulated};
    }
};

// On the surface of mine 1, from the miner's start (1, 16) seven cells to the right. The camera stands
// at its left clamp all the way, so the miner's screen step is its own step.
TEST_P(SmoothWalk, TheDrawnScreenStepVariesByAtMostTenPercentFromFrameToFrame) {
    dt = 1.0f / static_cast<float>(GetParam().hertz);
    Load();
    ASSERT_EQ(MinerPos(), Vector3(1, 16, 0));
    Run(GetParam().hertz);  // a second for the camera to settle against its clamp
    engine::Camera* cam = engine::Camera::main();
    const float camX = cam->transform().position().x;

    Vector3 px = cam->WorldToScreenPoint(Vector3(8, 16, 0));
    engine::Input::InjectTap({px.x, px.y});
    Run(1);
    ASSERT_TRUE(grid->path && grid->path->size() == 7u) << "a straight route along the surface";

    std::vector<float> drawn, simulated;
    for (int i = 0; i < 10 * GetParam().hertz && !(player->transform().drawnPosition() == Vector3(8, 16, 0));
         ++i) {
        Run(1);
        ScreenX s = MinerOnScreen();
        drawn.push_back(s.drawn);
        simulated.push_back(s.simulated);
    }
    ASSERT_EQ(MinerPos(), Vector3(8, 16, 0)) << "the walk ended";
    ASSERT_EQ(cam->transform().position().x, camX) << "the camera stood still";
    // The frames that set off and arrive move part of a frame's way; the walk is what lies between.
    ASSERT_GT(drawn.size(), 6u);
    drawn = std::vector<float>(drawn.begin() + 2, drawn.end() - 2);
    simulated = std::vector<float>(simulated.begin() + 2, simulated.end() - 2);

    float drawnChange = WorstStepChange(drawn);
    float simulatedChange = WorstStepChange(simulated);
    RecordProperty("drawnStepChange", std::to_string(drawnChange));
    RecordProperty("simulatedStepChange", std::to_string(simulatedChange));
    EXPECT_LE(drawnChange, 0.10f) << GetParam().hertz << " Hz";
    EXPECT_GT(simulatedChange, 0.5f) << "the steps as simulated are uneven at " << GetParam().hertz
                                     << " Hz, or this walk would measure nothing";
    float expectedStep = 2.0f * 0.02f / 0.02f * dt / cam->UnitsPerPixel();  // 2 units a second
    EXPECT_NEAR(drawn[1] - drawn[0], expectedStep, 0.01f * expectedStep);
}

const WalkCase kRates[] = {{"At60Hz", 60}, {"At30Hz", 30}, {"At144Hz", 144}};
INSTANTIATE_TEST_SUITE_P(Mine1Surface, SmoothWalk, ::testing::ValuesIn(kRates),
                         [](const ::testing::TestParamInfo<WalkCase>& i) {
                             return std::string(i.param.name);
                         });

// Between physics steps the camera approaches the miner where it is drawn, not where it was simulated.
TEST_F(MineScenario, TheCameraFollowsTheMinerAsDrawn) {
    const float w = 5.5f * 1280.0f / 720.0f, lo = -0.5f + w, hi = 21.5f - w;  // CameraBounds' x clamps
    Load();
    PlaceMiner(9, 10);
    for (int x = 10; x <= 15; ++x)
        Clear(x, 10);
    Frames(1);
    TapCell(15, 10);
    ASSERT_EQ(grid->path->size(), 6u);
    engine::Camera* cam = engine::Camera::main();
    int checked = 0, between = 0;
    bool approaching = false;
    for (int i = 0; i < 300; ++i) {
        float before = cam->transform().position().x;
        engine->Frame(0.01f);  // half a step: the drawn and the simulated miner differ
        float miner = player->transform().drawnPosition().x;
        if (miner != MinerPos().x)
            ++between;
        // The approach starts outside the dead zone and runs until the miner is inside the inner zone.
        float distance = std::fabs(before - miner);
        approaching = distance > 1.5f || (approaching && distance > 0.25f);
        float expected = approaching ? before + (miner - before) * 3.0f * 0.01f : before;
        EXPECT_FLOAT_EQ(cam->transform().position().x, std::clamp(expected, lo, hi)) << "frame " << i;
        if (expected != before && expected < hi)
            ++checked;
        if (!grid->path || grid->path->empty())
            break;
    }
    EXPECT_GT(checked, 10) << "the walk took the miner out of the dead zone";
    EXPECT_GT(between, 100) << "frames that fall between two steps";
}

// Following the miner down a shaft of ladders at 60 Hz, the camera moves on every frame by an even step:
// an approach, once started at the dead zone's edge, runs on until the miner is inside the inner zone, so
// it no longer starts and stops on alternate frames.
TEST_F(MineScenario, TheFollowingCameraStepsEvenlyOnEveryFrame) {
    Load();
    constexpr int kX = 10, kTop = 14, kBottom = 8;
    for (int y = kTop; y >= kBottom; --y) {
        Clear(kX, y);
        if (y < kTop)
            PutLadder(kX, y);
    }
    PlaceMiner(kX, kTop);
    Frames(1);
    TapCell(kX, kBottom);
    ASSERT_TRUE(grid->path && grid->path->size() == static_cast<size_t>(kTop - kBottom));
    engine::Camera* cam = engine::Camera::main();
    const float dt = 1.0f / 60.0f;
    std::vector<float> steps;  // the camera's screen step of every frame, in pixels
    for (int i = 0; i < 600; ++i) {
        float before = cam->transform().position().y;
        engine->Frame(dt);
        steps.push_back((before - cam->transform().position().y) / cam->UnitsPerPixel());
        if (!grid->path->empty())
            continue;
        if (steps.back() == 0.0f && i > 0)
            break;
    }
    ASSERT_EQ(Round(MinerPos().y), kBottom) << "the walk ended";
    // The follow: from the first frame that moves the camera to the last.
    auto first = std::find_if(steps.begin(), steps.end(), [](float s) { return s != 0.0f; });
    auto last = std::find_if(steps.rbegin(), steps.rend(), [](float s) { return s != 0.0f; }).base();
    std::vector<float> follow(first, last);
    ASSERT_GT(follow.size(), 60u) << "a second of following at least";
    float worst = 0.0f;
    for (size_t i = 1; i < follow.size(); ++i) {
        ASSERT_GT(follow[i], 0.0f) << "the camera moved on every frame of the follow (frame " << i << ")";
        worst = std::max(worst, std::fabs(follow[i] - follow[i - 1]) / follow[i - 1]);
    }
    RecordProperty("followFrames", std::to_string(follow.size()));
    RecordProperty("worstStepChange", std::to_string(worst));
    EXPECT_LE(worst, 0.10f);
}

}  // namespace
