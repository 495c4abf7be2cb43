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
// Every test gets a scene holding one object with both the label and the counter. The run is
// started and one frame passes before the counter is fetched, so the tests begin with a bank of 0
// and a counter that has already been updated once. SetUp has to call the base first, because Load
// and Frames need the engine it prepares.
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
    // 25 frames are more than the deduction needs. The call leaves 24, the next 19 frames bring
    // the bank from 23 down to 5, and the last 6 frames must leave it alone.
    for (int i = 0; i < 25; ++i) {
        // Read before the frame runs, because the label is expected to lag one coin behind the
        // bank: in the first pass it reads 24 while the bank ends at 23.
        const int before = m.Bank();
        Frames(1, 0.05f);
        seen.push_back(m.Bank());
        // Labels refresh in Update, before the frame's routines take their coin.
        EXPECT_EQ(Label(), std::to_string(before));
    }
    std::vector<int> expected;
    for (int b = 23; b >= 5; --b)
        expected.push_back(b);
    // Pads the list with the resting value 5, which is 25 - 20, so that one comparison checks both
    // the countdown and the stop.
    expected.resize(25, 5);
    EXPECT_EQ(seen, expected);
}

TEST_F(BankDisplayTest, NothingToTakeEndsAtOnce) {
    for (int count : {0, -3}) {
        SCOPED_TRACE(count);
        Manager& m = Manager::Instance();
        // Sets the bank to 25 whatever the previous pass left in it, so the two counts start
        // alike.
        m.AddBank(25 - m.Bank());
        bank->ChangeBankValueAndDisplay(count);
        Frames(5);
        EXPECT_EQ(m.Bank(), 25);
    }
}

TEST_F(BankDisplayTest, OverlappingDeductionsEachTakeExactlyTheirCount) {
    Manager& m = Manager::Instance();
    // Two deductions at once: each takes its own count, so together they take both.
    m.AddBank(30);
    bank->ChangeBankValueAndDisplay(10);
    bank->ChangeBankValueAndDisplay(5);
    // 30 - 1 - 1 = 28, with 9 and 4 coins still to come, which makes the 13 promised below.
    EXPECT_EQ(m.Bank(), 28) << "each takes its first coin inside its call";
    EXPECT_EQ(bank->PromisedCoins(), 13);
    Frames(1);
    EXPECT_EQ(m.Bank(), 26) << "two routines, two coins a frame";
    // Long enough for the longer routine, which has 8 coins left at this point. The end value is
    // 30 - 10 - 5 = 15.
    Frames(40);
    EXPECT_EQ(m.Bank(), 15);
    EXPECT_EQ(bank->PromisedCoins(), 0);

    // Coins credited while a deduction runs stay in the bank.
    bank->ChangeBankValueAndDisplay(10);  // 15 -> 14
    m.AddBank(100);                       // 114
    Frames(20);
    // The routine counts coins rather than aiming at a fixed balance: of its 10 coins 9 were left
    // when the 100 came in, so 114 - 9 = 105. A routine that steered for 15 - 10 = 5 would swallow
    // the credit.
    EXPECT_EQ(m.Bank(), 105);
    EXPECT_EQ(bank->PromisedCoins(), 0);
}

TEST_F(BankDisplayTest, PromisedCoinsCountDownWithTheDeductions) {
    Manager& m = Manager::Instance();
    m.AddBank(40);
    bank->ChangeBankValueAndDisplay(20);
    std::vector<int> promised{bank->PromisedCoins()};
    for (int i = 0; i < 21; ++i) {
        Frames(1);
        promised.push_back(bank->PromisedCoins());
        // The bank less the promised coins is the balance once all deductions are done, here 40 -
        // 20 = 20. It has to hold on every frame, so a coin must leave the bank and the promise in
        // the same step.
        EXPECT_EQ(m.Bank() - bank->PromisedCoins(), 20) << "frame " << i;
    }
    std::vector<int> expected;
    for (int p = 19; p >= 0; --p)
        expected.push_back(p);
    // One value read after the call plus 21 frames makes 22. The countdown from 19 to 0 fills 20
    // of them and the rest stay at 0.
    expected.resize(22, 0);
    EXPECT_EQ(promised, expected);
}

TEST_F(BankDisplayTest, ADeductionNeverTakesTheBankBelowZero) {
    Manager& m = Manager::Instance();
    m.AddBank(20);
    bank->ChangeBankValueAndDisplay(10);  // 19
    m.RemoveBank(15);                     // something else spends more: 4 left
    // The routine still has 9 coins to take but finds only 4. It takes those, and the promise for
    // the other 5 must be dropped, or the promised count would never return to 0.
    Frames(20);
    EXPECT_EQ(m.Bank(), 0);
    EXPECT_EQ(bank->PromisedCoins(), 0) << "what it could not take is no longer promised";
}

TEST_F(BankDisplayTest, CountingStandsStillWhileGameTimeIsPaused) {
    Manager& m = Manager::Instance();
    m.AddBank(10);
    bank->ChangeBankValueAndDisplay(10);
    Frames(2);
    // 10 - 1 inside the call - 2 frames = 7, so the pause falls in the middle of a deduction.
    EXPECT_EQ(m.Bank(), 7);
    engine::Time::SetTimeScale(0.0f);
    Frames(30);
    EXPECT_EQ(m.Bank(), 7);
    // The same routine resumes with its 7 remaining coins; no second call is made.
    engine::Time::SetTimeScale(1.0f);
    Frames(30);
    EXPECT_EQ(m.Bank(), 0);
}
