// The carriage on the real first mine: the ticket check, the stars by the time left, going back into a
// completed mine, the ride to mine 2, the window's labels, and the town staying reachable over a tunnel
// dug under it. Driven by taps on the carriage and presses on the window's buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animator.hpp"
#include "engine/core/layer_mask.hpp"
#include "engine/physics/physics2d.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/state/prefs_manager.hpp"
#include "game/town/game_ending.hpp"
#include "game/town/woz.hpp"
#include "tests/game/gameplay/mine_scenario.hpp"

using scenario::MineScenario;

namespace {

// The carriage stands over the surface cells 16 to 19; a tap on its picture, above the surface row.
constexpr float kCarriageX = 17.5f, kCarriageY = 17.0f;
constexpr int kSurface = 16;

class Carriage : public MineScenario {
  protected:
    void LoadMine(LoadOptions o = {}) {
        Load(o);
        woz = scene().FindObjectOfType<game::Woz>();
        ASSERT_NE(woz, nullptr);
    }
    engine::GameObject* Panel(const char* name) const { return scene().FindIncludingInactive(name); }
    bool Shown(const char* name) const {
        engine::GameObject* p = Panel(name);
        return p && p->activeInHierarchy();
    }
    /// The loaded mine's surface row (row 16 in mine 1; deeper mines have it higher up).
    int Surface() const { return grid->gridSizeY - 2; }
    /// Stands the miner right at the carriage, so that a tap opens the window at once.
    void StandAtCarriage() {
        PlaceMiner(17, Surface());
        Frames(1);
    }
    void TapCarriage() { TapWorld(kCarriageX, kCarriageY + float(Surface() - kSurface)); }
    void SetBank(int coins) {
        run().RemoveBank(run().Bank());
        run().AddBank(coins);
    }
    std::string StarState(int n) const {
        engine::GameObject* s = Panel(("WozStar" + std::to_string(n)).c_str());
        auto* a = s ? s->GetComponent<engine::Animator>() : nullptr;
        return a ? a->currentStateName() : "";
    }
    std::string TextOf(const char* name) const {
        engine::GameObject* go = Panel(name);
        auto* t = go ? go->GetComponent<engine::Text>() : nullptr;
        return t ? t->text : "<none>";
    }

