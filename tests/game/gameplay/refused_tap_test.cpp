// A tap whose walk will be refused says so when it is taken: the block where the walk will stop gets the
// stop mark (besides the tap's ring), by the same rules and counters the walk meets. The first refusal by
// the ground rule shows a hint with a picture, once for the install.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "tests/game/gameplay/mine_scenario.hpp"

using scenario::MineScenario;

namespace {

constexpr int kMx = 5, kMy = 10;

class RefusedTap : public MineScenario {
  public:
    using MineScenario::Clear;
    using MineScenario::Put;
    using MineScenario::SetEnergy;
    using MineScenario::SetLadders;

  protected:
    /// The cells carrying a stop mark now.
    std::vector<std::pair<int, int>> StopMarks() const {
        std::vector<std::pair<int, int>> out;
        for (engine::GameObject* go : scene().AllObjects())
            if (go->name == "StopMark" && !go->isDestroyed()) {
                engine::Vector3 p = go->transform().position();
                out.emplace_back(Round(p.x), Round(p.y));
            }
        return out;
    }
    bool HintShown() const {
        engine::GameObject* h = scene().FindIncludingInactive("DigHint");
        return h && h->activeInHierarchy();
    }
    /// The miner taps the block beside him that has an empty cell under it, and the walk is refused.
    void RefuseBeside() {
        PlaceMiner(kMx, kMy);
        Put("Dirt1", kMx + 1, kMy);
        Clear(kMx + 1, kMy - 1);
        Frames(1);
        TapCell(kMx + 1, kMy);
        WalkOut();
    }
    /// Runs frames until the route is gone or `limit` frames have passed.
    void WalkOut(int limit = 600) {
        for (int i = 0; i < limit && grid->path && !grid->path->empty(); ++i)
            Frames(1);
    }
};

struct RefusalCase {
    const char* name;
    /// Arranges the cells around the miner at (kMx, kMy) and the counters.
    std::function<void(RefusedTap&)> arrange;
    int tx, ty;  // the tapped cell
    /// The block the walk stops at, or none.
    std::optional<std::pair<int, int>> stop;
};

class RefusedTapCases : public RefusedTap, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusedTapCases, MarksTheBlockWhereTheWalkWillBeRefusedAndTheWalkStopsThere) {
    const RefusalCase& c = GetParam();
    Load();
    PlaceMiner(kMx, kMy);
    c.arrange(*this);
    Frames(1);
    TapCell(c.tx, c.ty);
    ASSERT_TRUE(grid->path && !grid->path->empty()) << "the tap found a route";
    std::vector<std::pair<int, int>> want;
    if (c.stop)
        want.push_back(*c.stop);
    EXPECT_EQ(StopMarks(), want);

    // The forecast is what the walk meets: it ends on the cell before the marked block, refused.
    WalkOut();
    if (c.stop) {
        EXPECT_NE(BlockAt(c.stop->first, c.stop->second), nullptr) << "the refused block still stands";
        EXPECT_FALSE(Popups().empty()) << "the walk was refused";
    } else {
        EXPECT_EQ(Round(MinerPos().x), c.tx);
        EXPECT_EQ(Round(MinerPos().y), c.ty);
    }
}

