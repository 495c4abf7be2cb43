// The run state: a fresh Manager, StartGame from the persisted levels (on the real SQLite store), the
// clamped and the saturating operations, the ticket price and the dump.
#include "game/state/manager.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/core/dump_hooks.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/storage/player_prefs.hpp"
#include "game/state/prefs_manager.hpp"
#include "tests/support/temp_content.hpp"

using engine::PlayerPrefs;
using game::Manager;

namespace {

// Gives each test an engine with its own data folder. Both folders are members of the fixture and
// outlast every engine in it, which is what lets levels saved under one engine be read under the
// next.
struct RunState : ::testing::Test {
    testsupport::TempDir content, data;
    std::unique_ptr<engine::Engine> engine;
    void SetUp() override {
        engine::Engine::Options o;
        o.contentDir = content.path();
        o.dataDir = data.path();
        engine = std::make_unique<engine::Engine>(o);
    }
    void TearDown() override { engine.reset(); }
    // Ends the run and starts another over the same folders. The reset comes first because the
    // assignment alone would build the new engine while the old one was still alive. A Manager
    // reference taken earlier must not be used afterwards; fetch it again through Instance().
    void Reopen() {
        engine.reset();
        engine::Engine::Options o;
        o.contentDir = content.path();
        o.dataDir = data.path();
        engine = std::make_unique<engine::Engine>(o);
    }
};

TEST_F(RunState, IsCreatedOnFirstUseWithEverythingZero) {
    EXPECT_FALSE(Manager::HasInstance());
    Manager& m = Manager::Instance();
    EXPECT_TRUE(Manager::HasInstance());
    EXPECT_EQ(&m, &Manager::Instance());
    for (int32_t v : {m.PlayerGold(), m.Ladders(), m.PlayerEnergy(), m.BackpackCapacity(), m.Bank(),
                      m.BootsMultiplayer(), m.FogDestroyerSizeMultiplayer(), m.MiningPickMultiplayer(),
                      m.BackpackCoinPriceMultiplayer(), m.BootsCoinPriceMultimpayer(),
                      m.LampCoinPriceMultiplayer(), m.MiningPickCoinPriceMultiplayer(), m.TicketPrice()})
        EXPECT_EQ(v, 0);
    EXPECT_FALSE(m.PlayerCanMove());
}

TEST_F(RunState, StartGameOnANewInstallWritesTheDefaults) {
    Manager& m = Manager::Instance();
    // Values that differ from the defaults are set before StartGame, so the checks can tell what
    // it overwrites from what it leaves alone. Gold and bank go back to 0, while the lamp level,
    // the movement flag and the ticket keep what is set here.
    m.SetFogDestroyerSizeMultiplayer(4);
    m.SetPlayerCanMove(true);
    m.SetTicketPrice(30);
    m.AddGold(5);
    m.AddBank(50);
    m.StartGame();
    EXPECT_EQ(m.PlayerEnergy(), 100);
    // A new install counts as level 1 for ladders and backpack, at 20 ladders and 10 places a
    // level; pick and boots start at level 0.
    EXPECT_EQ(m.Ladders(), 20);
    EXPECT_EQ(m.BackpackCapacity(), 10);
    EXPECT_EQ(m.MiningPickMultiplayer(), 0);
    EXPECT_EQ(m.BootsMultiplayer(), 0);
    EXPECT_EQ(m.PlayerGold(), 0);
    EXPECT_EQ(m.Bank(), 0);
    for (int32_t f : {m.BackpackCoinPriceMultiplayer(), m.BootsCoinPriceMultimpayer(),
                      m.LampCoinPriceMultiplayer(), m.MiningPickCoinPriceMultiplayer()})
        EXPECT_EQ(f, 1);
    // Left alone: the lamp level, the movement flag and the ticket.
    EXPECT_EQ(m.FogDestroyerSizeMultiplayer(), 4);
    EXPECT_TRUE(m.PlayerCanMove());
    // The 30 passed in above is gold, not the price: a third of it is 10, at 12 coins each.
    EXPECT_EQ(m.TicketPrice(), 120);

    Reopen();  // the store now holds the normalised levels, on disk
    EXPECT_EQ(PlayerPrefs::GetInt("ladder_count_multiplayer"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("backpack_count_multiplayer"), 1);
    // For the two levels stored as 0 the key is checked as well, since the value alone need not
    // tell a stored zero from a key that was never written.
    EXPECT_TRUE(PlayerPrefs::HasKey("mining_pick_multiplayer"));
    EXPECT_EQ(PlayerPrefs::GetInt("mining_pick_multiplayer"), 0);
    EXPECT_TRUE(PlayerPrefs::HasKey("player_speed_multiplayer"));
    EXPECT_EQ(PlayerPrefs::GetInt("player_speed_multiplayer"), 0);
    EXPECT_FALSE(PlayerPrefs::HasKey("fog_destroyer_multiplayer_size"))
        << "the lamp is read by the fog remover";
}

TEST_F(RunState, StartGameRestoresThePersistedLevels) {
    PlayerPrefs::SetInt("ladder_count_multiplayer", 3);
    PlayerPrefs::SetInt("backpack_count_multiplayer", 2);
    PlayerPrefs::SetInt("mining_pick_multiplayer", 4);
    PlayerPrefs::SetInt("player_speed_multiplayer", 2);
    // The new engine has to find the levels in the data folder, so this also covers their way to
    // disk and back.
    Reopen();
    Manager& m = Manager::Instance();
    m.StartGame();
    // Three levels of 20 ladders; the backpack below has two levels of 10.
    EXPECT_EQ(m.Ladders(), 60);
    EXPECT_EQ(m.BackpackCapacity(), 20);
    EXPECT_EQ(m.MiningPickMultiplayer(), 4);
    EXPECT_EQ(m.BootsMultiplayer(), 2);
    // Boots bought with coins last for this level only.
    m.AddBootsMultiplayer(1);
    m.AddBootsCoinPriceMultimpayer(1);
    EXPECT_EQ(m.BootsMultiplayer(), 3);
    EXPECT_EQ(m.BootsCoinPriceMultimpayer(), 2);
    // The second start reads the stored boots level 2 again, so the level added above is gone, and
    // the price factor falls from 2 back to 1.
    m.StartGame();
    EXPECT_EQ(m.BootsMultiplayer(), 2);
    EXPECT_EQ(m.BootsCoinPriceMultimpayer(), 1);
}

TEST_F(RunState, TicketCostsTheCoinValueOfAThirdOfTheGold) {
    // The third is cut towards zero before it is multiplied by 12: 100 gold gives 33 and so 396, 2
    // gives 0, and -4 gives -1 and so -12. For INT32_MAX the third is 715827882, and twelve times
    // that no longer fits, so the price stops at INT32_MAX.
    struct Case {
        int32_t gold, ticket;
    } cases[] = {{0, 0}, {1, 0}, {2, 0}, {3, 12}, {100, 396}, {-4, -12}, {INT32_MAX, INT32_MAX}};
    for (const Case& c : cases) {
        Manager::Instance().SetTicketPrice(c.gold);
        EXPECT_EQ(Manager::Instance().TicketPrice(), c.ticket) << c.gold;
    }
}

// 0.2 s less a level, down to the 0.3 s floor; the pick is at its best once a level more digs no faster.
TEST(DigTime, ShrinksWithThePickDownToAFloor) {
    // Level 8 gives 2.0 - 8 * 0.2 = 0.4 s and is not yet the best, because level 9 is faster.
    // Level 9 would come to 0.2 s and is held at 0.3, the same as level 10, so it is the first
    // level at its best. The huge levels check that the floor holds there too.
    struct Case {
        int32_t pick;
        float seconds;
        bool atBest;
    };
    for (Case c : {Case{0, 2.0f, false}, Case{1, 1.8f, false}, Case{8, 0.4f, false}, Case{9, 0.3f, true},
                   Case{10, 0.3f, true}, Case{1000, 0.3f, true}, Case{INT32_MAX, 0.3f, true}}) {
        SCOPED_TRACE(c.pick);
        // The times are floats built from 0.2 steps, which have no exact binary form, hence the
        // tolerance.
        EXPECT_NEAR(Manager::DigTime(c.pick), c.seconds, 1e-5f);
        EXPECT_EQ(Manager::MiningPickAtBest(c.pick), c.atBest);
    }
}

TEST_F(RunState, OnlyLaddersClampAtZeroAndNothingOverflows) {
    using Op = std::function<void(Manager&)>;
    using Get = std::function<int32_t(const Manager&)>;
    // Each case starts from a Manager full of zeros, applies `setUp`, then `op`, and reads one
    // value. Ladders stop at 0, while energy, gold and coins may go negative and stop only at the
    // ends of int32_t. Taking INT32_MIN ladders off 5 really adds 2147483648, and the sum
    // 2147483653 is held at INT32_MAX.
    struct Case {
        const char* what;
        Op setUp, op;
        Get read;
        int32_t want;
    } cases[] = {
        {"5 ladders off 3", [](Manager& m) { m.AddLadders(3); }, [](Manager& m) { m.RemoveLadders(5); },
         &Manager::Ladders, 0},
        {"3 ladders off 3", [](Manager& m) { m.AddLadders(3); }, [](Manager& m) { m.RemoveLadders(3); },
         &Manager::Ladders, 0},
        {"1 ladder off 3", [](Manager& m) { m.AddLadders(3); }, [](Manager& m) { m.RemoveLadders(1); },
         &Manager::Ladders, 2},
        {"INT32_MIN ladders off 5", [](Manager& m) { m.AddLadders(5); },
         [](Manager& m) { m.RemoveLadders(INT32_MIN); }, &Manager::Ladders, INT32_MAX},
        {"5 energy off 3", [](Manager& m) { m.AddEnergy(3); }, [](Manager& m) { m.RemoveEnergy(5); },
         &Manager::PlayerEnergy, -2},
        {"gold past the top", [](Manager& m) { m.AddGold(INT32_MAX); }, [](Manager& m) { m.AddGold(1); },
         &Manager::PlayerGold, INT32_MAX},
        {"gold past the bottom", [](Manager& m) { m.RemoveGold(INT32_MAX); },
         [](Manager& m) { m.RemoveGold(5); }, &Manager::PlayerGold, INT32_MIN},
        {"coins past the top", [](Manager& m) { m.AddBank(INT32_MAX - 1); },
         [](Manager& m) { m.AddBank(10); }, &Manager::Bank, INT32_MAX},
        {"coins below zero", [](Manager&) {}, [](Manager& m) { m.RemoveBank(12); }, &Manager::Bank, -12},
        {"energy past the bottom", [](Manager& m) { m.RemoveEnergy(INT32_MAX); },
         [](Manager& m) { m.RemoveEnergy(INT32_MAX); }, &Manager::PlayerEnergy, INT32_MIN},
        {"capacity", [](Manager& m) { m.AddBackpackCapacity(10); },
         [](Manager& m) { m.AddBackpackCapacity(INT32_MAX); }, &Manager::BackpackCapacity, INT32_MAX},
        {"pick level", [](Manager&) {}, [](Manager& m) { m.AddMiningMultiplayer(2); },
         &Manager::MiningPickMultiplayer, 2},
        {"lamp level is set", [](Manager& m) { m.SetFogDestroyerSizeMultiplayer(9); },
         [](Manager& m) { m.SetFogDestroyerSizeMultiplayer(2); }, &Manager::FogDestroyerSizeMultiplayer, 2},
        {"price factors", [](Manager& m) { m.AddLampCoinPriceMultiplayer(INT32_MAX); },
         [](Manager& m) { m.AddLampCoinPriceMultiplayer(1); }, &Manager::LampCoinPriceMultiplayer, INT32_MAX},
        {"backpack factor", [](Manager&) {}, [](Manager& m) { m.AddBackpackCoinPriceMultiplayer(3); },
         &Manager::BackpackCoinPriceMultiplayer, 3},
        {"pick factor", [](Manager&) {}, [](Manager& m) { m.AddMiningPickCoinPriceMultiplayer(-1); },
         &Manager::MiningPickCoinPriceMultiplayer, -1},
    };
    for (const Case& c : cases) {
        Reopen();  // a new run: a fresh Manager
        // Fetched anew in each pass, since the Manager of the case before went with its engine.
        Manager& m = Manager::Instance();
        c.setUp(m);
        c.op(m);
        EXPECT_EQ(c.read(m), c.want) << c.what;
    }
}

TEST_F(RunState, DumpListsEveryPropertyByName) {
    // Looks the hook up by its registered name; if there is none, an empty hook comes back and the
    // assertion below ends the test before it is called.
    auto hook = [] {
        for (auto& [k, h] : engine::DumpHooks::All())
            if (k == "manager")
                return h;
        return engine::DumpHooks::Hook{};
    }();
    ASSERT_TRUE(hook);
    EXPECT_TRUE(hook(*engine).is_null()) << "null until the Manager exists";
    Manager& m = Manager::Instance();
    // StartGame has to come before the gold is added, because it sets the gold to 0.
    m.StartGame();
    m.AddGold(4);
    m.SetPlayerCanMove(true);
    m.SetTicketPrice(9);
    nlohmann::json d = hook(*engine);
    // The size is checked before the lookups, because operator[] on a non-const json object
    // inserts a null for a missing key and would change the count. A property added to the dump
    // needs this number raised and a check of its own below.
    EXPECT_EQ(d.size(), 14u);
    EXPECT_EQ(d["PlayerGold"], 4);
    EXPECT_EQ(d["Ladders"], 20);
    EXPECT_EQ(d["PlayerEnergy"], 100);
    EXPECT_EQ(d["BackpackCapacity"], 10);
    EXPECT_EQ(d["Bank"], 0);
    EXPECT_EQ(d["BootsMultiplayer"], 0);
    EXPECT_EQ(d["FogDestroyerSizeMultiplayer"], 0);
    EXPECT_EQ(d["MiningPickMultiplayer"], 0);
    EXPECT_EQ(d["BackpackCoinPriceMultiplayer"], 1);
    EXPECT_EQ(d["BootsCoinPriceMultimpayer"], 1);
    EXPECT_EQ(d["LampCoinPriceMultiplayer"], 1);
    EXPECT_EQ(d["MiningPickCoinPriceMultiplayer"], 1);
    EXPECT_EQ(d["PlayerCanMove"], true);
    // SetTicketPrice(9) stores the price of a third of the gold: 3 * 12 = 36.
    EXPECT_EQ(d["TicketPrice"], 36);
}

}  // namespace
