// The built-in player's choices from small drawn situations: when the ticket, the clock, and ladders and
// energy running short send him to town, and when he digs on.
#include "game/autoplay/bot_decision.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "game/autoplay/mine_view.hpp"
#include "game/state/manager.hpp"

namespace {

using game::BotMemory;
using game::BotSight;
using game::Errand;
using game::Intent;
using game::MineView;

/// The miner on the surface (the top row) with gold under him; the bank stands at x 0, the shop at 4,
/// the carriage at 8, all on the screen.
const std::vector<std::string> kOnTheSurface = {
    "M.........",  //
    "dddddddddd",  //
    "dd2ddddddd",  //
    "dddddddddd",
};

/// The miner ten rows down a shaft of ladders under the bank, with gold beside him.
const std::vector<std::string> kDeepDown = {
    "..........",  //
    "Lddddddddd", "Lddddddddd", "Lddddddddd", "Lddddddddd", "Lddddddddd",
    "Lddddddddd", "Lddddddddd", "Lddddddddd", "Lddddddddd",  //
    "Md2ddddddd",                                            //
    "dddddddddd",
};

/// A miner well provided for, far from the ticket, with an hour on the clock.
MineView::Counters Provided() {
    MineView::Counters c;
    c.gold = 1;
    c.capacity = 20;
    c.bank = 0;
    c.energy = 100;
    c.ladders = 10;
    c.ticket = 120;
    c.timeLeft = 3600.0f;
    c.timeTotal = 3600.0f;
    return c;
}

struct Situation {
    const char* name;
    const std::vector<std::string>* rows;
    MineView::Counters counters;
    Errand errand;  ///< what the decision sends him on (None: he digs on)
    int32_t laddersAtShopExit = -1;
};

void PrintTo(const Situation& s, std::ostream* os) {
    *os << s.name;
}

MineView::Counters With(void (*change)(MineView::Counters&)) {
    MineView::Counters c = Provided();
    change(c);
    return c;
}

/// Three ladders left, nothing carried, and coins in the bank for more.
MineView::Counters LaddersShortWithCoins() {
    MineView::Counters c = Provided();
    c.gold = 0;
    c.bank = 100;
    c.ladders = 3;
    return c;
}

class BotDecides : public ::testing::TestWithParam<Situation> {
  protected:
    static Intent DecideOn(const Situation& s, BotMemory& memory) {
        MineView view = MineView::FromRows(*s.rows, s.counters);
        BotSight sight{view};
        sight.bank = BotSight::Building{0.0f, true};
        sight.shop = BotSight::Building{4.0f, true};
        sight.carriage = BotSight::Building{8.0f, true};
        memory.surfaceRow = view.height() - 1;
        memory.laddersAtShopExit = s.laddersAtShopExit;
        return game::Decide(sight, memory);
    }
};

TEST_P(BotDecides, TheErrandThatTheSituationAsks) {
    const Situation& s = GetParam();
    BotMemory memory;
    Intent intent = DecideOn(s, memory);
    EXPECT_EQ(memory.errand, s.errand);
    if (s.errand == Errand::None) {
        EXPECT_EQ(intent.kind, Intent::Kind::Walk) << "he sets off towards a find";
        ASSERT_TRUE(memory.target.has_value());
        EXPECT_TRUE(memory.targetIsGold);
    } else if (s.errand == Errand::Carriage) {
        EXPECT_EQ(intent, Intent::EnterBuilding(Errand::Carriage)) << "the carriage is on the screen";
    } else if (s.rows == &kDeepDown) {
        ASSERT_EQ(intent.kind, Intent::Kind::Walk);
        EXPECT_EQ(intent.x, 0) << "up the shaft";
        EXPECT_GT(intent.y, 1) << "up the shaft";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Situations, BotDecides,
    ::testing::Values(
        // The ticket: coins exactly equal to it are enough; a coin short, he digs on.
        Situation{"CoinsEqualToTheTicket", &kOnTheSurface, With([](MineView::Counters& c) {
                      c.gold = 0;
                      c.bank = 120;
                  }),
                  Errand::Carriage},
        Situation{"ACoinShortOfTheTicket", &kOnTheSurface, With([](MineView::Counters& c) {
                      c.gold = 0;
                      c.bank = 119;
                  }),
                  Errand::None},
        // Gold carried that covers what the ticket still needs goes to the bank at once.
        Situation{"GoldThatCoversTheTicket", &kOnTheSurface, With([](MineView::Counters& c) {
                      c.gold = 10;
                      c.bank = 0;
                  }),
                  Errand::Bank},
        // The clock: ten rows up at half a second each is 5 s; with a margin of 30% and 8 s he turns at
        // 14.5 s left, not before.
        Situation{"TheClockTurnsHimHomeInTime", &kDeepDown,
                  With([](MineView::Counters& c) { c.timeLeft = 14.0f; }), Errand::Bank},
        Situation{"TimeEnoughToDigOn", &kDeepDown, With([](MineView::Counters& c) { c.timeLeft = 15.0f; }),
                  Errand::None},
        Situation{"TheSameTimeLeftOnTheSurface", &kOnTheSurface,
                  With([](MineView::Counters& c) { c.timeLeft = 9.0f; }), Errand::None},
        // Energy: ten points, and half a point more for each row down (15 at ten rows).
        Situation{"EnergyShortDeepDown", &kDeepDown, With([](MineView::Counters& c) { c.energy = 14; }),
                  Errand::Bank},
        Situation{"EnergyEnoughDeepDown", &kDeepDown, With([](MineView::Counters& c) { c.energy = 15; }),
                  Errand::None},
        Situation{"TheSameEnergyOnTheSurface", &kOnTheSurface,
                  With([](MineView::Counters& c) { c.energy = 14; }), Errand::None},
        // Ladders: fewer than four send him to sell and buy more.
        Situation{"LaddersShort", &kDeepDown, With([](MineView::Counters& c) { c.ladders = 3; }),
                  Errand::Bank},
        Situation{"LaddersEnough", &kDeepDown, With([](MineView::Counters& c) { c.ladders = 4; }),
                  Errand::None},
        // Nothing to sell: he goes shopping for them with the coins in the bank...
        Situation{"LaddersShortAndNothingToSell", &kDeepDown, LaddersShortWithCoins(), Errand::Shop},
        // ...unless the last visit to the shop left him as short as he is.
        Situation{"LaddersShortAfterTheShop", &kDeepDown, LaddersShortWithCoins(), Errand::None, 3}),
    [](const ::testing::TestParamInfo<Situation>& i) { return std::string(i.param.name); });

TEST(BotShopping, LaddersShortBuysAPackWhileTheCoinsLast) {
    MineView::Counters c = Provided();
    c.gold = 0;
    c.ladders = 3;
    c.bank = game::Manager::priceLadderCoins;
    BotMemory memory;
    game::PlanShopping(c, memory);
    EXPECT_EQ(memory.shopping,
              (std::vector<std::string>{"ShopItemLadder", "ShopLadderBuyCoins", "ShopBackButton"}));
    c.bank = game::Manager::priceLadderCoins - 1;
    game::PlanShopping(c, memory);
    EXPECT_TRUE(memory.shopping.empty()) << "a coin short of a pack";
}

// The lamp is bought once, on the first visit with the coins for it and energy, however near the ticket.
TEST(BotShopping, TheLampOnceWhileTheTicketIsStillToPay) {
    struct Case {
        int32_t bank;
        int32_t upgradesBought;
        bool buys;
    };
    const int32_t lampAndEnergy = game::Manager::priceLampCoins + game::Manager::priceEnergy;
    const Case cases[] = {
        {lampAndEnergy, 0, true},       // the first visit, the ticket far off
        {119, 0, true},                 // a coin short of the ticket
        {120, 0, false},                // the ticket is paid
        {lampAndEnergy - 1, 0, false},  // not the coins for it
        {lampAndEnergy, 1, false},      // had already
    };
    for (const Case& k : cases) {
        MineView::Counters c = Provided();
        c.gold = 0;
        c.ladders = 20;
        c.bank = k.bank;
        BotMemory memory;
        memory.upgradesBought = k.upgradesBought;
        game::PlanShopping(c, memory);
        bool buys = std::find(memory.shopping.begin(), memory.shopping.end(), "ShopLampBuyCoins") !=
                    memory.shopping.end();
        EXPECT_EQ(buys, k.buys) << k.bank << " coins of " << c.ticket << ", " << k.upgradesBought
                                << " bought before";
    }
}

// A pack ahead of need (ten ladders left) is bought while the ticket is far off, not when the coins it
// costs are nearly all the ticket still lacks; short of ladders he buys one either way.
TEST(BotShopping, APackAheadOfNeedOnlyWhileTheTicketIsFarOff) {
    struct Case {
        int32_t ladders;
        int32_t bank;
        bool buys;
    };
    const int32_t ticket = 20 * game::Manager::priceLadderCoins;
    const Case cases[] = {
        {10, ticket - 5 * game::Manager::priceLadderCoins, true},       // five packs still to earn
        {10, ticket - 5 * game::Manager::priceLadderCoins + 1, false},  // a coin less than that
        {3, ticket - game::Manager::priceLadderCoins, true},            // short of them
        {16, game::Manager::priceLadderCoins, false},                   // enough for now
    };
    for (const Case& k : cases) {
        MineView::Counters c = Provided();
        c.gold = 0;
        c.energy = 100;
        c.ticket = ticket;
        c.ladders = k.ladders;
        c.bank = k.bank;
        BotMemory memory;
        memory.upgradesBought = 1;  // the lamp is had
        game::PlanShopping(c, memory);
        bool buys = std::find(memory.shopping.begin(), memory.shopping.end(), "ShopLadderBuyCoins") !=
                    memory.shopping.end();
        EXPECT_EQ(buys, k.buys) << k.ladders << " ladders, " << k.bank << " coins of " << ticket;
    }
}

}  // namespace

namespace {

/// The miner in a shaft with nothing of worth in sight: one way into the fog just under him (row 1), the
/// other at the end of a gallery one row above him (row 3), a few steps further.
const std::vector<std::string> kTwoWaysIntoTheFog = {
    "..........",  //
    "Lddddddddd",  //
    "Lddddddddd",  //
    "L.....~ddd",  // the gallery, fog at its end
    "Mddddddddd",  //
    "Lddddddddd",  // a ladder cell under him, fog below it
    "~ddddddddd",
};

/// The miner in the row beside a seam (row 3, where he has seen gold): the block beside him hides only
/// fog under the seam (row 1); the gallery of the seam row, a few digs off, ends in the seam's own fog
/// (stone over it keeps the way down from the surface long).
const std::vector<std::string> kBesideTheSeam = {
    "..........",  //
    "Lsssssssss",  //
    "Ldd...~ddd",  // the seam's gallery, its fog at the end
    "Mddddddddd",  //
    "d~dddddddd",  // fog under the block beside him
    "dddddddddd",
};

/// A seam (row 2) worked out near the bank, and a shaft of old ladders further along that runs down into
/// the fog: walked, not dug, it is the way to the gold below.
const std::vector<std::string> kAnOldWorking = {
    "M.........",  //
    "dddddddOdd",  //
    "~~~~~~~O~~",  //
    "~~~~~~~~~~",
};

struct Exploring {
    const char* name;
    std::set<int32_t> goldRows;
    std::pair<int32_t, int32_t> target;
    const std::vector<std::string>* rows = &kTwoWaysIntoTheFog;
};

void PrintTo(const Exploring& e, std::ostream* os) {
    *os << e.name;
}

class BotExplores : public ::testing::TestWithParam<Exploring> {};

// Gold lies in seams: once he has seen gold in a row he explores where that uncovers the seam, even a
// few steps further, rather than into the barren rock beside him; a shaft of old ladders into the fog
// is a way down worth more than the digs it saves.
TEST_P(BotExplores, AlongTheRowsWhereHeSawGold) {
    const Exploring& e = GetParam();
    MineView::Counters c = Provided();
    MineView view = MineView::FromRows(*e.rows, c);
    BotSight sight{view};
    sight.bank = BotSight::Building{0.0f, true};
    sight.shop = BotSight::Building{4.0f, true};
    sight.carriage = BotSight::Building{8.0f, true};
    BotMemory memory;
    memory.surfaceRow = view.height() - 1;
    memory.goldRows = e.goldRows;
    Intent intent = game::Decide(sight, memory);
    EXPECT_EQ(memory.errand, Errand::None);
    ASSERT_EQ(intent.kind, Intent::Kind::Walk);
    ASSERT_TRUE(memory.target.has_value());
    EXPECT_FALSE(memory.targetIsGold);
    EXPECT_EQ(*memory.target, e.target);
}

INSTANTIATE_TEST_SUITE_P(
    Situations, BotExplores,
    ::testing::Values(Exploring{"NoGoldSeenYetTheNearestWay", {}, {0, 1}},
                      Exploring{"GoldSeenInTheGalleryRow", {3}, {5, 3}},
                      Exploring{"GoldSeenBesideTheGalleryRow", {4}, {5, 3}},
                      Exploring{"GoldSeenDownWhereHeStands", {1}, {0, 1}},
                      // What counts is the fog a way uncovers, not the row it starts in.
                      Exploring{"TheSeamsFogNotTheRockUnderIt", {3}, {5, 3}, &kBesideTheSeam},
                      Exploring{"DownAnOldWorking", {2}, {7, 1}, &kAnOldWorking}),
    [](const ::testing::TestParamInfo<Exploring>& i) { return std::string(i.param.name); });

}  // namespace
