// The marks a tap leaves on the first mine: a ring on the target of a tap with a route, another mark on
// a cell no route reaches, one mark at a time, each gone after its lifetime; and the top bar, which
// takes the taps on the cells under it, so that they never reach the mine.
#include "game/gameplay/tap_mark.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/physics/box_collider2d.hpp"
#include "engine/ui/rect_transform.hpp"
#include "tests/game/gameplay/mine_scenario.hpp"

using scenario::MineScenario;

namespace {

constexpr int kMx = 5, kMy = 10;

struct Mark {
    bool routeFound;
    int x, y;
};

class TapMarks : public MineScenario {
  protected:
    /// Every tap mark in the scene, oldest first.
    std::vector<Mark> Marks() const {
        std::vector<Mark> out;
        for (game::TapMark* m : scene().FindObjectsOfType<game::TapMark>()) {
            engine::Vector3 p = m->transform().position();
            out.push_back({m->routeFound, Round(p.x), Round(p.y)});
        }
        return out;
    }
    std::optional<std::vector<game::Node>> Route() const { return grid->path; }
};

struct MarkCase {
    const char* name;
    int dx, dy;        // the tapped cell relative to the miner
    bool closeTarget;  // a marker closes the tapped cell to the search
    bool routeFound;
};

class TapMarkOfATap : public TapMarks, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(TapMarkOfATap, MarksTheTappedCellByWhetherARouteWasFound) {
    const MarkCase& c = GetParam();
    Load();
    PlaceMiner(kMx, kMy);
    int tx = kMx + c.dx, ty = kMy + c.dy;
    // A first route over open cells, so that a tap without one can be seen to leave it alone.
    Clear(kMx - 1, kMy);
    Clear(kMx - 2, kMy);
    Frames(1);
    TapCell(kMx - 2, kMy);
    auto before = Route();
    ASSERT_TRUE(before && !before->empty());
    Frames(30);  // the first tap's mark is gone
    player->transform().SetPosition(engine::Vector3(float(kMx), float(kMy), 0));
    if (c.closeTarget) {
        Clear(tx, ty);
        scene().Instantiate("Prefabs/Marker", engine::Vector3(float(tx), float(ty), 0));
    }
    Frames(1);
    before = Route();

    TapCell(tx, ty);
    auto marks = Marks();
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].routeFound, c.routeFound);
    EXPECT_EQ(marks[0].x, tx);
    EXPECT_EQ(marks[0].y, ty);
    if (c.routeFound) {
        ASSERT_TRUE(Route());
        EXPECT_EQ(Route()->empty(), c.dx == 0 && c.dy == 0);
    } else {
        ASSERT_TRUE(Route() && before);
        EXPECT_EQ(Route()->size(), before->size()) << "a tap with no route leaves the route as it was";
    }
}

INSTANTIATE_TEST_SUITE_P(Mine1, TapMarkOfATap,
                         ::testing::Values(MarkCase{"OpenCellBeside", 2, 0, false, true},
                                           MarkCase{"BlockBelowTheFog", 3, -4, false, true},
                                           MarkCase{"OwnCell", 0, 0, false, true},
                                           MarkCase{"MarkedCell", 2, 0, true, false},
                                           MarkCase{"MarkedCellBelow", 0, -1, true, false}),
                         [](const ::testing::TestParamInfo<MarkCase>& i) { return i.param.name; });

TEST_F(TapMarks, OneMarkAtATimeEachGoneAfterItsLifetime) {
    Load();
    PlaceMiner(kMx, kMy);
    Frames(1);
    TapCell(kMx + 2, kMy);
    Frames(1);
    TapCell(kMx + 3, kMy);
    Frames(1);
    auto marks = Marks();
    ASSERT_EQ(marks.size(), 1u) << "the second tap's mark replaces the first";
    EXPECT_EQ(marks[0].x, kMx + 3);

    game::TapMark* mark = scene().FindObjectOfType<game::TapMark>();
    ASSERT_NE(mark, nullptr);
    const int lifeFrames = Round(mark->lifetime / 0.02f);
    ASSERT_GT(lifeFrames, 5);
    Frames(lifeFrames - 4);  // 2 frames already ran since it appeared
    EXPECT_EQ(Marks().size(), 1u) << "still shown just before its lifetime ends";
    Frames(4);
    EXPECT_TRUE(Marks().empty()) << "removed once its lifetime has passed";
}

TEST_F(TapMarks, ARefusedTapLeavesNoMark) {
    Load();
    PlaceMiner(kMx, kMy);
    Frames(1);
    run().SetPlayerCanMove(false);  // a building window is open
    TapCell(kMx + 2, kMy);
    EXPECT_TRUE(Marks().empty());
}

// The top bar covers the top of the screen, and below the surface the cells of the mine lie under it. A
// finger on the bar means the bar, not the cell behind it: the tap must not send the miner there.
TEST_F(TapMarks, TheTopBarTakesTapsOnTheCellsUnderIt) {
    Load();
    PlaceMiner(kMx, kMy);
    Frames(1);
    engine::GameObject* bar = scene().Find("TopBar");
    ASSERT_NE(bar, nullptr);
    engine::Rect r = bar->GetComponent<engine::RectTransform>()->ScreenRect();
    ASSERT_GT(r.height, 0.0f);
    engine::Camera* cam = engine::Camera::main();
    auto worldAt = [&](float py) {
        engine::Vector3 px = cam->WorldToScreenPoint(engine::Vector3(float(kMx), 0, 0));
        return cam->ScreenToWorldPoint(engine::Vector3(px.x, py, cam->orthographicSize)).xy();
    };
    engine::Vector2 underBar = worldAt(r.y + r.height * 0.5f);
    engine::Vector2 belowBar = worldAt(r.y - 24.0f);
    engine::Bounds field = scene().Find("Playground")->GetComponent<engine::BoxCollider2D>()->bounds();
    ASSERT_TRUE(field.Contains(underBar)) << "the point under the bar is a cell of the mine";
    ASSERT_NE(Round(underBar.y), Round(belowBar.y)) << "two different cells";

    engine::Vector2 destination = gm->travelDestination;
    TapWorld(underBar.x, underBar.y);
    EXPECT_TRUE(Marks().empty());
    EXPECT_FALSE(Route() && !Route()->empty()) << "no route to the cell under the bar";
    EXPECT_TRUE(gm->travelDestination == destination);

    TapWorld(belowBar.x, belowBar.y);  // just below the bar the mine takes the tap
    auto marks = Marks();
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].y, Round(belowBar.y));
    EXPECT_TRUE(Route() && !Route()->empty());
}

}  // namespace
