// The bank on the real first mine, driven by taps: a tap on the building walks the miner in, the window
// shows the sale, the coins count up one per step and then the gold down, and the window closes while the
// count goes on. Frames are 0.02 s, so every step of 0.01 s takes exactly one frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/animator.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/ui/text.hpp"
#include "game/hud/bank_display.hpp"
#include "game/town/bank.hpp"
#include "tests/game/gameplay/mine_scenario.hpp"

using scenario::MineScenario;

namespace {

constexpr engine::Color kGreen{0, 1, 0, 1};

/// One frame of a sale as the player sees it.
struct Step {
    int bank = 0;
    int gold = 0;
    engine::Color counterColor;
};

class BankScenario : public MineScenario {
  protected:
    engine::GameObject* Window() const { return scene().FindIncludingInactive("BankWindow"); }
    bool WindowShown() const {
        engine::GameObject* w = Window();
        return w && w->activeInHierarchy();
    }
    engine::Text* Label(const char* name) const { return &Need<engine::Text>(name); }
    engine::Text* Counter() const { return Label("BankCounter"); }
    engine::AudioSource* Sound() const { return &Need<engine::AudioSource>("Bank"); }

    /// Taps the bank and runs frames until its window opens (at most `limit`).
    void WalkIn(int limit = 200) {
        ASSERT_TRUE(Press("Bank"));
        for (int i = 0; i < limit && !WindowShown(); ++i)
            Frames(1);
        ASSERT_TRUE(WindowShown()) << "the miner never opened the bank; he stands at " << MinerPos().x << ", "
                                   << MinerPos().y;
    }