    game::Woz* woz = nullptr;
};

// ---- the ticket ----

struct TicketCase {
    const char* name;
    int goldOnStage;  // sets the ticket: a third of it, rounded down, at 12 coins a unit; -1 keeps the mine's
    int bankOverTicket;
    bool pays;
};

class CarriageTicket : public Carriage, public ::testing::WithParamInterface<TicketCase> {};

TEST_P(CarriageTicket, PaysWhenTheBankCoversTheTicket) {
    const TicketCase& c = GetParam();
    LoadMine();
    if (c.goldOnStage >= 0)
        run().SetTicketPrice(c.goldOnStage);
    ASSERT_GE(run().TicketPrice() + c.bankOverTicket, 0);
    SetBank(run().TicketPrice() + c.bankOverTicket);
    int ticket = run().TicketPrice();
    StandAtCarriage();
    EXPECT_FALSE(Shown("WozWindow")) << "walking in without a tap on the carriage opens nothing";

    TapCarriage();
    EXPECT_TRUE(gm->isWozClicked());
    ASSERT_TRUE(Shown("WozWindow")) << "the miner stands at the carriage: the window opens at once";
    EXPECT_FALSE(run().PlayerCanMove());
    EXPECT_EQ(Shown("WozNextMinePanel"), c.pays);
    EXPECT_EQ(Shown("WozPricePanel"), !c.pays);
    EXPECT_EQ(gm->isNextMineReady, c.pays);
    EXPECT_EQ(game::PrefsManager::GetLevelUnlocked(2), c.pays ? 1 : 0);
    EXPECT_EQ(game::PrefsManager::GetLevelStars(1), c.pays ? 3 : 0) << "a fresh mine finishes with 3 stars";
    EXPECT_EQ(run().Bank(), ticket + c.bankOverTicket) << "the ticket is not taken";
    if (!c.pays) {
        Frames(1);  // the price label writes its text from its first frame on
        EXPECT_EQ(TextOf("WozTicketPrice"), std::to_string(ticket));
    }
}

INSTANTIATE_TEST_SUITE_P(Mine1, CarriageTicket,
                         ::testing::Values(TicketCase{"BankEqualToTheTicket", -1, 0, true},
                                           TicketCase{"OneCoinLess", -1, -1, false},
                                           TicketCase{"TicketOfZeroWithNoCoins", 2, 0, true},
                                           TicketCase{"TicketOfZeroWithCoins", 0, 5, true}),
                         [](const ::testing::TestParamInfo<TicketCase>& i) {
                             return std::string(i.param.name);
                         });

TEST_F(Carriage, TicketOfTheRealMineIsAThirdOfItsGold) {
    LoadMine();
    EXPECT_GT(run().TicketPrice(), 0);
    EXPECT_EQ(run().TicketPrice(), grid->zlotoNaPlanszy / 3 * game::Manager::GoldPrice);
}

// ---- the stars ----

struct StarCase {
    const char* name;
    float timeLeft;
    int storedBefore;
    int stars;  // shown
    int storedAfter;
};

class CarriageStars : public Carriage, public ::testing::WithParamInterface<StarCase> {};

TEST_P(CarriageStars, RatesTheTimeLeftAgainstTheMinesTime) {
    const StarCase& c = GetParam();
    LoadOptions o;
    o.beforeStart = [](game::GameplayManager& g) { g.czasPlanszaSek = 300.0f; };
    LoadMine(o);
    ASSERT_FLOAT_EQ(woz->startTime(), 300.0f);
    if (c.storedBefore > 0)
        game::PrefsManager::SetLevelStars(1, c.storedBefore);
    SetBank(run().TicketPrice());
    StandAtCarriage();

    gm->czasPlanszaSek = c.timeLeft;  // the tap is handled before this frame's countdown pass
    TapCarriage();
    ASSERT_TRUE(Shown("WozNextMinePanel"));
    EXPECT_EQ(gm->czasPlanszaSek, c.timeLeft);
    EXPECT_EQ(game::PrefsManager::GetLevelStars(1), c.storedAfter) << "stored at once";
    EXPECT_EQ(game::PrefsManager::GetLevelUnlocked(2), 1) << "the next mine opens whatever the stars";

    // One star at once, the next ones 0.5 s apart.
    auto shown = [&] {
        int n = 0;
        for (int s = 1; s <= 3; ++s)
            n += StarState(s) == "Shown";
        return n;
    };
    EXPECT_EQ(shown(), c.stars > 0 ? 1 : 0);
    Frames(20);  // 0.4 s
    EXPECT_EQ(shown(), c.stars > 0 ? 1 : 0);
    Frames(10);  // 0.6 s
    EXPECT_EQ(shown(), c.stars >= 2 ? 2 : c.stars);
    Frames(30);  // 1.2 s
    EXPECT_EQ(shown(), c.stars);
    for (int s = 1; s <= 3; ++s)
        EXPECT_EQ(StarState(s), s <= c.stars ? "Shown" : "Hidden") << "star " << s;
    EXPECT_EQ(gm->czasPlanszaSek, c.timeLeft) << "the clock stands still";
}

// With 300 s the thresholds are 210, 120 and 30 s exactly in single precision (0.4f * 300 is 120, where
// a double product would be a hair above it).
INSTANTIATE_TEST_SUITE_P(
    Mine1, CarriageStars,
    ::testing::Values(StarCase{"At210Three", 210.0f, 0, 3, 3}, StarCase{"Under210Two", 209.9f, 0, 2, 2},
                      StarCase{"At120Two", 120.0f, 0, 2, 2}, StarCase{"Under120One", 119.9f, 0, 1, 1},
                      StarCase{"At30One", 30.0f, 0, 1, 1}, StarCase{"Under30None", 29.9f, 0, 0, 0},
                      StarCase{"FewerStarsKeepTheRecord", 30.0f, 3, 1, 3},
                      StarCase{"MoreStarsRaiseTheRecord", 210.0f, 1, 3, 3},
                      StarCase{"NoStarLeavesTheStoredCount", 29.9f, 3, 0, 3}),
    [](const ::testing::TestParamInfo<StarCase>& i) { return std::string(i.param.name); });

// ---- back into the mine ----

TEST_F(Carriage, BackAfterPayingKeepsTheClockStoppedAndNoTimeUpComes) {
    LoadMine();
    SetBank(run().TicketPrice());
    StandAtCarriage();
    gm->czasPlanszaSek = 0.5f;
    TapCarriage();
    ASSERT_TRUE(Shown("WozNextMinePanel"));

    ASSERT_TRUE(Press("WozNextBack"));
    EXPECT_FALSE(Shown("WozWindow"));
    EXPECT_FALSE(gm->isWozClicked());
    EXPECT_TRUE(run().PlayerCanMove());
    EXPECT_TRUE(gm->isNextMineReady) << "the mine stays completed";
    Frames(100);  // 2 s, four times the time that was left
    EXPECT_FLOAT_EQ(gm->czasPlanszaSek, 0.5f);
    EXPECT_FALSE(Shown("LevelEndWindow"));
    EXPECT_TRUE(run().PlayerCanMove());

    // The player can still walk, and a later visit rates the mine again with the same stopped time.
    game::PrefsManager::SetLevelStars(1, 2);
    TapCarriage();
    EXPECT_TRUE(Shown("WozNextMinePanel"));
    EXPECT_EQ(game::PrefsManager::GetLevelStars(1), 2) << "0.5 s of 300 earns no star; the count stays";
}

// Once the ticket is paid the ride stays paid for the rest of the mine: coins spent afterwards (in the
// shop, say) no longer bring the price panel back, and the GO button stays.
TEST_F(Carriage, APaidTicketStaysPaidWhenTheCoinsFallLater) {
    LoadOptions o;
    o.beforeStart = [](game::GameplayManager& g) { g.czasPlanszaSek = 300.0f; };
    LoadMine(o);
    ASSERT_GT(run().TicketPrice(), 20);
    SetBank(run().TicketPrice());
    StandAtCarriage();
    gm->czasPlanszaSek = 250.0f;
    TapCarriage();
    ASSERT_TRUE(Shown("WozNextMinePanel"));
    ASSERT_TRUE(Press("WozNextBack"));

    SetBank(run().TicketPrice() - 20);
    TapCarriage();
    EXPECT_TRUE(Shown("WozNextMinePanel"));
    EXPECT_TRUE(Shown("WozGo"));
    EXPECT_FALSE(Shown("WozPricePanel"));
    EXPECT_EQ(game::PrefsManager::GetLevelStars(1), 3) << "rated again with the same stopped time";
    EXPECT_TRUE(gm->isNextMineReady);
}

// The price panel tells how many coins the ticket still needs, and follows the coins while it is open.
TEST_F(Carriage, ThePricePanelSaysHowManyCoinsAreMissing) {
    struct Case {
        const char* language;
        const char* caption;
    };
    const Case cases[] = {{"en", "Still missing: "}, {"pl", "Brakuje jeszcze: "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        LoadOptions o;
        o.language = c.language;
        LoadMine(o);
        const int ticket = run().TicketPrice();
        ASSERT_GT(ticket, 30);
        SetBank(ticket - 30);
        StandAtCarriage();
        TapCarriage();
        ASSERT_TRUE(Shown("WozPricePanel"));
        EXPECT_EQ(TextOf("WozCoinsMissing"), std::string(c.caption) + "30");
        SetBank(ticket - 1);
        Frames(1);
        EXPECT_EQ(TextOf("WozCoinsMissing"), std::string(c.caption) + "1");
    }
}

TEST_F(Carriage, BackFromThePricePanelLeavesTheClockRunning) {
    LoadMine();
    StandAtCarriage();
    TapCarriage();
    ASSERT_TRUE(Shown("WozPricePanel"));
    ASSERT_TRUE(Press("WozPriceBack"));
    EXPECT_FALSE(Shown("WozWindow"));
    EXPECT_TRUE(run().PlayerCanMove());
    float time = gm->czasPlanszaSek;
    Frames(50);
    EXPECT_NEAR(gm->czasPlanszaSek, time - 1.0f, 0.15f);

    // Coins earned later: the next visit pays.
    SetBank(run().TicketPrice());
    TapCarriage();
    EXPECT_TRUE(Shown("WozNextMinePanel"));
    EXPECT_FALSE(Shown("WozPricePanel"));
}

// ---- the walk there ----

TEST_F(Carriage, TappedFromAfarItOpensWhenTheMinerArrives) {
    LoadMine();
    SetBank(run().TicketPrice());
    ASSERT_EQ(Round(MinerPos().x), 1);
    // Through the carriage to the far end without tapping it: nothing opens on the way.
    TapCell(21, kSurface);
    for (int i = 0; i < 2000 && Round(MinerPos().x) != 21; ++i)
        Frames(1);
    ASSERT_EQ(Round(MinerPos().x), 21);
    EXPECT_FALSE(Shown("WozWindow"));

    CenterCamera();
    TapCarriage();
    EXPECT_TRUE(gm->isWozClicked());
    EXPECT_FALSE(Shown("WozWindow")) << "the miner is not at the carriage yet";
    for (int i = 0; i < 500 && !Shown("WozWindow"); ++i)
        Frames(1);
    EXPECT_TRUE(Shown("WozNextMinePanel"));
    EXPECT_FALSE(run().PlayerCanMove());
}

// Time up while the miner walks to the carriage: the walk goes on, but arriving opens nothing, since the
// level-end window holds the player.
TEST_F(Carriage, ArrivingAfterTheTimeIsUpOpensNothing) {
    LoadMine();
    SetBank(run().TicketPrice());
    CenterCamera();
    TapCarriage();
    ASSERT_TRUE(gm->isWozClicked());
    gm->czasPlanszaSek = 0.3f;
    for (int i = 0; i < 100 && !Shown("LevelEndWindow"); ++i)
        Frames(1);
    ASSERT_TRUE(Shown("LevelEndWindow"));
    ASSERT_LT(MinerPos().x, 15.0f) << "the time ran out before the miner reached the carriage";
    for (int i = 0; i < 2000 && Round(MinerPos().x) < 18; ++i)
        Frames(1);
    ASSERT_EQ(Round(MinerPos().x), 18) << "the walk was not stopped";
    EXPECT_FALSE(Shown("WozWindow"));
    EXPECT_FALSE(gm->isNextMineReady);
    EXPECT_EQ(game::PrefsManager::GetLevelUnlocked(2), 0);
}

// A tunnel along the whole row under the surface: every sideways dig there has the surface above it,
// which counts as solid, so no marker closes the surface and the walk to the bank, the shop and the
// carriage stays open.
TEST_F(Carriage, TunnelUnderTheWholeTownLeavesTheTownReachable) {
    LoadMine();
    const int top = kSurface - 1;
    const int width = grid->gridSizeX;
    for (int x = 0; x < width - 1; ++x)
        Put("Dirt1", x, top);
    PlaceMiner(width - 1, top);
    Frames(1);
    SetBank(run().TicketPrice());
    for (int x = width - 2; x >= 0; --x) {
        CenterCamera();
        TapCell(x, top);
        for (int i = 0; i < 400 && !(BlockAt(x, top) == nullptr && Round(MinerPos().x) == x); ++i)
            Frames(1);
        ASSERT_EQ(BlockAt(x, top), nullptr) << "column " << x;
        ASSERT_EQ(Round(MinerPos().x), x) << "column " << x;
    }
    engine::LayerMask markers = engine::LayerMask::GetMask({"Marker"});
    grid->CreateGrid();
    for (int x = 0; x < width; ++x) {
        EXPECT_EQ(engine::Physics2D::OverlapPoint({float(x), float(kSurface)}, markers), nullptr) << x;
        EXPECT_TRUE(grid->NodeAt(x, kSurface).walkable) << "surface cell " << x;
    }

    // Out of the tunnel's left end, then along the surface across the whole town to the carriage.
    TapCell(0, kSurface);
    for (int i = 0; i < 200 && Round(MinerPos().y) != kSurface; ++i)
        Frames(1);
    Frames(20);
    ASSERT_EQ(MinerPos(), engine::Vector3(0, float(kSurface), 0));
    // Along the surface to the bank and the shop: each opens on arrival and closes again.
    const struct {
        const char* building;
        const char* window;
        const char* close;
    } stops[] = {{"Bank", "BankWindow", "BankWindowBackButton"}, {"Shop", "ShopWindow", "ShopExitButton"}};
    for (const auto& stop : stops) {
        SCOPED_TRACE(stop.building);
        CenterCamera();
        ASSERT_TRUE(Press(stop.building));
        for (int i = 0; i < 2000 && !Shown(stop.window); ++i)
            Frames(1);
        ASSERT_TRUE(Shown(stop.window));
        EXPECT_EQ(Round(MinerPos().y), kSurface);
        Frames(30);  // the window's buttons come in
        ASSERT_TRUE(Press(stop.close));
        Frames(20);
        ASSERT_FALSE(Shown(stop.window));
    }
    CenterCamera();
    TapCarriage();
    ASSERT_TRUE(grid->path && !grid->path->empty()) << "a route to the carriage";
    for (const game::Node& n : *grid->path)
        EXPECT_EQ(n.gridY, kSurface) << "the route keeps to the surface, at column " << n.gridX;
    for (int i = 0; i < 2000 && !Shown("WozWindow"); ++i)
        Frames(1);
    EXPECT_TRUE(Shown("WozNextMinePanel"));
    EXPECT_EQ(Round(MinerPos().y), kSurface);
}

// ---- the ride ----

TEST_F(Carriage, GoLoadsMineTwoWithAFreshRun) {
    LoadMine();
    SetBank(run().TicketPrice() + 7);
    SetGold(4);
    StandAtCarriage();
    TapCarriage();
    ASSERT_TRUE(Shown("WozNextMinePanel"));
    Frames(60);
    ASSERT_TRUE(Press("WozGo"));
    Frames(1);
    ASSERT_EQ(scene().name(), "01_mine2");
    auto* level = scene().FindObjectOfType<game::GameplayManager>();
    auto* next = scene().FindObjectOfType<game::Woz>();
    ASSERT_NE(level, nullptr);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(level->nrPoziomu, 2);
    EXPECT_FALSE(level->isNextMineReady);
    EXPECT_FALSE(level->isWozClicked());
    EXPECT_FLOAT_EQ(next->startTime(), 240.0f) << "mine 2 is tighter in time";
    EXPECT_EQ(level->czasPlanszaSek, 240.0f) << "its clock waits for its card";
    ASSERT_TRUE(testsupport::TapAwayMineCard(*engine));
    EXPECT_LT(level->czasPlanszaSek, 240.0f) << "and runs once the card goes";
    EXPECT_EQ(run().Bank(), 0);
    EXPECT_EQ(run().PlayerGold(), 0);
    EXPECT_EQ(run().PlayerEnergy(), game::Manager::playerBaseEnergy);
    EXPECT_TRUE(run().PlayerCanMove());
    EXPECT_GT(run().TicketPrice(), 0);
    engine::GameObject* window = scene().FindIncludingInactive("WozWindow");
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->activeSelf());
    EXPECT_EQ(game::PrefsManager::GetLevelStars(1), 3);
    EXPECT_EQ(game::PrefsManager::GetLevelUnlocked(2), 1);
}

// Mine 10 is the last: GO! there rides nowhere. The window shows the ending instead: every mine's stars
// as stored, their total, and Home back to the title screen.
struct EndingCase {
    const char* language;
    const char* title;
    const char* mine3;
    const char* total;
};

class CarriageEnding : public Carriage, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(CarriageEnding, AfterTheLastMineShowsEveryMinesStarsAndHome) {
    const EndingCase& c = GetParam();
    LoadOptions o;
    o.scene = "01_mine10";
    o.language = c.language;
    LoadMine(o);
    EXPECT_EQ(gm->nrPoziomu, 10);
    // Mines 1 to 9 as an earlier game left them: a mine without a star, and a count an edited save put
    // out of range, which shows as three.
    const int stored[] = {3, 2, 1, 0, 3, 3, 2, 7, 1};
    for (int n = 1; n <= 9; ++n)
        game::PrefsManager::SetLevelStars(n, stored[n - 1]);
    SetBank(run().TicketPrice());
    StandAtCarriage();
    TapCarriage();
    ASSERT_TRUE(Shown("WozNextMinePanel"));
    EXPECT_EQ(game::PrefsManager::GetLevelStars(10), 3);
    EXPECT_FALSE(Shown("WozEndingPanel")) << "the ending waits for GO!";
    ASSERT_TRUE(Press("WozGo"));
    Frames(1);
    EXPECT_EQ(scene().name(), "01_mine10");
    EXPECT_FALSE(engine->TakeLoadFailure()) << "no ride to a mine 11 was asked for";
    EXPECT_TRUE(Shown("WozWindow"));
    EXPECT_FALSE(Shown("WozNextMinePanel"));
    ASSERT_TRUE(Shown("WozEndingPanel"));

