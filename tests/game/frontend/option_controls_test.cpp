// The options window's controls on the real start scene: the two sliders and the tutorial switch, what
// they show when the window first opens and what they store when the player moves them.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/storage/player_prefs.hpp"
#include "game/state/prefs_manager.hpp"
#include "tests/game/frontend/start_scenario.hpp"

using scenario::StartScenario;

namespace {

class OptionControls : public StartScenario {
  protected:
    void OpenOptions() { ASSERT_TRUE(Press("OptionsButton")); }
    engine::Slider& MusicSlider() const { return *Get<engine::Slider>("MusicSlider"); }
    engine::Slider& SfxSlider() const { return *Get<engine::Slider>("SfxSlider"); }
    engine::Toggle& Switch() const { return *Get<engine::Toggle>("TutorialToggle"); }
};

TEST_F(OptionControls, FirstOpeningShowsTheDefaultsMusicPointThreeAndEffectsAtTheMaximum) {
    Load();
    OpenOptions();
    EXPECT_FLOAT_EQ(MusicSlider().value(), 0.3f);
    EXPECT_FLOAT_EQ(SfxSlider().value(), 1.0f);
    EXPECT_FLOAT_EQ(SfxSlider().maxValue, 1.0f) << "the maximum is on";
    EXPECT_FLOAT_EQ(MusicSlider().minValue, 0.0f);
    EXPECT_FLOAT_EQ(MusicSlider().maxValue, 1.0f);
    Frames(3);
    EXPECT_FLOAT_EQ(game::PrefsManager::GetMusicState(), 0.3f) << "showing the window changes nothing";
    EXPECT_EQ(game::PrefsManager::GetSoundState(), 1);
}

TEST_F(OptionControls, TheMusicSliderStoresItsFloatEveryFrameWhileShown) {
    Load();
    OpenOptions();
    MusicSlider().SetValue(0.55f);
    Frames(1);
    EXPECT_FLOAT_EQ(game::PrefsManager::GetMusicState(), 0.55f);
    ASSERT_TRUE(TapAcross("MusicSlider", 0.0f));
    EXPECT_FLOAT_EQ(game::PrefsManager::GetMusicState(), 0.0f) << "a tap at the left end is silence";

    ASSERT_TRUE(Press("OptionsCloseButton"));
    MusicSlider().SetValue(0.9f);  // hidden: no longer stored
    Frames(2);
    EXPECT_FLOAT_EQ(game::PrefsManager::GetMusicState(), 0.0f);
}

TEST_F(OptionControls, OnlyTheSoundSlidersMaximumTurnsTheEffectsOn) {
    struct SliderCase {
        float value;
        int stored;
    };
    Load();
    OpenOptions();
    for (const SliderCase c : {SliderCase{1.0f, 1}, SliderCase{0.999f, 0}, SliderCase{0.5f, 0},
                               SliderCase{0.0f, 0}, SliderCase{1.0f, 1}}) {
        SfxSlider().SetValue(c.value);
        Frames(1);
        EXPECT_EQ(game::PrefsManager::GetSoundState(), c.stored) << "slider at " << c.value;
    }
    ASSERT_TRUE(TapAcross("SfxSlider", 0.6f));
    EXPECT_EQ(game::PrefsManager::GetSoundState(), 0) << "a tap short of the right end";
}

TEST_F(OptionControls, TheSlidersStartFromWhatIsStored) {
    Load([] {
        game::PrefsManager::InitializeSound();
        game::PrefsManager::SetMusicState(0.8f);
        game::PrefsManager::SetSoundState(0);
    });
    OpenOptions();
    EXPECT_FLOAT_EQ(MusicSlider().value(), 0.8f);
    EXPECT_FLOAT_EQ(SfxSlider().value(), 0.0f);
}

// The switch shows on when the tutorial will open at the next mine start; showing it is not a change, and
// each of the player's flips flips the stored flag.
TEST_F(OptionControls, TheSwitchShowsTheStoredFlagAndReportsOnlyThePlayersFlips) {
    struct SwitchCase {
        std::optional<int> stored;
        bool shownOn;
        int afterOneFlip;
    };
    for (const SwitchCase c : {SwitchCase{std::nullopt, true, 1}, SwitchCase{0, true, 1},
                               SwitchCase{1, false, 0}, SwitchCase{3, true, 1}}) {
        std::string name = c.stored ? std::to_string(*c.stored) : "none";
        Load([&] {
            engine::PlayerPrefs::DeleteAll();
            if (c.stored)
                game::PrefsManager::SetHelpDone(*c.stored);
        });
        OpenOptions();
        Frames(2);
        EXPECT_EQ(Switch().isOn(), c.shownOn) << "stored " << name;
        EXPECT_EQ(game::PrefsManager::GetHelpDone(), c.stored.value_or(0))
            << "opening changes nothing: " << name;

        ASSERT_TRUE(Press("TutorialToggle"));
        EXPECT_EQ(Switch().isOn(), !c.shownOn);
        EXPECT_EQ(game::PrefsManager::GetHelpDone(), c.afterOneFlip) << "stored " << name;
        ASSERT_TRUE(Press("TutorialToggle"));
        EXPECT_EQ(game::PrefsManager::GetHelpDone(), c.afterOneFlip == 1 ? 0 : 1) << "flipped back: " << name;
    }
}

TEST_F(OptionControls, ReopeningTheWindowDoesNotFlipTheTutorialFlag) {
    Load([] { game::PrefsManager::SetHelpDone(1); });
    for (int i = 0; i < 3; ++i) {
        OpenOptions();
        ASSERT_TRUE(Press("OptionsCloseButton"));
    }
    ASSERT_TRUE(engine->LoadSceneNow("00_start"));
    Frames(1);
    OpenOptions();
    EXPECT_FALSE(Switch().isOn());
    EXPECT_EQ(game::PrefsManager::GetHelpDone(), 1);
}

}  // namespace
