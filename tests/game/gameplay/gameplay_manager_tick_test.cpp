// The walk-and-dig tick deciding about a block on the route: its checks in their order, the refusal
// pop-ups and the dropped route, and the limits that are still accepted.
#include <gtest/gtest.h>

#include "tests/game/gameplay/mine_scenario.hpp"

using engine::Color;
using scenario::MineScenario;

namespace {

const std::string kEnergyEn = "I do not have enough energy!\nIt's time to visit the shop ...";
const std::string kBackpackEn = "I do not have enough space in my backpack!\nIt's time to visit the bank ...";
const std::string kLaddersEn = "I ran out of the ladders!\nIt's time to visit the shop ...";
const std::string kGroundEn = "I can not dig here!\nThis may cause an accident ...";
constexpr Color kRed{1, 0, 0, 1};

// The miner stands on (5, 10) inside the mine; every other cell holds a generated block unless the case
// changes it.
constexpr int kMx = 5, kMy = 10;

struct TickCase {
    const char* name;
    const char* block;  // template put into the target cell
    int dx, dy;         // target cell relative to the miner
    int energy, gold, ladders;
    bool emptyUnderTarget;
    const std::string* refusal;  // nullptr: the dig is accepted
};

class TickChecks : public MineScenario, public ::testing::WithParamInterface<TickCase> {};

TEST_P(TickChecks, RefusesWithTheFirstFailingCheckOrStartsTheDig) {
    const TickCase& c = GetParam();
    Load();
    PlaceMiner(kMx, kMy);
    int tx = kMx + c.dx, ty = kMy + c.dy;
    Put(c.block, tx, ty);
    if (c.emptyUnderTarget)
        Clear(tx, ty - 1);
    Frames(1);
    SetEnergy(c.energy);
    SetGold(c.gold);
    SetLadders(c.ladders);
    ASSERT_EQ(run().BackpackCapacity(), 10);

    TapCell(tx, ty);
    ASSERT_TRUE(grid->path.has_value());
    ASSERT_EQ(grid->path->size(), 1u);
    EXPECT_TRUE(Popups().empty());
    Frames(1);  // the tick meets the block

    // Whatever the outcome, the miner has turned towards a block beside it.
    if (c.dx != 0) {
        EXPECT_EQ(player->transform().localScale().x, c.dx > 0 ? 1.0f : -1.0f);
    }
    auto popups = Popups();
    if (c.refusal) {
        ASSERT_EQ(popups.size(), 1u);
        EXPECT_EQ(popups[0].text, *c.refusal);
        EXPECT_TRUE(popups[0].color == kRed);
        EXPECT_EQ(popups[0].fontSize, 20);
        EXPECT_FALSE(grid->path.has_value()) << "the route is dropped";
        EXPECT_FALSE(gm->isDigged());
        EXPECT_TRUE(gm->canMoveOn());
        Frames(10);  // nothing follows: no second pop-up, no dig, the block stays
        EXPECT_EQ(Popups().size(), 1u);
        EXPECT_NE(BlockAt(tx, ty), nullptr);
    } else {
        EXPECT_TRUE(popups.empty());
        EXPECT_TRUE(gm->isDigged());
        EXPECT_FALSE(gm->canMoveOn());
        ASSERT_TRUE(grid->path.has_value());
        EXPECT_EQ(grid->path->size(), 1u);
    }
    EXPECT_EQ(run().PlayerEnergy(), c.energy) << "only the dig's end takes energy";
    EXPECT_EQ(run().PlayerGold(), c.gold);
    EXPECT_EQ(run().Ladders(), c.ladders);
    EXPECT_EQ(MinerPos(), engine::Vector3(kMx, kMy, 0));
}

// Stone1 costs 3 energy, Gold3 costs 2 and holds 3 gold, Dirt1 costs 1; the backpack holds 10.
INSTANTIATE_TEST_SUITE_P(
    Mine1, TickChecks,
    ::testing::Values(TickCase{"EnergyShort", "Stone1", 1, 0, 2, 0, 20, false, &kEnergyEn},
                      TickCase{"EnergyEqualToCost", "Stone1", 1, 0, 3, 0, 20, false, nullptr},
                      TickCase{"EnergyBeforeBackpack", "Gold3", 1, 0, 1, 10, 20, false, &kEnergyEn},
                      TickCase{"BackpackShort", "Gold3", 1, 0, 100, 8, 20, false, &kBackpackEn},
                      TickCase{"RoomEqualToGold", "Gold3", 1, 0, 100, 7, 20, false, nullptr},
                      TickCase{"BackpackBeforeLadders", "Gold3", 0, -1, 100, 10, 0, false, &kBackpackEn},
                      TickCase{"NoLadderDown", "Dirt1", 0, -1, 100, 0, 0, false, &kLaddersEn},
                      TickCase{"LaddersBeforeGroundBelow", "Dirt1", 0, -1, 100, 0, 0, true, &kLaddersEn},
                      TickCase{"NoLadderUp", "Dirt1", 0, 1, 100, 0, 0, false, &kLaddersEn},
                      TickCase{"NoGroundBeside", "Dirt1", -1, 0, 100, 0, 20, true, &kGroundEn},
                      TickCase{"NoGroundBelow", "Dirt1", 0, -1, 100, 0, 20, true, &kGroundEn},
                      TickCase{"SidewaysNeedsNoLadder", "Dirt1", -1, 0, 100, 0, 0, false, nullptr},
                      TickCase{"DownWithALadder", "Dirt1", 0, -1, 1, 0, 1, false, nullptr}),
    [](const ::testing::TestParamInfo<TickCase>& i) { return std::string(i.param.name); });

TEST_F(MineScenario, RefusalIsInPolishOnAPolishDevice) {
    LoadOptions o;
    o.language = "pl";
    Load(o);
    PlaceMiner(kMx, kMy);
    Put("Stone1", kMx + 1, kMy);
    Frames(1);
    SetEnergy(0);
    TapCell(kMx + 1, kMy);
    Frames(1);
    auto popups = Popups();
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].text, "Mam za mało energii!\nPora odwiedzić sklep...");
    EXPECT_TRUE(popups[0].color == kRed);
    EXPECT_EQ(popups[0].fontSize, 20);
    EXPECT_FALSE(grid->path.has_value());
}

}  // namespace
