// Touch on the first mine as a phone's finger gives it: a button acts when the finger lifts over it and a
// finger that slides off cancels; a press on the mine that moves is a drag that pans the view within the
// mine's bounds, and the next tap or three seconds without a touch bring the view back to the miner; the
// "to the surface" button sends the miner up by the route a tap would give.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/rect_transform.hpp"
#include "game/gameplay/camera_controll.hpp"
#include "tests/game/gameplay/mine_scenario.hpp"

using engine::Vector2;
using engine::Vector3;
using scenario::MineScenario;

namespace {

constexpr int kMx = 10, kMy = 6;

class Touch : public MineScenario {
  protected:
    bool PauseShown() const {
        engine::GameObject* g = scene().FindIncludingInactive("PauseWindow");
        return g && g->activeInHierarchy();
    }
    Vector2 CentreOf(const char* name) const {
        std::optional<Vector2> c = engine::ScreenCentreOf(*scene().FindIncludingInactive(name));
        EXPECT_TRUE(c.has_value()) << name << " is on the screen";
        return c.value_or(Vector2{});
    }
    engine::Camera& Cam() const { return *engine::Camera::main(); }
    game::CameraControll& Follow() const { return Need<game::CameraControll>("Main Camera"); }
    /// A finger going down at `from`, moving to `to` in `steps` frames, and lifting there.
    void Drag(Vector2 from, Vector2 to, int steps) {
        engine::Input::InjectPointerDown(from);
        Frames(1);
        for (int i = 1; i <= steps; ++i) {
            engine::Input::InjectPointerMove(from + (to - from) * (static_cast<float>(i) / steps));
            Frames(1);
        }
        engine::Input::InjectPointerUp(to);
        Frames(1);
    }
};

struct FingerCase {
    const char* name;
    /// Where the finger goes, from the button's centre, frame by frame; the last point is where it lifts.
    std::vector<Vector2> path;
    bool acts;
};

class ReleaseToAct : public Touch, public ::testing::WithParamInterface<FingerCase> {};

TEST_P(ReleaseToAct, TheButtonActsOnlyWhenTheFingerLiftsOverIt) {
    Load();
    Vector2 centre = CentreOf("PauseButton");
    engine::Input::InjectPointerDown(centre);
    Frames(1);
    EXPECT_FALSE(PauseShown()) << "a press alone does nothing";
    const std::vector<Vector2>& path = GetParam().path;
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        engine::Input::InjectPointerMove(centre + path[i]);
        Frames(1);
        EXPECT_FALSE(PauseShown()) << "still held";
    }
    engine::Input::InjectPointerUp(centre + path.back());
    Frames(1);
    EXPECT_EQ(PauseShown(), GetParam().acts);
}

const FingerCase kFingers[] = {
    {"LiftsWhereItWentDown", {{0, 0}}, true},
    {"WobblesAndLiftsInside", {{10, -8}, {-12, 6}, {5, 5}}, true},
    {"SlidesOffAndLiftsOutside", {{40, -40}, {200, -200}, {300, -300}}, false},
    {"SlidesOffAndComesBack", {{200, -200}, {100, -100}, {3, -2}}, true},
};
INSTANTIATE_TEST_SUITE_P(Mine1PauseButton, ReleaseToAct, ::testing::ValuesIn(kFingers),
                         [](const ::testing::TestParamInfo<FingerCase>& i) {
                             return std::string(i.param.name);
                         });

// A press that starts on the mine and slides onto a button is the view's drag: the button gets nothing.
TEST_F(Touch, AFingerThatWentDownOnTheMineDoesNotPressAButtonItLiftsOver) {
    Load();
    Vector2 button = CentreOf("PauseButton");
    Drag(button + Vector2{-300, -300}, button, 5);
    EXPECT_FALSE(PauseShown());
}

