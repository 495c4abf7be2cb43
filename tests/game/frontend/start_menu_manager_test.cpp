// The start scene's menu on the real scene: the start steps, the windows, starting a mine, the
// more-games links, the menu's labels and the way back from a finished mine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/storage/player_prefs.hpp"
#include "game/state/manager.hpp"
#include "game/state/prefs_manager.hpp"
#include "game/town/woz.hpp"
#include "tests/game/frontend/start_scenario.hpp"

using scenario::StartScenario;

namespace {

// Gives these tests their own suite name and serves as the base of the label tests below.
class StartMenu : public StartScenario {};

TEST_F(StartMenu, FirstStartStoresTheSoundDefaultsAndShowsOnlyTheMenu) {
    Load();
    EXPECT_FLOAT_EQ(game::PrefsManager::GetMusicState(), 0.3f);
    EXPECT_EQ(game::PrefsManager::GetSoundState(), 1);
    for (const char* w : {"ChooseLevelWindow", "OptionsWindow", "OtherGamesWindow"})
        EXPECT_FALSE(Shown(w)) << w;
    for (const char* b : {"StartButton", "OptionsButton", "MoreGamesButton", "ShareButton", "QuitButton"})
        EXPECT_TRUE(Shown(b)) << b;
}

TEST_F(StartMenu, LaterStartsKeepThePlayersSoundSettings) {
    // This runs before the menu starts. `InitializeSound` comes first so that the store already
    // counts as set up; the scene's own start must then leave 0.8 and 0 alone instead of writing
    // the defaults 0.3 and 1.
    Load([] {
        game::PrefsManager::InitializeSound();
        game::PrefsManager::SetMusicState(0.8f);
        game::PrefsManager::SetSoundState(0);
    });
    EXPECT_FLOAT_EQ(game::PrefsManager::GetMusicState(), 0.8f);
    EXPECT_EQ(game::PrefsManager::GetSoundState(), 0);
}

TEST_F(StartMenu, EachWindowOpensAndClosesThroughItsOwnButtonsAndLeavesTheOthersAlone) {
    struct WindowCase {
        const char* open;
        const char* window;
        const char* close;
    };
    Load();
    for (const WindowCase& c : {WindowCase{"StartButton", "ChooseLevelWindow", "ChooseLevelBackButton"},
                                WindowCase{"OptionsButton", "OptionsWindow", "OptionsCloseButton"},
                                WindowCase{"MoreGamesButton", "OtherGamesWindow", "MoreGamesBackButton"}}) {
        ASSERT_TRUE(Press(c.open)) << c.open;
        EXPECT_TRUE(Shown(c.window)) << c.window;
        for (const char* other : {"ChooseLevelWindow", "OptionsWindow", "OtherGamesWindow"}) {
            // Both names are C strings, so one side is made a `std::string` to compare the text;
            // comparing the pointers would compare addresses.
            if (std::string(other) != c.window) {
                EXPECT_FALSE(Shown(other)) << other << " while " << c.window << " is open";
            }
        }
        ASSERT_TRUE(Press(c.close)) << c.close;
        EXPECT_FALSE(Shown(c.window)) << c.window;
    }
    // The windows are independent overlays: one opened from code over another leaves the first shown.
    menu().ShowChooseLevelWindow();
    menu().ShowOptionsWindow();
    Frames(1);
    EXPECT_TRUE(Shown("ChooseLevelWindow"));
    EXPECT_TRUE(Shown("OptionsWindow"));
    menu().CloseOptionsWindow();
    EXPECT_TRUE(Shown("ChooseLevelWindow"));
}

TEST_F(StartMenu, ReturningToTheSceneClosesTheWindowsAgain) {
    Load();
    ASSERT_TRUE(Press("OptionsButton"));
    // The options window is left open on purpose: the reloaded scene has to come up with it hidden
    // without any close button being pressed.
    ASSERT_TRUE(engine->LoadSceneNow("00_start"));
    Frames(1);
    EXPECT_FALSE(Shown("OptionsWindow"));
}

TEST_F(StartMenu, StartMineLoadsThatMinesSceneAndAMissingOneStaysInTheMenuWithALogLine) {
    Load();
    // The number is appended to the scene name, so 1 asks for "01_mine1" and 11 below for
    // "01_mine11". The result is checked after a frame.
    menu().StartMine(1);
    Frames(1);
    EXPECT_EQ(scene().name(), "01_mine1");

    ASSERT_TRUE(engine->LoadSceneNow("00_start"));
    Frames(1);
    ::testing::internal::CaptureStderr();
    menu().StartMine(11);  // one past the last shipped mine
    Frames(1);
    std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(scene().name(), "00_start");
    // The failed load is recorded in the engine as well as logged, and the current scene stays in
    // place.
    EXPECT_TRUE(engine->TakeLoadFailure());
    EXPECT_NE(log.find("01_mine11"), std::string::npos) << log;
    EXPECT_TRUE(Press("StartButton")) << "the menu still works";
}

TEST_F(StartMenu, TheMoreGamesWindowOpensAgainOnItsFirstPage) {
    Load();
    ASSERT_TRUE(Press("MoreGamesButton"));
    ASSERT_TRUE(Shown("MoreGamesPage1"));
    Object("MoreGamesPage1")->SetActive(false);  // as if another page had been turned to
    ASSERT_TRUE(Press("MoreGamesBackButton"));
    EXPECT_FALSE(Shown("OtherGamesWindow"));
    // `activeSelf` is asked here rather than `Shown`, which would be false anyway while the window
    // around the page is closed. The page is still off at this point, so it must be the next
    // opening that turns it on.
    EXPECT_FALSE(Object("MoreGamesPage1")->activeSelf()) << "hiding the window leaves its page alone";
    ASSERT_TRUE(Press("MoreGamesButton"));
    EXPECT_TRUE(Shown("MoreGamesPage1"));
}

TEST_F(StartMenu, EachMoreGamesEntryOpensItsOwnStoreLinkAndARefusalIsNotReported) {
    std::vector<std::string> opened;
    // The override keeps real links from being opened and records them in the order of the
    // presses. It holds `opened` by reference, so the buttons may be pressed only while that
    // vector is alive.
    engine::platform::SetUrlOpenerOverride([&](const std::string& url) {
        opened.push_back(url);
        return false;  // the platform cannot open it
    });
    Load();
    ASSERT_TRUE(Press("MoreGamesButton"));
    for (const char* b : {"Game1Button", "Game2Button", "Game3Button"})
        ASSERT_TRUE(Press(b)) << b;
    ASSERT_EQ(opened.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // Links are numbered from 1 and the recorded list from 0, so `opened[0]` is compared with
        // `GameLink(1)`.
        EXPECT_EQ(opened[i], game::StartMenuManager::GameLink(i + 1));
        EXPECT_EQ(opened[i].rfind("https://play.google.com/store/apps/details?id=", 0), 0u) << opened[i];
    }
    // The loop compares with `GameLink` itself, so it would not notice two games sharing one link.
    // These three checks cover every pair.
    EXPECT_NE(opened[0], opened[1]);
    EXPECT_NE(opened[1], opened[2]);
    EXPECT_NE(opened[0], opened[2]);
    EXPECT_TRUE(Shown("OtherGamesWindow")) << "nothing changes in the menu";
    EXPECT_FALSE(engine->TakeLoadFailure());
}

// The rule is "1 becomes 0, everything else becomes 1", not a plain negation: 2 and -1 both end as
// 1, and so does a flag that was never stored.
TEST_F(StartMenu, ChangeHelpDoneFlipsOnlyAStoredOneToZero) {
    struct FlipCase {
        // When false, nothing is written and `value` serves only the failure message.
        bool stored;
        int value;
        int after;
    };
    for (const FlipCase c : {FlipCase{false, 0, 1}, FlipCase{true, 0, 1}, FlipCase{true, 1, 0},
                             FlipCase{true, 2, 1}, FlipCase{true, -1, 1}}) {
        Load([&] {
            // Clears what the previous round stored; without it the case with no stored flag would
            // not really be without one.
            engine::PlayerPrefs::DeleteAll();
            if (c.stored)
                game::PrefsManager::SetHelpDone(c.value);
        });
        menu().ChangeHelpDone();
        EXPECT_EQ(game::PrefsManager::GetHelpDone(), c.after) << "stored " << c.value;
    }
}

// One run of the label test: the device language, the text expected on each object, and the sprite
// expected for the title picture.
struct LabelCase {
    const char* language;
    std::vector<std::pair<const char*, const char*>> labels;  // object, text
    const char* title;
};

// `StartMenu` is a plain fixture, so the parameter interface is added beside it; `TEST_P` and
// `GetParam` need it.
class StartMenuLabels : public StartMenu, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(StartMenuLabels, EveryLabelAndTheTitleFollowTheDeviceLanguage) {
    const LabelCase& c = GetParam();
    Load({}, c.language);
    // Labels inside windows write their text when the window first opens.
    menu().ShowChooseLevelWindow();
    // All three windows are opened together, which works because opening one does not close
    // another. A label in a window left closed would not have its text yet.
    menu().ShowOptionsWindow();
    menu().ShowOtherGamesWindow();
    Frames(1);
    for (const auto& [object, text] : c.labels)
        EXPECT_EQ(TextOf(object), text) << object;
    EXPECT_EQ(Get<engine::Image>("Title")->sprite, c.title);
}

// START reads the same in both tables and so cannot tell the languages apart; the other entries
// can. A label added here needs its partner in the English table, or it is checked in one language
// only.
const std::vector<std::pair<const char*, const char*>> kPolish = {
    {"StartButtonLabel", "START"},
    {"OptionsButtonLabel", "OPCJE"},
    {"MoreGamesButtonLabel", "WIĘCEJ\nGIER"},
    {"ShareButtonLabel", "POLEĆ"},
    {"QuitButtonLabel", "WYJŚCIE"},
    {"MusicCaption", "Muzyka"},
    {"SfxCaption", "Efekty dzwiękowe"},
    {"ShowTutorialCaption", "Pokaż samouczek"},
    {"OptionsCloseButtonLabel", "Zamknij"},
    {"ChooseLevelBackButtonLabel", "POWRÓT"},
    {"MoreGamesBackButtonLabel", "POWRÓT"},
    {"Game1TitleText", "Poczta Prerii"},
    {"Game3DescText", "Kładź tory przez góry i doprowadź pociąg do miasta."},
};
// Also the expected result for languages the menu has no texts for, so it is used by three of the
// four cases below.
const std::vector<std::pair<const char*, const char*>> kEnglish = {
    {"StartButtonLabel", "START"},
    {"OptionsButtonLabel", "OPTIONS"},
    {"MoreGamesButtonLabel", "MORE\nGAMES"},
    {"ShareButtonLabel", "SHARE"},
    {"QuitButtonLabel", "QUIT"},
    {"MusicCaption", "Music"},
    {"SfxCaption", "Sound effects"},
    {"ShowTutorialCaption", "Show tutorial"},
    {"OptionsCloseButtonLabel", "Close"},
    {"ChooseLevelBackButtonLabel", "BACK"},
    {"MoreGamesBackButtonLabel", "BACK"},
    {"Game1TitleText", "Prairie Post"},
    {"Game3DescText", "Lay track through the mountains and bring the train to town."},
};

// The language code is matched exactly: "PL" in capitals gets English, just like "de". The code
// also becomes the end of the test's name, so each case needs a different one, made of characters
// GoogleTest accepts in names.
INSTANTIATE_TEST_SUITE_P(
    Languages, StartMenuLabels,
    ::testing::Values(LabelCase{"pl", kPolish, "title_pl"}, LabelCase{"en", kEnglish, "title_en"},
                      LabelCase{"PL", kEnglish, "title_en"}, LabelCase{"de", kEnglish, "title_en"}),
    [](const ::testing::TestParamInfo<LabelCase>& i) { return std::string(i.param.language); });

}  // namespace
