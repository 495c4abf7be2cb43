// The level around the miner: the countdown's exact passes, pause (buttons, background, back key), the
// tutorial gate and the language of the controller's texts.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/image.hpp"
#include "engine/ui/slider.hpp"
#include "tests/game/gameplay/mine_scenario.hpp"

using engine::Time;
using scenario::MineScenario;

namespace {

constexpr int kMx = 5, kMy = 10;

engine::GameObject* Panel(engine::Scene& scene, const char* name) {
    return scene.FindIncludingInactive(name);
}

TEST_F(MineScenario, CountdownStartsAtOnceAndEndsTheLevelAtZero) {
    LoadOptions o;
    o.beforeStart = [](game::GameplayManager& g) { g.czasPlanszaSek = 60.0f; };
    Load(o);
    auto* slider = scene().FindObjectOfType<engine::Slider>();
    ASSERT_NE(slider, nullptr);
    EXPECT_FLOAT_EQ(slider->maxValue, 60.0f);
    EXPECT_FLOAT_EQ(gm->czasPlanszaSek, 59.9f) << "the first pass runs inside the start step";
    EXPECT_FLOAT_EQ(slider->value(), 59.9f);
    Frames(50);  // 1 s: ten more passes
    EXPECT_NEAR(gm->czasPlanszaSek, 58.9f, 1e-4f);
    EXPECT_NEAR(slider->value(), 58.9f, 1e-4f);
    EXPECT_FALSE(Panel(scene(), "LevelEndWindow")->activeSelf());
    EXPECT_TRUE(run().PlayerCanMove());
}

// 0.2f - 0.1f - 0.1f is exactly 0: the pass that sees 0 ends the level and still lowers the time, the
// next pass ends it again and the routine stops.
TEST_F(MineScenario, TimeLandingOnZeroRunsTheTimeUpPathTwice) {
    LoadOptions o;
    o.beforeStart = [](game::GameplayManager& g) { g.czasPlanszaSek = 0.2f; };
    Load(o);
    engine::GameObject* end = Panel(scene(), "LevelEndWindow");
    engine::GameObject* up = Panel(scene(), "TimeIsUp");
    ASSERT_NE(end, nullptr);
    ASSERT_NE(up, nullptr);
    int frames = 0;
    while (!end->activeSelf() && frames < 50)
        Frames(1), ++frames;
    ASSERT_TRUE(end->activeSelf());
    EXPECT_TRUE(up->activeSelf());
    EXPECT_FALSE(run().PlayerCanMove());
    EXPECT_FLOAT_EQ(gm->czasPlanszaSek, -0.1f) << "the pass that saw 0 still lowered the time";
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);

    // Undo what the first time-up did; the next pass does it again.
    end->SetActive(false);
    up->SetActive(false);
    run().SetPlayerCanMove(true);
    frames = 0;
    while (!end->activeSelf() && frames < 10)
        Frames(1), ++frames;
    EXPECT_TRUE(end->activeSelf());
    EXPECT_TRUE(up->activeSelf());
    EXPECT_FALSE(run().PlayerCanMove());
    EXPECT_FLOAT_EQ(gm->czasPlanszaSek, -0.1f);

    // The routine has ended: nothing comes back.
    end->SetActive(false);
    run().SetPlayerCanMove(true);
    Frames(50);
    EXPECT_FALSE(end->activeSelf());
    EXPECT_TRUE(run().PlayerCanMove());
    EXPECT_FLOAT_EQ(gm->czasPlanszaSek, -0.1f);
}

TEST_F(MineScenario, PaidTicketFreezesTheTime) {
    Load();
    Frames(10);
    gm->isNextMineReady = true;
    Frames(5);  // the pass under way may still have lowered it
    float frozen = gm->czasPlanszaSek;
    auto* slider = scene().FindObjectOfType<engine::Slider>();
    Frames(500);
    EXPECT_EQ(gm->czasPlanszaSek, frozen);
    EXPECT_EQ(slider->value(), frozen);
    EXPECT_FALSE(Panel(scene(), "LevelEndWindow")->activeSelf());
}

