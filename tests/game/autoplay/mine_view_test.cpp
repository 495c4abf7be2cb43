// What the built-in player reads of a real mine: the open top row of mine 3, where an old shaft (a ladder
// of an abandoned working, whose block no one digs) opens beside placed gold and dirt.
#include <gtest/gtest.h>

#include <optional>

#include "game/autoplay/mine_view.hpp"
#include "game/autoplay/route_planner.hpp"
#include "tests/game/gameplay/mine_scenario.hpp"

using scenario::MineScenario;

namespace {

class MineViewOfMine3 : public MineScenario {
  protected:
    void SetUp() override {
        LoadOptions o;
        o.scene = "01_mine3";
        o.seed = 4242;
        Load(o);
        Frames(2);
        seen = game::MineView::Look(scene());
        ASSERT_TRUE(seen.has_value());
        top = seen->height() - 3;  // the top block row, under the surface and the sky
    }
    std::optional<game::MineView> seen;
    int top = 0;
};

TEST_F(MineViewOfMine3, ReadsTheTopRowAsAPlayerSeesIt) {
    struct Case {
        int x;
        game::MineView::Kind kind;
        bool ladder;
        int gold;
        bool oldLadder = false;
    };
    const Case cases[] = {
        {6, game::MineView::Kind::Empty, true, 0, true},  // the old shaft: open, with its old ladder
        {4, game::MineView::Kind::Block, false, 3},       // placed gold
        {2, game::MineView::Kind::Block, false, 0},       // placed dirt
    };
    for (const Case& c : cases) {
        const game::MineView::Cell& cell = seen->At(c.x, top);
        EXPECT_EQ(cell.kind, c.kind) << "column " << c.x;
        EXPECT_EQ(cell.ladder, c.ladder) << "column " << c.x;
        EXPECT_EQ(cell.goldValue, c.gold) << "column " << c.x;
        EXPECT_EQ(cell.oldLadder, c.oldLadder) << "column " << c.x;
    }
}

TEST_F(MineViewOfMine3, PlansTheOldShaftAsAWayDownWithoutLaddersOrEnergy) {
    game::RoutePlanner::Means none;  // no energy, no ladders, no room
    game::RoutePlanner plan(*seen, none, {});
    EXPECT_TRUE(plan.Reaches(6, top)) << "the shaft's open top is a step down from the surface";
    EXPECT_EQ(plan.EnergyTo(6, top), 0);
    EXPECT_FALSE(plan.Reaches(2, top)) << "dirt asks energy that he does not have";
}

}  // namespace