    EXPECT_EQ(TextOf("EndingTitle"), c.title);
    EXPECT_EQ(TextOf("EndingMine3Label"), c.mine3);
    EXPECT_EQ(TextOf("EndingTotal"), c.total) << "3+2+1+0+3+3+2+3+1 and 3 for mine 10";
    const int shown[] = {3, 2, 1, 0, 3, 3, 2, 3, 1, 3};
    for (int n = 1; n <= 10; ++n) {
        ASSERT_TRUE(Shown(("EndingMine" + std::to_string(n)).c_str())) << n;
        for (int k = 1; k <= 3; ++k) {
            std::string star = "EndingMine" + std::to_string(n) + "Star" + std::to_string(k);
            engine::GameObject* go = Panel(star.c_str());
            auto* image = go ? go->GetComponent<engine::Image>() : nullptr;
            ASSERT_NE(image, nullptr) << star;
            EXPECT_EQ(image->sprite, k <= shown[n - 1] ? "star_full" : "star_empty") << star;
        }
    }
    auto* ending = Panel("WozEndingPanel")->GetComponent<game::GameEnding>();
    ASSERT_NE(ending, nullptr);
    EXPECT_EQ(ending->mines(), 10);
    EXPECT_EQ(ending->totalStars(), 21);

    ASSERT_TRUE(Press("EndingHome"));
    Frames(1);
    EXPECT_EQ(scene().name(), "00_start");
}

INSTANTIATE_TEST_SUITE_P(
    Mine10, CarriageEnding,
    ::testing::Values(EndingCase{"pl", "Wszystkie kopalnie ukończone!", "Kopalnia 3", "Gwiazdki: 21 / 30"},
                      EndingCase{"en", "Every mine is done!", "Mine 3", "Stars: 21 / 30"}),
    [](const ::testing::TestParamInfo<EndingCase>& i) { return std::string(i.param.language); });

TEST_F(Carriage, NoMineNumberGoesNowhere) {
    LoadMine();
    SetBank(run().TicketPrice());
    StandAtCarriage();
    TapCarriage();
    gm->nrPoziomu = 0;
    ASSERT_TRUE(Press("WozGo"));
    Frames(1);
    EXPECT_EQ(scene().name(), "01_mine1");
    EXPECT_FALSE(engine->TakeLoadFailure()) << "nothing was asked for";
}

// ---- the labels ----

struct LabelCase {
    const char* language;
    const char* transport;
    const char* back;
    const char* levelEnd;
    const char* go;
    const char* home;
};

class CarriageLabels : public Carriage, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(CarriageLabels, WriteTheDeviceLanguagesTexts) {
    const LabelCase& c = GetParam();
    LoadOptions o;
    o.language = c.language;
    LoadMine(o);
    StandAtCarriage();
    TapCarriage();
    ASSERT_TRUE(Shown("WozPricePanel"));
    Frames(1);
    EXPECT_EQ(TextOf("WozTransport"), c.transport);
    EXPECT_EQ(TextOf("WozPriceBackLabel"), c.back);