TEST_F(MineScenario, PauseFreezesDigWalkCountdownAndCameraThenResumes) {
    Load();
    PlaceMiner(kMx, kMy);
    Put("Dirt1", kMx + 1, kMy);
    Clear(kMx + 2, kMy);
    Frames(1);
    TapCell(kMx + 2, kMy);  // dig (6, 10) then walk on to (7, 10)
    Frames(51);             // 1 s into the 2 s dig
    ASSERT_TRUE(gm->isDigged());
    engine::Camera* cam = engine::Camera::main();
    cam->transform().SetPosition(cam->transform().position() +
                                 engine::Vector3(0, 2.5f, 0));  // out of the dead zone
    gm->ShowPauseWindow();
    EXPECT_TRUE(Panel(scene(), "PauseWindow")->activeSelf());
    EXPECT_FALSE(run().PlayerCanMove());
    Frames(1);
    float time = gm->czasPlanszaSek;
    engine::Vector3 camAt = cam->transform().position();
    Frames(500);
    EXPECT_NE(BlockAt(kMx + 1, kMy), nullptr);
    EXPECT_EQ(gm->czasPlanszaSek, time);
    EXPECT_EQ(cam->transform().position(), camAt);
    EXPECT_EQ(MinerPos(), engine::Vector3(kMx, kMy, 0));

    gm->HidePauseWindow();
    EXPECT_FALSE(Panel(scene(), "PauseWindow")->activeSelf());
    EXPECT_TRUE(run().PlayerCanMove());
    Frames(45);  // the dig resumes where it stopped: about 1 s left
    EXPECT_NE(BlockAt(kMx + 1, kMy), nullptr);
    Frames(10);
    EXPECT_EQ(BlockAt(kMx + 1, kMy), nullptr);
    Frames(20);  // walking now
    engine::Vector3 walking = MinerPos();
    ASSERT_GT(walking.x, float(kMx));
    ASSERT_LT(walking.x, float(kMx + 2));
    gm->ShowPauseWindow();
    Frames(200);
    EXPECT_EQ(MinerPos(), walking);
    gm->HidePauseWindow();
    Frames(60);
    EXPECT_EQ(MinerPos(), engine::Vector3(kMx + 2, kMy, 0));
}

