// The level select on the real start scene: which mines are offered, which are open, and their stars,
// from what the store holds when the scene starts; a closed mine's padlock, and what a tap on it says.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/storage/player_prefs.hpp"
#include "game/state/prefs_manager.hpp"
#include "tests/game/frontend/start_scenario.hpp"

using scenario::StartScenario;

namespace {

// Opens the level select of the real start scene and reads each mine's button, number and stars by
// object name, so that what is drawn and what can be tapped is compared with what the store held
// when the scene started. A test first calls Load, storing its values through the callback if it
// needs any, then OpenLevelSelect, and only then looks at or presses a mine. Lookups also find
// inactive objects, so a test about visibility has to ask Shown. The parameterised fixtures
// further down add only the type of their cases.
class LevelSelect : public StartScenario {
  protected:
    std::string ButtonName(int n) const { return "Mine" + std::to_string(n) + "Button"; }
    game::StartMineButton* Mine(int n) const { return Get<game::StartMineButton>(ButtonName(n)); }
    // Get gives null when the object or the component is missing, and the colour is read through
    // it at once, so ask only about mines whose button the scene holds. The same goes for Number
    // and Interactable.
    engine::Color Face(int n) const { return Get<engine::Image>(ButtonName(n))->color; }
    engine::Color Number(int n) const {
        return Get<engine::Text>("Mine" + std::to_string(n) + "Number")->color;
    }
    bool Interactable(int n) const { return Get<engine::Button>(ButtonName(n))->interactable; }
    /// How many of mine n's stars are drawn in the earned colour; every other star must be in the
    /// colour of a star not earned.
    int ColouredStars(int n) const {
        // The button's activeColor is both the colour of an open mine and the colour of an earned
        // star, while a star not earned has a colour of its own, inactiveStarColor.
        game::StartMineButton* b = Mine(n);
        int coloured = 0;
        for (int s = 1; s <= 3; ++s) {
            engine::Color c =
                Get<engine::Image>("Mine" + std::to_string(n) + "Star" + std::to_string(s))->color;
            // A star in neither colour is left out of the count and fails the test by mine and
            // star number, without stopping the loop.
            if (c == b->activeColor)
                ++coloured;
            else
                EXPECT_EQ(c, b->inactiveStarColor) << "mine " << n << " star " << s;
        }
        return coloured;
    }
    // A failed ASSERT leaves only this helper, not the test that called it, so the checks after it
    // still run.
    void OpenLevelSelect() { ASSERT_TRUE(Press("StartButton")); }
};

TEST_F(LevelSelect, FreshInstallOpensOnlyMineOneAndColoursNoStar) {
    Load();
    OpenLevelSelect();
    ASSERT_TRUE(Shown("ChooseLevelWindow"));
    game::StartMineButton* one = Mine(1);
    game::StartMineButton* two = Mine(2);
    // Both pointers are dereferenced below, so a missing button has to end the test here.
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    // If the two colours were equal, the face and number checks below would pass for open and
    // closed mines alike.
    EXPECT_NE(one->activeColor, one->inactiveColor) << "the scene's colours tell open from closed";

    EXPECT_EQ(one->isThisLevelUnlocked, 1);
    EXPECT_TRUE(Interactable(1));
    EXPECT_EQ(Face(1), one->activeColor);
    EXPECT_EQ(Number(1), one->activeColor);
    EXPECT_EQ(TextOf("Mine1Number"), "1");

    EXPECT_EQ(two->isThisLevelUnlocked, 0);
    EXPECT_FALSE(Interactable(2));
    EXPECT_EQ(Face(2), two->inactiveColor);
    EXPECT_EQ(Number(2), two->inactiveColor);
    EXPECT_EQ(TextOf("Mine2Number"), "2");

    EXPECT_EQ(ColouredStars(1), 0);
    EXPECT_EQ(ColouredStars(2), 0);
}

TEST_F(LevelSelect, OffersExactlyTheMinesThatHaveAScene) {
    Load();
    OpenLevelSelect();
    for (int n = 1; n <= 10; ++n) {
        ASSERT_NE(Object(ButtonName(n)), nullptr) << "the scene holds buttons for mines 1 to 10";
        // The expected answer comes from the content itself, so a mine scene added within 1 to 10
        // needs no change here.
        bool exists = engine->content().SceneExists("01_mine" + std::to_string(n));
        EXPECT_EQ(Shown(ButtonName(n)), exists) << "mine " << n;
    }
    // The loop would also pass with no mine scenes and no buttons shown; these two lines rule that
    // out.
    EXPECT_TRUE(Shown(ButtonName(1)));
    EXPECT_TRUE(Shown(ButtonName(2)));
}

struct UnlockCase {
    int stored;
    bool open;
};

class LevelSelectUnlock : public LevelSelect, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(LevelSelectUnlock, OnlyAPositiveStoredValueOpensMineTwoWhileMineOneIsAlwaysOpen) {
    const UnlockCase c = GetParam();
    Load([&] {
        // The raw key is written instead of calling UnlockLevel, so that a case can store values
        // such as -3 or 7. Both mines get the same value, which leaves the mine number as the only
        // difference between them.
        engine::PlayerPrefs::SetInt(game::PrefsManager::LevelUnlockedKey(1), c.stored);
        engine::PlayerPrefs::SetInt(game::PrefsManager::LevelUnlockedKey(2), c.stored);
    });
    OpenLevelSelect();
    EXPECT_TRUE(Interactable(1));
    EXPECT_EQ(Face(1), Mine(1)->activeColor) << "mine 1 whatever is stored";
    EXPECT_EQ(Interactable(2), c.open);
    EXPECT_EQ(Face(2), c.open ? Mine(2)->activeColor : Mine(2)->inactiveColor);
    EXPECT_EQ(Number(2), c.open ? Mine(2)->activeColor : Mine(2)->inactiveColor);
}

// 0 and 1 sit on either side of the limit; 7 shows that any positive value opens the mine, not
// just 1.
INSTANTIATE_TEST_SUITE_P(StoredValues, LevelSelectUnlock,
                         ::testing::Values(UnlockCase{-3, false}, UnlockCase{0, false}, UnlockCase{1, true},
                                           UnlockCase{7, true}));

struct StarsCase {
    int stored;
    // The stored count held within 0 to 3: -1 colours none and 5 colours three.
    int coloured;
};

class LevelSelectStars : public LevelSelect, public ::testing::WithParamInterface<StarsCase> {};

TEST_P(LevelSelectStars, StoredStarsColourThatManyUpToThreeOnOpenAndClosedMines) {
    const StarsCase c = GetParam();
    Load([&] {
        game::PrefsManager::SetLevelStars(1, c.stored);
        game::PrefsManager::SetLevelStars(2, c.stored);  // mine 2 stays closed
    });
    OpenLevelSelect();
    // Without this, the last check could pass on an open mine and prove nothing about closed ones.
    ASSERT_FALSE(Interactable(2));
    EXPECT_EQ(ColouredStars(1), c.coloured);
    EXPECT_EQ(ColouredStars(2), c.coloured) << "a closed mine shows its stars too";
}

INSTANTIATE_TEST_SUITE_P(StoredValues, LevelSelectStars,
                         ::testing::Values(StarsCase{-1, 0}, StarsCase{0, 0}, StarsCase{1, 1},
                                           StarsCase{2, 2}, StarsCase{3, 3}, StarsCase{5, 3}));

TEST_F(LevelSelect, AClosedMineTakesNoTapAndAnOpenOneStartsItsMine) {
    Load();
    OpenLevelSelect();
    // Press reports that the tap was sent, not that the button acted on it, so it is true for a
    // closed mine too.
    ASSERT_TRUE(Press(ButtonName(2)));
    // Press has already run one frame; another gives a scene change asked for by the tap time to
    // show.
    Frames(1);
    ASSERT_EQ(scene().name(), "00_start") << "mine 2 is closed";
    auto* closed = Get<engine::Button>(ButtonName(2));
    ASSERT_NE(closed, nullptr) << ButtonName(2) << " is gone from the title scene";
    EXPECT_FALSE(closed->pressed()) << "and shows no press feedback";
    // Still being on the start scene could also mean that a load was tried and failed, which this
    // excludes.
    EXPECT_FALSE(engine->TakeLoadFailure()) << "nothing was asked for";

    ASSERT_TRUE(Press(ButtonName(1)));
    Frames(1);
    EXPECT_EQ(scene().name(), "01_mine1");
}

TEST_F(LevelSelect, ButtonsAreJudgedAgainAtEveryStartOfTheScene) {
    Load();
    OpenLevelSelect();
    ASSERT_FALSE(Interactable(2));
    game::PrefsManager::UnlockLevel(2);
    game::PrefsManager::SetLevelStars(2, 2);
    // Reloads the scene in the running engine, where Load would build a new one. The values stored
    // just above, while the old buttons were on screen, must be picked up by this start.
    ASSERT_TRUE(engine->LoadSceneNow("00_start"));
    Frames(1);
    OpenLevelSelect();
    EXPECT_TRUE(Interactable(2));
    EXPECT_EQ(ColouredStars(2), 2);
}

// A closed mine wears a padlock and a tap on it says, in the device's language, which mine's carriage
// opens it; open mines wear none and start as before. The message goes after a few seconds.
struct LockCase {
    // Given to Load as the device language and also used as the test's name suffix, so it must be
    // unique and made of characters allowed in a test name.
    std::string language;
    std::string mine2Says;
    std::string mine5Says;
};

class LevelSelectPadlock : public LevelSelect, public ::testing::WithParamInterface<LockCase> {};

TEST_P(LevelSelectPadlock, AClosedMineShowsItsPadlockAndATapOnItSaysHowToOpenIt) {
    // Mine 3 is opened while mine 2 stays closed, which shows that each mine has its own unlock
    // and that opening one does not open those before it.
    Load([] { game::PrefsManager::UnlockLevel(3); }, GetParam().language);
    OpenLevelSelect();
    for (int n : {1, 3})
        EXPECT_FALSE(Shown("Mine" + std::to_string(n) + "Lock")) << "mine " << n << " is open";
    for (int n : {2, 4, 5, 10})
        EXPECT_TRUE(Shown("Mine" + std::to_string(n) + "Padlock")) << "mine " << n << " is closed";
    EXPECT_FALSE(Shown("LockedMineMessage"));

    ASSERT_TRUE(Press(ButtonName(2)));
    EXPECT_EQ(scene().name(), "00_start");
    ASSERT_TRUE(Shown("LockedMineMessage"));
    EXPECT_EQ(TextOf("LockedMineMessage"), GetParam().mine2Says);
    // The first message is still up, so this tap must replace its text: mine 2 names mine 1, and
    // mine 5 names mine 4.
    ASSERT_TRUE(Press(ButtonName(5)));
    EXPECT_EQ(TextOf("LockedMineMessage"), GetParam().mine5Says) << "the last tap speaks";

    // 4 s of game time after the last tap, the message goes; the first tap's end does not take it early.
    Frames(150);
    EXPECT_TRUE(Shown("LockedMineMessage"));
    // At 0.02 s a frame, the 150 frames before make 3 s and these 60 bring it to 4.2 s, so the two
    // checks stand on either side of the 4 s limit.
    Frames(60);
    EXPECT_FALSE(Shown("LockedMineMessage"));

    ASSERT_TRUE(Press(ButtonName(3)));
    Frames(1);
    EXPECT_EQ(scene().name(), "01_mine3") << "an open mine starts";
}

INSTANTIATE_TEST_SUITE_P(
    Languages, LevelSelectPadlock,
    ::testing::Values(
        LockCase{"en", "This mine is locked.\nPay the carriage's ticket in mine 1 to open it.",
                 "This mine is locked.\nPay the carriage's ticket in mine 4 to open it."},
        LockCase{"pl", "Ta kopalnia jest zamknięta.\nZapłać woźnicy za bilet w kopalni 1, aby ją otworzyć.",
                 "Ta kopalnia jest zamknięta.\nZapłać woźnicy za bilet w kopalni 4, aby ją otworzyć."}),
    [](const ::testing::TestParamInfo<LockCase>& i) { return i.param.language; });

}  // namespace