    ASSERT_TRUE(Press("WozPriceBack"));
    SetBank(run().TicketPrice());
    TapCarriage();
    ASSERT_TRUE(Shown("WozNextMinePanel"));
    Frames(1);
    EXPECT_EQ(TextOf("WozLevelEndDesc"), c.levelEnd);
    EXPECT_EQ(TextOf("WozGoLabel"), c.go);
    EXPECT_EQ(TextOf("WozNextBackLabel"), c.back);
    EXPECT_EQ(TextOf("WozHomeLabel"), c.home);
}

INSTANTIATE_TEST_SUITE_P(
    Mine1, CarriageLabels,
    ::testing::Values(LabelCase{"pl", "Transport do następnej kopalni kosztuje:", "POWRÓT",
                                "W drogę! Do nowej kopalni!", "DALEJ!", "Ekran główny"},
                      LabelCase{"en", "Transport to the next mine costs:", "BACK", "Let's go! To a new mine!",
                                "GO!", "Home"},
                      LabelCase{"de", "Transport to the next mine costs:", "BACK", "Let's go! To a new mine!",
                                "GO!", "Home"}),
    [](const ::testing::TestParamInfo<LabelCase>& i) { return std::string(i.param.language); });

}  // namespace

// ---- time up: the carriage leaves ----

