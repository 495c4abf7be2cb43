// The coin counter and its counting-down routine on the real engine's frame loop.
#include "game/hud/bank_display.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/text.hpp"
#include "game/state/manager.hpp"
#include "tests/game/hud/hud_test_support.hpp"

using game::BankDisplay;
using game::Manager;

namespace {
struct BankDisplayTest : hudtest::EngineTest {
    BankDisplay* bank = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        Load(R"([{"name": "Coins", "components": [{"type": "Text"}, {"type": "BankDisplay"}]}])");
        Manager::Instance().StartGame();
        Frames(1);
        bank = On<BankDisplay>("Coins");
        ASSERT_NE(bank, nullptr);
    }
    std::string Label() { return On<engine::Text>("Coins")->text; }
};
}  // namespace

TEST_F(BankDisplayTest, DeductionTakesOneCoinPerFrameUntilItsTargetAndTheLabelFollows) {
    Manager& m = Manager::Instance();
    m.AddBank(25);
    bank->ChangeBankValueAndDisplay(20);
    EXPECT_EQ(m.Bank(), 24) << "the first coin goes inside the call";

    // Long frames (0.05 s, five waits' worth) still move the count by one coin per frame.
    std::vector<int> seen;
    for (int i = 0; i < 25; ++i) {
        const int before = m.Bank();
        Frames(1, 0.05f);
        seen.push_back(m.Bank());
        // Labels refresh in Update, before the frame's routines take their coin.
        EXPECT_EQ(Label(), std::to_string(before));
    }
    std::vector<int> expected;
    for (int b = 23; b >= 5; --b)
        expected.push_back(b);
    expected.resize(25, 5);
    EXPECT_EQ(seen, expected);
}

TEST_F(BankDisplayTest, NothingToTakeEndsAtOnce) {
    for (int count : {0, -3}) {
        SCOPED_TRACE(count);
        Manager& m = Manager::Instance();
        m.AddBank(25 - m.Bank());
        bank->ChangeBankValueAndDisplay(count);
        Frames(5);
        EXPECT_EQ(m.Bank(), 25);
    }
}

TEST_F(BankDisplayTest, EachDeductionStopsAtItsOwnTargetWhateverElseLowersTheBank) {
    Manager& m = Manager::Instance();
    // Two deductions at once: the later, smaller one stops at its target and the first carries on to
    // its own; the bank is compared with the targets, not with counts of coins taken.
    m.AddBank(30);
    bank->ChangeBankValueAndDisplay(10);  // target 20
    bank->ChangeBankValueAndDisplay(5);   // from 29: target 24
    EXPECT_EQ(m.Bank(), 28);
    Frames(40);
    EXPECT_EQ(m.Bank(), 20);

    // Something else takes more than the deduction would: it ends without taking another coin.
    bank->ChangeBankValueAndDisplay(10);  // from 20: target 10
    EXPECT_EQ(m.Bank(), 19);
    m.RemoveBank(15);  // 4, already below the target
    Frames(20);
    EXPECT_EQ(m.Bank(), 4);
}

TEST_F(BankDisplayTest, CountingStandsStillWhileGameTimeIsPaused) {
    Manager& m = Manager::Instance();
    m.AddBank(10);
    bank->ChangeBankValueAndDisplay(10);
    Frames(2);
    EXPECT_EQ(m.Bank(), 7);
    engine::Time::SetTimeScale(0.0f);
    Frames(30);
    EXPECT_EQ(m.Bank(), 7);
    engine::Time::SetTimeScale(1.0f);
    Frames(30);
    EXPECT_EQ(m.Bank(), 0);
}