    /// Runs frames until the sale is over (gold 0 and the bank still for a while), recording each one;
    /// `each` runs before every frame.
    std::vector<Step> CountToTheEnd(const std::function<void(int)>& each = {}) {
        std::vector<Step> steps;
        int still = 0;
        for (int frame = 0; frame < 2000 && still < 10; ++frame) {
            if (each)
                each(frame);
            int before = run().Bank();
            Frames(1);
            steps.push_back({run().Bank(), run().PlayerGold(), Counter()->color});
            still = (run().PlayerGold() == 0 && run().Bank() == before) ? still + 1 : 0;
        }
        return steps;
    }
};

TEST_F(BankScenario, SellingTenGoldCountsTheCoinsUpThenTheGoldDown) {
    Load();
    const engine::Color original = Counter()->color;
    ASSERT_NE(original, kGreen);
    EXPECT_FALSE(WindowShown()) << "hidden when the scene starts";
    SetGold(10);
    WalkIn();

    EXPECT_FALSE(run().PlayerCanMove()) << "taps are refused while the window is open";
    EXPECT_EQ(Label("BankWindowGoldPriceHead")->text, "12");
    EXPECT_EQ(Label("BankWindowGoldPrice")->text, "12");
    EXPECT_EQ(Label("BankWindowGoldCount")->text, "10");
    EXPECT_EQ(Label("BankWindowEarnings")->text, "120");
    EXPECT_EQ(Sound()->clip.name(), "coins");

    const int opened = run().Bank();
    EXPECT_LE(opened, 1) << "the first coin comes at the opening";
    std::vector<Step> steps = CountToTheEnd();
    ASSERT_FALSE(steps.empty());
    int bank = opened, gold = 10;
    bool coinsDone = false;
    for (size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        SCOPED_TRACE("frame " + std::to_string(i) + ": bank " + std::to_string(s.bank) + ", gold " +
                     std::to_string(s.gold));
        EXPECT_GE(s.bank, bank);
        EXPECT_LE(s.bank - bank, 1) << "one coin per frame at most";
        EXPECT_LE(gold - s.gold, 1) << "one unit of gold per frame at most";
        EXPECT_LE(s.gold, gold);
        if (s.gold < 10)
            coinsDone = true;
        if (!coinsDone) {
            EXPECT_EQ(s.gold, 10) << "the gold stays until every coin is counted";
            EXPECT_EQ(s.counterColor, kGreen) << "the counter is green while the coins count";
        } else {
            EXPECT_EQ(s.bank, 120) << "every coin was counted before the first unit of gold went";
        }
        bank = s.bank;
        gold = s.gold;
    }
    EXPECT_EQ(run().Bank(), 120);
    EXPECT_EQ(run().PlayerGold(), 0);
    EXPECT_EQ(Counter()->color, original) << "the counter gets its colour back";
    EXPECT_EQ(Counter()->text, "120");
    // The window keeps the sale's numbers while it stays open.
    EXPECT_EQ(Label("BankWindowGoldCount")->text, "10");
    EXPECT_EQ(Label("BankWindowEarnings")->text, "120");
    EXPECT_TRUE(WindowShown());
    EXPECT_FALSE(run().PlayerCanMove());
}

// Wherever the drawn building is tapped, the tap reaches the bank, and the miner is walked to the
// surface cell below the tap and into the bank's area; the surface under the building stays open ground.
TEST_F(BankScenario, ATapAnywhereOnTheBuildingOpensTheBank) {
    struct Point {
        const char* where;
        float x, y;
    };
    const Point points[] = {
        {"the door", 3.0f, 16.2f},       {"the roof's peak", 3.0f, 18.3f}, {"the left wall", 1.8f, 17.0f},
        {"the right wall", 4.2f, 16.8f}, {"the sign", 3.6f, 17.9f},        {"the doorstep", 2.6f, 15.7f},
    };
    for (const Point& p : points) {
        SCOPED_TRACE(p.where);
        Load();
        grid->CreateGrid();
        for (int x = 2; x <= 4; ++x) {
            game::Node* n = grid->NodeFromWorldPoint({float(x), 16.0f});
            ASSERT_NE(n, nullptr);
            EXPECT_TRUE(n->walkable) << "cell " << x;
            EXPECT_EQ(n->movementPenalty, 0) << "cell " << x;
        }
        SetGold(1);
        TapWorld(p.x, p.y);
        EXPECT_TRUE(gm->isBankClicked());
        for (int i = 0; i < 200 && !WindowShown(); ++i)
            Frames(1);
        EXPECT_TRUE(WindowShown());
        EXPECT_EQ(gm->travelDestination, engine::Vector2(float(Round(p.x)), 16.0f));
    }
}

TEST_F(BankScenario, WithNoGoldTheWindowOpensAndNothingIsCredited) {
    Load();
    const engine::Color original = Counter()->color;
    SetGold(0);
    WalkIn();
    EXPECT_EQ(Label("BankWindowGoldCount")->text, "0");
    EXPECT_EQ(Label("BankWindowEarnings")->text, "0");
    EXPECT_EQ(Label("BankWindowGoldPriceHead")->text, "12");
    EXPECT_FALSE(static_cast<bool>(Sound()->clip)) << "no gold, no sound";
    EXPECT_EQ(Counter()->color, original) << "the colour is back at once";
    Frames(50);
    EXPECT_EQ(run().Bank(), 0);
    EXPECT_EQ(Counter()->color, original);
    EXPECT_FALSE(run().PlayerCanMove());
}

TEST_F(BankScenario, ClosingMidCountHidesTheWindowAndTheCountGoesOn) {
    Load();
    SetGold(10);
    WalkIn();
    auto* back = &Need<engine::Animator>("BankWindowBackButton");
    Frames(30);
    ASSERT_EQ(back->currentStateName(), "Shown") << "the back button came in when the window opened";
    ASSERT_LT(run().Bank(), 120);
    ASSERT_TRUE(Press("BankWindowBackButton"));
    EXPECT_FALSE(gm->isBankClicked());
    EXPECT_EQ(back->currentStateName(), "Hide");
    EXPECT_TRUE(WindowShown()) << "the window waits 0.1 s";
    EXPECT_FALSE(run().PlayerCanMove());
    Frames(5);  // 0.1 s
    EXPECT_FALSE(WindowShown());
    EXPECT_TRUE(run().PlayerCanMove());
    EXPECT_LT(run().Bank(), 120) << "still counting after the window closed";

    std::vector<Step> steps = CountToTheEnd();
    EXPECT_EQ(run().Bank(), 120);
    EXPECT_EQ(run().PlayerGold(), 0);
}

TEST_F(BankScenario, AMinerAlreadyInsideOpensNothingUntilHeWalksInAgain) {
    Load();
    SetGold(10);
    PlaceMiner(3, 16);
    Frames(2);  // he is inside the area now, unmarked
    ASSERT_TRUE(Press("Bank"));
    EXPECT_TRUE(gm->isBankClicked());
    Frames(60);
    EXPECT_FALSE(WindowShown());
    EXPECT_EQ(run().Bank(), 0);
    EXPECT_TRUE(run().PlayerCanMove());

    // Out of the area and back: the mark still holds, so the way back in opens the bank.
    TapCell(6, 16);
    for (int i = 0; i < 200 && Round(MinerPos().x) != 6; ++i)
        Frames(1);
    ASSERT_EQ(Round(MinerPos().x), 6);
    Frames(2);
    EXPECT_FALSE(WindowShown());
    WalkIn();
    EXPECT_EQ(Label("BankWindowGoldCount")->text, "10");
}

// The window closed while the coins still count, the miner stepped out and walked back in: the second
// visit joins the running sale, so each unit of gold is paid once, and coins and gold keep their steps.
TEST_F(BankScenario, WalkingBackInDuringASaleJoinsItAndPaysTheGoldOnce) {
    struct Case {
        const char* name;
        /// Coins counted before the back button is pressed.
        int closeAtCoins;
    };
    const Case cases[] = {{"early in the coins", 5}, {"a quarter in", 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load();
        SetGold(20);
        WalkIn();
        for (int i = 0; i < 300 && run().Bank() < c.closeAtCoins; ++i)
            Frames(1);
        ASSERT_TRUE(Press("BankWindowBackButton"));
        Frames(5);
        ASSERT_FALSE(WindowShown());
        TapCell(7, 16);
        for (int i = 0; i < 300 && Round(MinerPos().x) != 7; ++i)
            Frames(1);
        ASSERT_EQ(Round(MinerPos().x), 7);
        WalkIn();
        ASSERT_LT(run().Bank(), 240) << "the sale ended before the second visit; the case is not covered";
        EXPECT_EQ(Label("BankWindowGoldCount")->text, "20") << "the gold is still carried";
        std::vector<Step> steps = CountToTheEnd();
        int bank = steps.front().bank, biggestStep = 0;
        for (const Step& s : steps) {
            biggestStep = std::max(biggestStep, s.bank - bank);
            bank = s.bank;
        }
        EXPECT_EQ(biggestStep, 1) << "one sale counts, one coin per frame";
        EXPECT_EQ(run().Bank(), 20 * 12);
        EXPECT_EQ(run().PlayerGold(), 0);
    }
}

// Gold dug while the sale takes the gold out of the backpack is sold in a further round, paid as well.
TEST_F(BankScenario, GoldDugDuringTheGoldStepsIsSoldToo) {
    Load();
    SetGold(10);
    WalkIn();
    for (int i = 0; i < 300 && run().Bank() < 120; ++i)
        Frames(1);
    ASSERT_EQ(run().Bank(), 120);
    Frames(3);
    ASSERT_LT(run().PlayerGold(), 10);
    ASSERT_GT(run().PlayerGold(), 0) << "the gold steps are over; the case is not covered";
    run().AddGold(3);  // as a dig credits it
    CountToTheEnd();
    EXPECT_EQ(run().Bank(), 13 * 12);
    EXPECT_EQ(run().PlayerGold(), 0);
}

// The miner was sent to the bank and then on to a gold block beyond it: he opens the bank on the way,
// and the gold he digs while the coins still count is paid for and sold too.
TEST_F(BankScenario, GoldDugDuringTheCoinPhaseIsPaidFor) {
    Load();
    run().AddBackpackCapacity(30);
    SetGold(30);
    ASSERT_NE(BlockAt(5, 15), nullptr);
    ASSERT_EQ(BlockAt(5, 15)->name, "PlacedGold3_5_15");
    ASSERT_TRUE(Press("Bank"));
    TapCell(5, 15);  // the bank is still marked; the route runs through it
    for (int i = 0; i < 100 && !WindowShown(); ++i)
        Frames(1);
    ASSERT_TRUE(WindowShown());
    EXPECT_EQ(Label("BankWindowGoldCount")->text, "30");
    EXPECT_EQ(Label("BankWindowEarnings")->text, "360");

    int bankWhenDug = -1;
    CountToTheEnd([&](int) {
        if (bankWhenDug < 0 && run().PlayerGold() > 30)
            bankWhenDug = run().Bank();
    });
    ASSERT_GE(bankWhenDug, 0) << "the dig never credited the gold";
    EXPECT_LT(bankWhenDug, 360) << "the dig finished after the coin phase; the case is not covered";
    EXPECT_EQ(BlockAt(5, 15), nullptr);
    EXPECT_EQ(run().Bank(), 33 * 12);
    EXPECT_EQ(run().PlayerGold(), 0);
}

// Coins taken by something else while the coins count (a shop payment counting down) stay taken: the
// sale adds exactly its price per unit and does not top the bank back up.
TEST_F(BankScenario, CoinsTakenDuringTheCoinPhaseAreNotPaidBack) {
    struct Case {
        const char* name;
        /// Runs before each frame of the count, given how many coins it has taken so far.
        std::function<void(int frame, int taken)> take;
    };
    const std::vector<Case> cases{
        {"twenty coins at once",
         [](int frame, int) {
             if (frame == 30)
                 game::Manager::Instance().RemoveBank(20);
         }},
        {"one coin per step, as a payment counts down",
         [](int frame, int) {
             if (frame >= 10 && frame < 30)
                 game::Manager::Instance().RemoveBank(1);
         }},
        {"twenty coins before the last coin step",
         [](int, int taken) {
             if (taken == 0 && game::Manager::Instance().Bank() == 119)
                 game::Manager::Instance().RemoveBank(20);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load();
        SetGold(10);
        WalkIn();
        int taken = 0;
        CountToTheEnd([&](int frame) {
            int before = run().Bank();
            c.take(frame, taken);
            taken += before - run().Bank();
        });
        EXPECT_EQ(taken, 20);
        EXPECT_EQ(run().Bank(), 120 - 20);
        EXPECT_EQ(run().PlayerGold(), 0);
    }
}

// A shop purchase paid while the sale still counts coins: the coin counter takes the price one coin per
// step and the sale still adds exactly its 120, so the purchase costs what it says.
TEST_F(BankScenario, APaymentCountedOffDuringTheCoinPhaseCostsItsPrice) {
    Load();
    SetGold(10);
    WalkIn();
    auto* counter = scene().FindObjectOfType<game::BankDisplay>();
    CountToTheEnd([&](int frame) {
        if (frame == 10)
            counter->ChangeBankValueAndDisplay(20);
    });
    EXPECT_EQ(counter->PromisedCoins(), 0);
    EXPECT_EQ(run().Bank(), 120 - 20);
    EXPECT_EQ(run().PlayerGold(), 0);
}

}  // namespace
