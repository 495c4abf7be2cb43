// The dig: the ladders and the marker it places by direction, its length with the mining pick, the
// energy and gold it books when the block comes out, and the seeded diamond draw.
#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "engine/core/layer_mask.hpp"
#include "engine/core/random.hpp"
#include "engine/physics/physics2d.hpp"
#include "game/gameplay/cloud.hpp"
#include "tests/game/gameplay/mine_scenario.hpp"

using engine::Color;
using scenario::MineScenario;

namespace {

constexpr int kMx = 5, kMy = 10;

struct LadderCase {
    const char* name;
    int dx, dy;  // the dug cell relative to the miner
    bool clearAbove;
    bool ladderAbove;  // a ladder in the (cleared) cell above the dug block
    int stock;
    std::map<std::pair<int, int>, size_t> ladders;  // relative cell -> ladders there afterwards
    int stockAfter;
    bool marker;  // the marker in the cell above the dug block
};

class DigLadders : public MineScenario, public ::testing::WithParamInterface<LadderCase> {};

TEST_P(DigLadders, PlacesTheLaddersAndMarkerOfItsDirection) {
    const LadderCase& c = GetParam();
    Load();
    PlaceMiner(kMx, kMy);
    int tx = kMx + c.dx, ty = kMy + c.dy;
    Put("Dirt1", tx, ty);
    if (c.clearAbove)
        Clear(tx, ty + 1);
    if (c.ladderAbove)
        PutLadder(tx, ty + 1);
    Frames(1);
    SetLadders(c.stock);
    engine::LayerMask markers = engine::LayerMask::GetMask({"Marker"});
    auto markerAbove = [&] { return engine::Physics2D::OverlapPoint({float(tx), float(ty + 1)}, markers); };

    TapCell(tx, ty);
    Frames(1);
    ASSERT_TRUE(gm->isDigged());
    EXPECT_EQ(markerAbove() != nullptr, c.marker) << "the marker comes when the dig starts";
    EXPECT_EQ(run().Ladders(), c.stock) << "ladders are placed when the block comes out";

    Frames(120);  // 2 s of digging and the settling pause
    ASSERT_EQ(BlockAt(tx, ty), nullptr);
    ASSERT_TRUE(gm->canMoveOn());
    for (int x = kMx - 1; x <= kMx + 1; ++x)
        for (int y = kMy - 1; y <= kMy + 2; ++y) {
            auto it = c.ladders.find({x - kMx, y - kMy});
            EXPECT_EQ(LaddersAt(x, y), it == c.ladders.end() ? 0u : it->second) << x << "," << y;
        }
    EXPECT_EQ(run().Ladders(), c.stockAfter);
    EXPECT_EQ(markerAbove() != nullptr, c.marker);
}

INSTANTIATE_TEST_SUITE_P(
    Mine1, DigLadders,
    ::testing::Values(
        LadderCase{"Down", 0, -1, false, false, 20, {{{0, -1}, 1}}, 19, false},
        LadderCase{"UpUnderSolid", 0, 1, false, false, 20, {{{0, 0}, 1}}, 19, false},
        LadderCase{"UpUnderEmpty", 0, 1, true, false, 20, {{{0, 0}, 1}, {{0, 1}, 1}}, 18, false},
        // One ladder in stock, nothing solid and a ladder above: three ladders, the stock ends at 0.
        LadderCase{"UpUnderALadder", 0, 1, true, true, 1, {{{0, 0}, 1}, {{0, 1}, 2}, {{0, 2}, 1}}, 0, false},
        LadderCase{"SidewaysUnderSolid", 1, 0, false, false, 20, {}, 20, false},
        LadderCase{"SidewaysUnderEmpty", 1, 0, true, false, 20, {}, 20, true},
        LadderCase{"SidewaysUnderALadder", -1, 0, true, true, 1, {{{-1, 0}, 1}, {{-1, 1}, 1}}, 0, true},
        LadderCase{
            "SidewaysUnderALadderWithNoStock", 1, 0, true, true, 0, {{{1, 0}, 1}, {{1, 1}, 1}}, 0, true}),
    [](const ::testing::TestParamInfo<LadderCase>& i) { return std::string(i.param.name); });

TEST_F(MineScenario, DigLastsPickTimeTimesCostThenTakesTheEnergy) {
    LoadOptions o;
    o.pickLevel = 2;
    Load(o);
    PlaceMiner(kMx, kMy);
    Put("Stone1", kMx + 1, kMy);
    Frames(1);
    ASSERT_EQ(run().MiningPickMultiplayer(), 2);
    TapCell(kMx + 1, kMy);
    Frames(1);  // the dig starts in this frame's physics step
    ASSERT_TRUE(gm->isDigged());
    EXPECT_FLOAT_EQ(gm->digTime, 1.6f);

    Frames(235);  // 4.7 s
    EXPECT_NE(BlockAt(kMx + 1, kMy), nullptr);
    EXPECT_EQ(run().PlayerEnergy(), 100);
    Frames(6);  // 4.82 s: past 4.8 s and one frame
    EXPECT_EQ(BlockAt(kMx + 1, kMy), nullptr);
    EXPECT_EQ(run().PlayerEnergy(), 97);
    EXPECT_FALSE(gm->canMoveOn()) << "the settling pause";
    EXPECT_EQ(MinerPos(), engine::Vector3(kMx, kMy, 0));

    Frames(5);
    EXPECT_TRUE(gm->canMoveOn());
    EXPECT_FALSE(gm->isDigged());
    Frames(30);  // then the miner walks into the dug cell
    EXPECT_EQ(MinerPos(), engine::Vector3(kMx + 1, kMy, 0));
    EXPECT_TRUE(grid->path->empty());
}

// The pick shortens the dig by 0.2 s a level down to a floor of 0.3 s: from level 10 on a dig would
// otherwise take no time at all, or less than none.
TEST_F(MineScenario, TheDigTimeHasAFloorWhateverThePick) {
    struct Case {
        int pick;
        float digTime;
    };
    for (Case c : {Case{8, 0.4f}, Case{9, 0.3f}, Case{10, 0.3f}, Case{25, 0.3f}}) {
        SCOPED_TRACE("pick level " + std::to_string(c.pick));
        LoadOptions o;
        o.pickLevel = c.pick;
        Load(o);
        PlaceMiner(kMx, kMy);
        Put("Stone1", kMx + 1, kMy);
        Frames(1);
        TapCell(kMx + 1, kMy);
        Frames(1);
        ASSERT_TRUE(gm->isDigged());
        EXPECT_NEAR(gm->digTime, c.digTime, 1e-5f);
        Frames(2);
        EXPECT_NE(BlockAt(kMx + 1, kMy), nullptr) << "the block still stands after 0.06 s";
    }
}

TEST_F(MineScenario, GoldIsCreditedWithAYellowPopupWhenTheBlockComesOut) {
    Load();
    PlaceMiner(kMx, kMy);
    Put("Gold3", kMx - 1, kMy);
    Frames(1);
    TapCell(kMx - 1, kMy);
    Frames(1);
    ASSERT_TRUE(gm->isDigged());
    EXPECT_FLOAT_EQ(gm->digTime, 2.0f);
    Frames(195);  // 3.9 s of 4
    EXPECT_EQ(run().PlayerGold(), 0);
    EXPECT_TRUE(Popups().empty());
    Frames(7);
    EXPECT_EQ(BlockAt(kMx - 1, kMy), nullptr);
    EXPECT_EQ(run().PlayerGold(), 3);
    EXPECT_EQ(run().PlayerEnergy(), 98);
    auto popups = Popups();
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].text, "+3 GOLD!");
    EXPECT_TRUE(popups[0].color == (Color{1, 0.92156863f, 0.015686275f, 1}));
    EXPECT_EQ(popups[0].fontSize, 14);
}