TEST_F(Touch, ADragPansTheViewInsteadOfTappingAndTheViewComesBackAfterThreeSeconds) {
    Load();
    PlaceMiner(kMx, kMy);
    Frames(1);
    const Vector3 start = Cam().transform().position();
    const Vector3 destination{gm->travelDestination.x, gm->travelDestination.y, 0};
    const float upp = Cam().UnitsPerPixel();

    // The finger moves 150 px down the screen: the mine follows it, so the view rises by as much.
    Drag({640, 400}, {640, 250}, 6);
    EXPECT_NEAR(Cam().transform().position().y, start.y + 150 * upp, 1e-3f);
    EXPECT_NEAR(Cam().transform().position().x, start.x, 1e-3f);
    EXPECT_TRUE(Follow().IsPanned());
    EXPECT_FALSE(grid->path && !grid->path->empty()) << "a drag sets no route";
    EXPECT_EQ(Vector3(gm->travelDestination.x, gm->travelDestination.y, 0), destination);

    // The view stays where it was dragged while the game runs, then heads back after 3 s untouched.
    Frames(140);
    EXPECT_TRUE(Follow().IsPanned());
    EXPECT_NEAR(Cam().transform().position().y, start.y + 150 * upp, 1e-3f);
    Frames(15);
    EXPECT_FALSE(Follow().IsPanned());
    Frames(250);
    EXPECT_LE(std::fabs(Cam().transform().position().y - MinerPos().y), Follow().InnerMargin.y + 1e-3f)
        << "the view is back on the miner";
}

TEST_F(Touch, TheNextTapEndsAPanAndStillSendsTheMiner) {
    Load();
    PlaceMiner(kMx, kMy);
    Clear(kMx + 1, kMy);
    Frames(1);
    Drag({640, 400}, {640, 250}, 6);
    ASSERT_TRUE(Follow().IsPanned());
    Vector3 px = Cam().WorldToScreenPoint(Vector3(kMx + 1, kMy, 0));
    engine::Input::InjectTap({px.x, px.y});
    Frames(1);
    EXPECT_FALSE(Follow().IsPanned());
    EXPECT_EQ(gm->travelDestination, Vector2(kMx + 1, kMy));
}

// Dragged as far up as it goes, the view stops at the camera's top bound, where the surface row and the
// buildings on it stand clear below the top bar: the town can be seen and tapped from down in the mine.
TEST_F(Touch, APanStaysInTheMinesBoundsAndAtTheTopTheTownIsBelowTheTopBar) {
    Load();
    PlaceMiner(kMx, kMy);
    Frames(1);
    for (int i = 0; i < 4; ++i)
        Drag({640, 620}, {640, 80}, 10);
    engine::Bounds box = Need<engine::BoxCollider2D>("CameraBounds").bounds();
    EXPECT_FLOAT_EQ(Cam().transform().position().y, box.max().y);
    for (int i = 0; i < 4; ++i)
        Drag({100, 360}, {1200, 360}, 10);
    float halfWidth = Cam().orthographicSize * 1280.0f / 720.0f;
    EXPECT_FLOAT_EQ(Cam().transform().position().x, box.min().x + halfWidth);

    float barBottom = 720.0f - 80.0f;
    for (const char* building : {"Bank", "Shop", "Carriage"}) {
        engine::Bounds b = Need<engine::BoxCollider2D>(building).bounds();
        EXPECT_LT(Cam().WorldToScreenPoint(Vector3(b.center.x, b.max().y, 0)).y, barBottom) << building;
    }
    // The bank's centre is on the screen and a tap there reaches the bank, not the bar.
    ASSERT_TRUE(Press("Bank"));
    EXPECT_TRUE(gm->isBankClicked());
}

TEST_F(Touch, TheSurfaceButtonRoutesTheMinerToTheSurfaceAboveHim) {
    Load();
    PlaceMiner(kMx, kMy);
    Frames(1);
    ASSERT_TRUE(Press("ToSurfaceButton"));
    int top = Round(Need<engine::BoxCollider2D>("Playground").bounds().max().y);
    EXPECT_EQ(gm->travelDestination, Vector2(kMx, top));
    ASSERT_TRUE(grid->path && !grid->path->empty());
    EXPECT_EQ(grid->path->back().worldPosition, Vector3(kMx, top, 0));

    // Held by a window or a pause, the button is as refused as a finger's tap.
    grid->path.reset();
    run().SetPlayerCanMove(false);
    ASSERT_TRUE(Press("ToSurfaceButton"));
    EXPECT_FALSE(grid->path.has_value());
}

}  // namespace