TEST_F(MineScenario, BackgroundAndBackKeyOpenThePauseWindow) {
    Load();
    engine::GameObject* pause = Panel(scene(), "PauseWindow");
    scene().Broadcast([](engine::Behaviour& b) { b.OnApplicationPause(true); });
    EXPECT_TRUE(pause->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    scene().Broadcast([](engine::Behaviour& b) { b.OnApplicationPause(false); });
    EXPECT_TRUE(pause->activeSelf()) << "coming back leaves the game paused";

    engine::Input::InjectBackKey();
    Frames(1);
    EXPECT_FALSE(pause->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(run().PlayerCanMove());
    engine::Input::InjectBackKey();
    Frames(1);
    EXPECT_TRUE(pause->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    EXPECT_FALSE(run().PlayerCanMove());
}

TEST_F(MineScenario, TutorialGateShowsTheHelpOnceAndHoldsTheTime) {
    LoadOptions o;
    o.helpDone = false;
    Load(o);
    engine::GameObject* help = Panel(scene(), "HelpWindow");
    EXPECT_TRUE(help->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(game::PrefsManager::GetHelpDone(), 1) << "stored before the window is closed";
    float time = gm->czasPlanszaSek;
    Frames(100);
    EXPECT_EQ(gm->czasPlanszaSek, time);
    gm->CloseHelpWindow();
    EXPECT_FALSE(help->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    // Then the mine's card, and the clock once it goes.
    Frames(1);
    ASSERT_TRUE(Panel(scene(), "MineCard")->activeSelf());
    EXPECT_EQ(gm->czasPlanszaSek, time);
    ASSERT_TRUE(testsupport::TapAwayMineCard(*engine));
    Frames(10);
    EXPECT_LT(gm->czasPlanszaSek, time);
}

// A fresh mine opens with its card (its number, name, ticket and time, in the device's language); the
// clock stands while it shows, and starts when it goes: at a tap on it (which routes nowhere), or after
// its seconds of game time, which a pause holds.
struct CardCase {
    std::string language;
    bool tapped;
    std::string title, ticket, time;
};

class MineCardAtStart : public MineScenario, public ::testing::WithParamInterface<CardCase> {};

TEST_P(MineCardAtStart, TheClockStandsWhileTheCardShowsAndStartsWhenItGoes) {
    const CardCase& c = GetParam();
    LoadOptions o;
    o.language = c.language;
    o.keepCard = true;
    o.beforeStart = [](game::GameplayManager& level) { level.czasPlanszaSek = 125.0f; };
    Load(o);
    ASSERT_TRUE(Panel(scene(), "MineCard")->activeSelf());
    EXPECT_EQ(Need<engine::Text>("MineCardTitle").text, c.title);
    EXPECT_EQ(Need<engine::Text>("MineCardName").text, "Tarrowby");
    EXPECT_EQ(Need<engine::Text>("MineCardTicket").text, c.ticket + std::to_string(run().TicketPrice()));
    EXPECT_EQ(Need<engine::Text>("MineCardTime").text, c.time);
    EXPECT_GT(run().TicketPrice(), 0);

    Frames(100);  // 2 s: the card stays, the clock stands
    ASSERT_TRUE(Panel(scene(), "MineCard")->activeSelf());
    EXPECT_EQ(gm->czasPlanszaSek, 125.0f);
    EXPECT_FALSE(gm->clockStarted());
    engine::Input::InjectBackKey();  // the phone's back key pauses over the card
    Frames(1);
    ASSERT_TRUE(Panel(scene(), "PauseWindow")->activeSelf());
    Frames(300);  // a pause holds the card's time too
    ASSERT_TRUE(Panel(scene(), "MineCard")->activeSelf());
    EXPECT_FALSE(gm->clockStarted());
    engine::Input::InjectBackKey();
    Frames(1);
    ASSERT_FALSE(Panel(scene(), "PauseWindow")->activeSelf());

    if (c.tapped) {
        TapCell(Round(MinerPos().x) + 1, Round(MinerPos().y));
        EXPECT_FALSE(Panel(scene(), "MineCard")->activeSelf()) << "a tap anywhere takes the card away";
        EXPECT_FALSE(grid->path && !grid->path->empty()) << "and only that";
    } else {
        int frames = 0;
        while (Panel(scene(), "MineCard")->activeSelf() && frames < 200) {
            Frames(1);
            ++frames;
        }
        EXPECT_NEAR(frames, 49, 2) << "the card's 3 s, less the 2 s before the pause and the frame after it";
    }
    ASSERT_TRUE(gm->clockStarted());
    EXPECT_FLOAT_EQ(gm->czasPlanszaSek, 124.9f) << "the clock's first step, at once";
    Frames(50);
    EXPECT_NEAR(gm->czasPlanszaSek, 123.9f, 0.11f);
}

INSTANTIATE_TEST_SUITE_P(Mine1, MineCardAtStart,
                         ::testing::Values(CardCase{"en", true, "Mine 1", "Ticket: ", "Time: 2:05"},
                                           CardCase{"pl", true, "Kopalnia 1", "Bilet: ", "Czas: 2:05"},
                                           CardCase{"en", false, "Mine 1", "Ticket: ", "Time: 2:05"}),
                         [](const ::testing::TestParamInfo<CardCase>& i) {
                             return i.param.language + (i.param.tapped ? "Tapped" : "TimedOut");
                         });

TEST_F(MineScenario, TutorialDoneStartsPlayingAtOnce) {
    Load();
    EXPECT_FALSE(Panel(scene(), "HelpWindow")->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(game::PrefsManager::GetHelpDone(), 1);
}

struct LanguageCase {
    const char* code;
    bool polish;
};

class ControllerLanguage : public MineScenario, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(ControllerLanguage, OnlyExactlyPlGivesPolishTexts) {
    LoadOptions o;
    o.language = GetParam().code;
    if (o.language.empty())
        engine::platform::SetDeviceLanguageOverride("");
    Load(o);
    EXPECT_EQ(gm->lang(), GetParam().code);
    if (GetParam().polish) {
        EXPECT_EQ(gm->notEnoughEnergyTranslate, "Mam za mało energii!\nPora odwiedzić sklep...");
        EXPECT_EQ(gm->cantDigHereTranslate, "Nie mogę tu kopać!\nTo grozi wypadkiem...");
        EXPECT_EQ(gm->notEnoughLaddersTranslate, "Zabrakło mi drabin!\nPora odwiedzić sklep...");
        EXPECT_EQ(gm->backpackIsFullTranslate, "Mam za mało miejsca w plecaku!\nPora odwiedzić bank...");
        EXPECT_EQ(gm->goldTranslate, " ZŁOTO!");
        EXPECT_EQ(gm->diamondTranslate, " DIAMENT!");
    } else {
        EXPECT_EQ(gm->notEnoughEnergyTranslate,
                  "I do not have enough energy!\nIt's time to visit the shop ...");
        EXPECT_EQ(gm->cantDigHereTranslate, "I can not dig here!\nThis may cause an accident ...");
        EXPECT_EQ(gm->notEnoughLaddersTranslate,
                  "I ran out of the ladders!\nIt's time to visit the shop ...");
        EXPECT_EQ(gm->backpackIsFullTranslate,
                  "I do not have enough space in my backpack!\nIt's time to visit the bank ...");
        EXPECT_EQ(gm->goldTranslate, " GOLD!");
        EXPECT_EQ(gm->diamondTranslate, " DIAMOND!");
    }
}

INSTANTIATE_TEST_SUITE_P(Mine1, ControllerLanguage,
                         ::testing::Values(LanguageCase{"pl", true}, LanguageCase{"PL", false},
                                           LanguageCase{"", false}, LanguageCase{"Error", false}),
                         [](const ::testing::TestParamInfo<LanguageCase>& i) {
                             std::string c = i.param.code;
                             return c.empty() ? std::string("Empty") : c;
                         });

}  // namespace

// The last 30 seconds: the time bar's fill turns red and beats once a second with the clock; before
// them, and once the ticket is paid, it keeps its own look.
TEST_F(MineScenario, TheTimeBarTurnsRedAndPulsesInTheLastThirtySeconds) {
    struct Case {
        float left;
        bool paid;
        bool red;
    };
    Load();
    auto& fill = Need<engine::Image>("TimeBarFill");
    auto& figures = Need<engine::Text>("TimeLeft");
    const engine::Color own = figures.color;
    for (Case c : {Case{31.0f, false, false}, Case{30.0f, false, true}, Case{12.5f, false, true},
                   Case{12.5f, true, false}, Case{200.0f, false, false}}) {
        SCOPED_TRACE(c.left);
        gm->isNextMineReady = c.paid;
        gm->czasPlanszaSek = c.left;
        Frames(1);
        const bool red = fill.color.r == 1.0f && fill.color.g < 0.5f;
        EXPECT_EQ(red, c.red);
        if (!c.red) {
            EXPECT_EQ(fill.transform().localScale().y, 1.0f);
            EXPECT_EQ(figures.color, own) << "the figures keep their own colour";
        } else {
            EXPECT_EQ(figures.color.r, 1.0f);
            EXPECT_LT(figures.color.g, 0.7f) << "the figures turn red with the bar";
        }
    }
    // The beat: tall as a whole second passes, back to its height by the next.
    gm->isNextMineReady = false;
    gm->czasPlanszaSek = 20.0f;
    float tallest = 0.0f, lowest = 2.0f;
    for (int i = 0; i < 50; ++i) {  // one second of game time
        Frames(1);
        tallest = std::max(tallest, fill.transform().localScale().y);
        lowest = std::min(lowest, fill.transform().localScale().y);
    }
    EXPECT_GT(tallest, 1.15f);
    EXPECT_LT(lowest, 1.05f);
}