// The diamond draw is the first random number taken after the block's wait ends. With the clouds (the
// only other users of the source during play) stopped, a seed set just before each frame decides it.
class DiamondDraw : public MineScenario, public ::testing::WithParamInterface<bool> {};

TEST_P(DiamondDraw, BelowTheThresholdStoresADiamond) {
    bool below = GetParam();
    Load();
    for (game::Cloud* cloud : scene().FindObjectsOfType<game::Cloud>())
        cloud->gameObject()->SetActive(false);
    uint64_t seed = 0;
    float draw = 0;
    for (uint64_t s = 1; s < 1000000 && seed == 0; ++s) {
        engine::Random::InitState(s);
        float v = engine::Random::value();
        if (below ? (v >= 0.045f && v < 0.05f) : (v >= 0.05f && v < 0.055f))
            seed = s, draw = v;
    }
    ASSERT_NE(seed, 0u) << "no seed found near the threshold";

    PlaceMiner(kMx, kMy);
    Put("Stone1", kMx + 1, kMy);
    Frames(1);
    int diamondsBefore = game::PrefsManager::GetDiamonds();
    TapCell(kMx + 1, kMy);
    for (int i = 0; i < 400 && BlockAt(kMx + 1, kMy); ++i) {
        engine::Random::InitState(seed);
        Frames(1);
    }
    ASSERT_EQ(BlockAt(kMx + 1, kMy), nullptr);
    auto popups = Popups();
    if (below) {
        EXPECT_EQ(game::PrefsManager::GetDiamonds(), diamondsBefore + 1) << "draw " << draw;
        ASSERT_EQ(popups.size(), 1u);
        EXPECT_EQ(popups[0].text, "+1 DIAMOND!");
        EXPECT_TRUE(popups[0].color == (Color{0, 0, 1, 1}));
        EXPECT_EQ(popups[0].fontSize, 14);
    } else {
        EXPECT_EQ(game::PrefsManager::GetDiamonds(), diamondsBefore) << "draw " << draw;
        EXPECT_TRUE(popups.empty()) << "stone holds no gold, and no diamond came";
    }
}

INSTANTIATE_TEST_SUITE_P(Mine1, DiamondDraw, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Below" : "Above"; });

}  // namespace
