// Every HUD counter mirrors the run state (and the stored diamonds) on every frame.
#include "game/hud/counter_display.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/runtime/engine.hpp"
#include "engine/ui/text.hpp"
#include "game/state/manager.hpp"
#include "game/state/prefs_manager.hpp"
#include "tests/game/hud/hud_test_support.hpp"

using game::Manager;

namespace {
using Expectations = std::vector<std::pair<std::string, std::string>>;  // counter type, text

// Builds one object per counter type and names the object after the type, so a single string
// serves to create a counter and to find its label. Each label starts with the text "scene", which
// no test expects, so a matching text proves that the counter wrote it. The extra object without a
// label lives through every test here, and its counter must survive each frame with nothing to
// write to.
struct CounterDisplayTest : hudtest::EngineTest {
    void SetUp() override {
        EngineTest::SetUp();
        std::string objects = "[";
        for (const char* type : {"GoldDisplay", "BankDisplay", "EnergyDisplay", "LeddersDisplay",
                                 "DiamondsDisplay", "BackpackCapacityDisplay", "TicketPrice"})
            objects += std::string(R"({"name": ")") + type +
                       R"(", "components": [{"type": "Text", "text": "scene"},
                       {"type": ")" +
                       type + R"("}]},)";
        // A counter placed on an object without a label shows nothing and breaks nothing.
        objects += R"({"name": "NoLabel", "components": [{"type": "GoldDisplay"}]}])";
        Load(objects);
    }
    // Checks just the rows it is given, so a test can name only the counters it cares about. The
    // type is added to the failure message to tell which row differed.
    void ExpectTexts(const Expectations& rows) {
        for (const auto& [type, text] : rows)
            EXPECT_EQ(On<engine::Text>(type)->text, text) << type;
    }
};
}  // namespace

TEST_F(CounterDisplayTest, CountersShowTheRunStateEveryFrame) {
    Manager::Instance().StartGame();  // fresh store: backpack level 1, ladder level 1
    // The counters write their labels during a frame, so one has to pass between a change of state
    // and the check of the texts.
    Frames(1);
    ExpectTexts({{"GoldDisplay", "0"},
                 {"BankDisplay", "0"},
                 {"EnergyDisplay", "100"},
                 {"LeddersDisplay", "20"},
                 {"DiamondsDisplay", "0"},
                 {"BackpackCapacityDisplay", "0/10"},
                 {"TicketPrice", "0"}});

    Manager& m = Manager::Instance();
    m.AddGold(7);
    m.AddBackpackCapacity(20);
    m.AddBank(1234);
    // 100 - 105 = -5: energy may go below zero, and the counter shows the minus sign instead of
    // stopping at 0.
    m.RemoveEnergy(105);
    m.RemoveLadders(5);
    m.SetTicketPrice(100);
    game::PrefsManager::AddDiamonds(3);
    Frames(1);
    // The backpack label joins two values, the gold carried and the capacity. The added 20 goes on
    // top of the starting 10, which gives "7/30".
    ExpectTexts({{"GoldDisplay", "7"},
                 {"BankDisplay", "1234"},
                 {"EnergyDisplay", "-5"},
                 {"LeddersDisplay", "15"},
                 {"DiamondsDisplay", "3"},
                 {"BackpackCapacityDisplay", "7/30"},
                 {"TicketPrice", "396"}});

    // Diamonds follow the store itself, whoever writes it.
    game::PrefsManager::RemoveDiamonds(1);
    // Diamonds come from the stored preferences and not from the run state, so this change reaches
    // the label without any call on the manager.
    Frames(1);
    ExpectTexts({{"DiamondsDisplay", "2"}});
}

TEST_F(CounterDisplayTest, AHiddenCounterKeepsItsTextUntilShown) {
    Manager::Instance().StartGame();
    Frames(1);
    engine::GameObject* gold = engine->activeScene()->Find("GoldDisplay");
    gold->SetActive(false);
    Manager::Instance().AddGold(4);
    Frames(2);
    // The backpack counter reads the same gold and is still active. Its "4/10" shows that the
    // state did change and that only the hidden label stood still.
    ExpectTexts({{"GoldDisplay", "0"}, {"BackpackCapacityDisplay", "4/10"}});
    gold->SetActive(true);
    // One frame is enough to catch up, since the counter reads the current state and does not
    // depend on having seen the change.
    Frames(1);
    ExpectTexts({{"GoldDisplay", "4"}});
}