// The time-up window says the carriage has just left: it drives off to the right as the window opens,
// gaining speed, and stops out of view; a mine whose ticket is paid keeps it standing.
TEST_F(Carriage, AtTimeUpTheCarriageDrivesOffToTheRightAndStopsOutOfView) {
    struct Case {
        const char* what;
        bool paid;
        bool leaves;
    };
    for (Case c : {Case{"time up", false, true}, Case{"ticket paid before", true, false}}) {
        SCOPED_TRACE(c.what);
        LoadMine();
        engine::GameObject* carriage = woz->gameObject();
        const engine::Vector3 start = carriage->transform().position();
        if (c.paid) {
            SetBank(run().TicketPrice());
            StandAtCarriage();
            TapCarriage();
            ASSERT_TRUE(gm->isNextMineReady);
            ASSERT_TRUE(Press("WozNextBack"));
        }
        Frames(50);
        EXPECT_EQ(carriage->transform().position().x, start.x) << "it waits while the clock runs";
        EXPECT_NE(engine::Physics2D::OverlapPoint({start.x, start.y}, woz->wozLayer), nullptr);
        // A paid ticket stopped the clock, so its time never runs out; the other runs out in a moment.
        if (!c.paid)
            gm->czasPlanszaSek = 0.15f;
        std::vector<float> xs;
        for (int i = 0; i < 300; ++i) {
            Frames(1);
            xs.push_back(carriage->transform().position().x);
        }
        EXPECT_EQ(Shown("LevelEndWindow"), !c.paid);
        if (!c.leaves) {
            EXPECT_EQ(xs.back(), start.x);
            EXPECT_EQ(woz->leftBy(), 0.0f);
            continue;
        }
        // Each frame it moves right or stands, never back; early steps are shorter than later ones.
        size_t first = 0;
        while (first < xs.size() && xs[first] == start.x)
            ++first;
        ASSERT_LT(first + 60, xs.size()) << "it never left";
        for (size_t i = 1; i < xs.size(); ++i)
            EXPECT_GE(xs[i], xs[i - 1]);
        const float early = xs[first + 1] - xs[first], later = xs[first + 55] - xs[first + 54];
        EXPECT_GT(later, early * 5.0f) << "it starts slowly and gathers speed";
        EXPECT_NEAR(later, woz->leaveSpeed * 0.02f, 1e-3f) << "at full speed after a second";
        // It stopped at its distance, out of the mine's view (the field ends at x = 21.5).
        EXPECT_FLOAT_EQ(xs.back(), start.x + woz->leaveDistance);
        EXPECT_FLOAT_EQ(woz->leftBy(), woz->leaveDistance);
        EXPECT_GT(xs.back() - 2.0f, 21.5f);
        EXPECT_EQ(carriage->transform().position().y, start.y);
        // The trigger area went with it: the surface cell it stood over no longer finds it.
        EXPECT_EQ(engine::Physics2D::OverlapPoint({start.x, start.y}, woz->wozLayer), nullptr);
    }
}
