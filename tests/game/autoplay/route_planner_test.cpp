// The player's own route planning over what it sees: where the miner's rules let him dig, what each
// route costs, and that fog is never entered.
#include "game/autoplay/route_planner.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/autoplay/mine_view.hpp"

namespace {

using game::MineView;
using game::RoutePlanner;

RoutePlanner::Means Plenty() {
    RoutePlanner::Means m;
    m.energy = 100;
    m.backpackRoom = 10;
    m.ladders = 20;
    m.walkSeconds = 0.5f;
    m.digSeconds = 2.0f;
    return m;
}

struct ReachCase {
    const char* name;
    std::vector<std::string> rows;
    int32_t x, y;  ///< the cell asked about
    bool reaches;
    float seconds;  ///< when it reaches
    RoutePlanner::Means means = Plenty();
};

class RoutePlannerReach : public ::testing::TestWithParam<ReachCase> {};

TEST_P(RoutePlannerReach, FollowsTheMinersRules) {
    const ReachCase& c = GetParam();
    MineView view = MineView::FromRows(c.rows, {});
    RoutePlanner plan(view, c.means, {});
    EXPECT_EQ(plan.Reaches(c.x, c.y), c.reaches);
    if (c.reaches) {
        EXPECT_NEAR(plan.SecondsTo(c.x, c.y), c.seconds, 1e-4f);
        std::vector<RoutePlanner::Step> route = plan.RouteTo(c.x, c.y);
        ASSERT_FALSE(route.empty());
        EXPECT_EQ(route.back(), (RoutePlanner::Step{c.x, c.y}));
        // Every step goes to a side neighbour of the one before.
        int32_t px = view.minerX(), py = view.minerY();
        for (auto [sx, sy] : route) {
            EXPECT_EQ(std::abs(sx - px) + std::abs(sy - py), 1);
            px = sx;
            py = sy;
        }
    } else {
        EXPECT_TRUE(plan.RouteTo(c.x, c.y).empty());
    }
}

RoutePlanner::Means With(int32_t energy, int32_t room, int32_t ladders) {
    RoutePlanner::Means m = Plenty();
    m.energy = energy;
    m.backpackRoom = room;
    m.ladders = ladders;
    return m;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RoutePlannerReach,
    ::testing::Values(
        // Three open cells: walking only.
        ReachCase{"Walk", {"M...", "dddd"}, 3, 1, true, 1.5f},
        // Dirt beside on firm ground: a walk of 0.5 s and a dig of 2 s, plus the settling pause.
        ReachCase{"DigBeside", {"Md", "dd"}, 1, 1, true, 0.5f + 2.0f + 0.15f},
        // The same dirt with nothing under it may not be dug (and there is no way round to dig it up).
        ReachCase{"DigBesideOverAHollow", {"Md", "#."}, 1, 1, false, 0.0f},
        // Fog under a block counts as firm ground.
        ReachCase{"DigBesideOverFog", {"M2", "d~"}, 1, 1, true, 0.5f + 4.0f + 0.15f},
        ReachCase{"DigDownNeedsALadder", {"M", "d", "d"}, 0, 1, false, 0.0f, With(100, 10, 0)},
        ReachCase{"DigDownWithALadder", {"M", "d", "d"}, 0, 1, true, 2.65f, With(100, 10, 1)},
        // The bottom row stands on the field's own ground.
        ReachCase{"DigDownToTheBottom", {"M", "d"}, 0, 0, true, 2.65f},
        ReachCase{"DigUpNeedsALadder", {"d", "M", "d"}, 0, 2, false, 0.0f, With(100, 10, 0)},
        ReachCase{"DigUp", {"d", "M", "d"}, 0, 2, true, 2.65f},
        // Stone costs three points of energy; two are not enough.
        ReachCase{"StoneNeedsEnergy", {"Ms", "dd"}, 1, 1, false, 0.0f, With(2, 10, 5)},
        ReachCase{"Stone", {"Ms", "dd"}, 1, 1, true, 0.5f + 6.0f + 0.15f, With(3, 10, 5)},
        // Gold of 3 does not go into a backpack with room for 2.
        ReachCase{"GoldTooBigForTheBackpack", {"M3", "dd"}, 1, 1, false, 0.0f, With(100, 2, 5)},
        ReachCase{"GoldThatFits", {"M3", "dd"}, 1, 1, true, 4.65f, With(100, 3, 5)},
        ReachCase{"WallsStop", {"M#.", "###"}, 2, 1, false, 0.0f},
        // The way round a hollow: down, along the row below and up through the dirt.
        ReachCase{"RoundAHollow", {"Md", "d."}, 1, 1, true, 2.65f + 0.5f + 2.65f},
        ReachCase{"FogIsNeverEntered", {"M~", "dd"}, 1, 1, false, 0.0f},
        // Around a stone through open cells is cheaper than through it.
        ReachCase{"AroundAStone", {"...", "MsL", "ddd"}, 2, 1, true, 2.0f}),
    [](const ::testing::TestParamInfo<ReachCase>& i) { return std::string(i.param.name); });

TEST(RoutePlanner, ARefusedStepIsNotTriedAgain) {
    MineView view = MineView::FromRows({"...", "M.d", "ddd"}, {});
    RoutePlanner open(view, Plenty(), {});
    ASSERT_TRUE(open.Reaches(1, 1));
    EXPECT_NEAR(open.SecondsTo(1, 1), 0.5f, 1e-4f);
    // Refused from (0,1) to (1,1): the way round over the top row is taken instead.
    RoutePlanner refused(view, Plenty(), {{open.Index(0, 1), open.Index(1, 1)}});
    ASSERT_TRUE(refused.Reaches(1, 1));
    EXPECT_NEAR(refused.SecondsTo(1, 1), 1.5f, 1e-4f);
    EXPECT_EQ(refused.RouteTo(1, 1).front(), (RoutePlanner::Step{0, 2}));
}

TEST(RoutePlanner, ADigThatLeavesAMarkerIsTheLastResort) {
    // Dirt at (2,1) under the open (2,2): dug from the side it would leave a marker at (2,2). Going over
    // the top row and digging it from above costs a ladder and a little time, and leaves the top open.
    MineView view = MineView::FromRows({"...", "Mdd", "ddd"}, {});
    RoutePlanner plan(view, Plenty(), {});
    ASSERT_TRUE(plan.Reaches(2, 1));
    std::vector<RoutePlanner::Step> route = plan.RouteTo(2, 1);
    ASSERT_GE(route.size(), 2u);
    EXPECT_EQ(route[route.size() - 2], (RoutePlanner::Step{2, 2})) << "dug from above";
    // With no ladder for that, the sideways dig is still possible.
    RoutePlanner noLadders(view, With(100, 10, 0), {});
    ASSERT_TRUE(noLadders.Reaches(2, 1));
    EXPECT_EQ(noLadders.RouteTo(2, 1).size(), 2u);
    EXPECT_GT(noLadders.SecondsTo(2, 1), 30.0f);
}

TEST(RoutePlanner, EnergyIsCountedAlongTheWay) {
    // Two dirt blocks in a row cost two points: with one point only the first is in reach.
    MineView view = MineView::FromRows({"Mdd", "ddd"}, {});
    RoutePlanner plan(view, With(1, 10, 5), {});
    EXPECT_TRUE(plan.Reaches(1, 1));
    EXPECT_EQ(plan.EnergyTo(1, 1), 1);
    EXPECT_FALSE(plan.Reaches(2, 1));
}

TEST(MineView, CountersReadTheirLabels) {
    EXPECT_EQ(MineView::ReadNumber("123"), 123);
    EXPECT_EQ(MineView::ReadNumber("12/20"), 12);
    EXPECT_EQ(MineView::ReadNumber("12/20", 3), 20);
    EXPECT_EQ(MineView::ReadNumber(""), 0);
    EXPECT_EQ(MineView::ReadNumber("-5"), -5);
    EXPECT_EQ(MineView::ReadNumber("99999999999"), 2147483647) << "a label too long for a counter saturates";
}

}  // namespace