// Every block of a case stands on solid ground unless the case opens the cell under it.
const RefusalCase kRefusals[] = {
    {"BesideOverAnOpenCell",
     [](RefusedTap& t) {
         t.Put("Dirt1", kMx + 1, kMy);
         t.Put("Dirt1", kMx + 1, kMy - 2);
         t.Clear(kMx + 1, kMy - 1);
     },
     kMx + 1, kMy, std::pair{kMx + 1, kMy}},
    {"BesideOnSolidGroundGoesThrough",
     [](RefusedTap& t) {
         t.Put("Dirt1", kMx + 1, kMy);
         t.Put("Dirt1", kMx + 1, kMy - 1);
     },
     kMx + 1, kMy, std::nullopt},
    {"NoEnergyForTheFirstBlock",
     [](RefusedTap& t) {
         t.Put("Dirt1", kMx + 1, kMy);
         t.Put("Dirt1", kMx + 1, kMy - 1);
         t.SetEnergy(0);
     },
     kMx + 1, kMy, std::pair{kMx + 1, kMy}},
    {"EnergyForOneBlockOfTwo",
     [](RefusedTap& t) {
         for (int x = kMx + 1; x <= kMx + 2; ++x) {
             t.Put("Dirt1", x, kMy);
             t.Put("Dirt1", x, kMy - 1);
         }
         t.SetEnergy(1);
     },
     kMx + 2, kMy, std::pair{kMx + 2, kMy}},
    {"NoLadderToDigDown",
     [](RefusedTap& t) {
         t.Put("Dirt1", kMx, kMy - 1);
         t.Put("Dirt1", kMx, kMy - 2);
         t.SetLadders(0);
     },
     kMx, kMy - 1, std::pair{kMx, kMy - 1}},
};
INSTANTIATE_TEST_SUITE_P(Mine1, RefusedTapCases, ::testing::ValuesIn(kRefusals),
                         [](const ::testing::TestParamInfo<RefusalCase>& i) {
                             return std::string(i.param.name);
                         });

TEST_F(RefusedTap, TheNextTapTakesTheStopMarkAway) {
    Load();
    PlaceMiner(kMx, kMy);
    Put("Dirt1", kMx + 1, kMy);
    Clear(kMx + 1, kMy - 1);
    Clear(kMx - 1, kMy);
    Frames(1);
    TapCell(kMx + 1, kMy);
    ASSERT_EQ(StopMarks().size(), 1u);
    TapCell(kMx - 1, kMy);
    Frames(1);
    EXPECT_TRUE(StopMarks().empty());
}

// The hint comes with the first refusal by the ground rule and never again, not even in a new game.
TEST_F(RefusedTap, TheGroundRuleHintShowsOnceForTheInstallAndATapHidesIt) {
    Load();
    ASSERT_FALSE(HintShown());
    // A refusal for want of energy is not the ground rule: no hint.
    PlaceMiner(kMx, kMy);
    Put("Dirt1", kMx - 1, kMy);
    Put("Dirt1", kMx - 1, kMy - 1);
    SetEnergy(0);
    Frames(1);
    TapCell(kMx - 1, kMy);
    WalkOut();
    ASSERT_FALSE(Popups().empty());
    EXPECT_FALSE(HintShown());
    SetEnergy(100);

    RefuseBeside();
    EXPECT_TRUE(HintShown());
    EXPECT_EQ(game::PrefsManager::GetDigHintShown(), 1);
    ASSERT_TRUE(Press("DigHint"));
    EXPECT_FALSE(HintShown());

    RefuseBeside();
    EXPECT_FALSE(HintShown()) << "once in a game";
    Load();  // a new game on the same store
    RefuseBeside();
    EXPECT_FALSE(HintShown()) << "once for the install";
}

TEST_F(RefusedTap, TheHintGoesByItselfAfterItsTime) {
    Load();
    RefuseBeside();
    ASSERT_TRUE(HintShown());
    Frames(static_cast<int>(gm->digHintSeconds / 0.02f) - 5);
    EXPECT_TRUE(HintShown());
    Frames(10);
    EXPECT_FALSE(HintShown());
}

struct HintLanguage {
    const char* language;
    const char* start;
};
class DigHintText : public RefusedTap, public ::testing::WithParamInterface<HintLanguage> {};

TEST_P(DigHintText, IsWrittenInTheDeviceLanguage) {
    LoadOptions o;
    o.language = GetParam().language;
    Load(o);
    RefuseBeside();
    ASSERT_TRUE(HintShown());
    const std::string& text = Need<engine::Text>("DigHintText").text;
    EXPECT_EQ(text.rfind(GetParam().start, 0), 0u) << text;
    EXPECT_FALSE(Need<engine::Text>("ToSurfaceLabel").text.empty());
}
INSTANTIATE_TEST_SUITE_P(Mine1, DigHintText,
                         ::testing::Values(HintLanguage{"pl", "Blok, pod którym jest puste pole"},
                                           HintLanguage{"en", "A block with an empty cell under it"}),
                         [](const ::testing::TestParamInfo<HintLanguage>& i) {
                             return std::string(i.param.language);
                         });

}  // namespace
