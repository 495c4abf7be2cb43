// The options window's controls on the real start scene: the two sliders and the tutorial switch, what
// they show when the window first opens and what they store when the player moves them.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/input/input.hpp"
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

// While the finger holds the sound effects slider, what is stored is its value truncated: only the
// maximum turns the effects on.
TEST_F(OptionControls, WhileHeldOnlyTheSoundSlidersMaximumTurnsTheEffectsOn) {
    struct SliderCase {
        float fraction;
        int stored;
    };
    Load();
    OpenOptions();
    const engine::Rect r = Get<engine::RectTransform>("SfxSlider")->ScreenRect();
    auto at = [&r](float f) { return engine::Vector2{r.x + r.width * f, r.y + r.height * 0.5f}; };
    engine::Input::InjectPointerDown(at(1.0f));
    Frames(1);
    for (const SliderCase c : {SliderCase{1.0f, 1}, SliderCase{0.999f, 0}, SliderCase{0.5f, 0},
                               SliderCase{0.0f, 0}, SliderCase{1.0f, 1}}) {
        engine::Input::InjectPointerMove(at(c.fraction));
        Frames(1);
        EXPECT_TRUE(SfxSlider().held());
        EXPECT_EQ(game::PrefsManager::GetSoundState(), c.stored) << "slider held at " << c.fraction;
    }
    engine::Input::InjectPointerUp(at(1.0f));
    Frames(1);
    EXPECT_FALSE(SfxSlider().held());
    EXPECT_EQ(game::PrefsManager::GetSoundState(), 1);
}

// Let go, the sound effects slider is a switch: it snaps to the nearer end, stores that, and its label
// says which, so a tap near the right end turns the effects on.
TEST_F(OptionControls, LetGoTheSoundSwitchSnapsToTheNearerEndAndSaysWhich) {
    struct Case {
        float fraction;
        float value;
        int stored;
    };
    struct Language {
        const char* code;
        const char* on;
        const char* off;
    };
    for (Language l : {Language{"en", "ON", "OFF"}, Language{"pl", "WŁ.", "WYŁ."}}) {
        SCOPED_TRACE(l.code);
        Load({}, l.code);
        OpenOptions();
        Frames(1);
        EXPECT_EQ(TextOf("SfxStateLabel"), game::PrefsManager::GetSoundState() == 1 ? l.on : l.off)
            << "the stored state";
        for (Case c : {Case{0.6f, 1.0f, 1}, Case{0.4f, 0.0f, 0}, Case{0.95f, 1.0f, 1}, Case{0.05f, 0.0f, 0},
                       Case{0.5f, 1.0f, 1}, Case{0.0f, 0.0f, 0}, Case{1.0f, 1.0f, 1}}) {
            SCOPED_TRACE(c.fraction);
            ASSERT_TRUE(TapAcross("SfxSlider", c.fraction));
            Frames(1);
            EXPECT_FLOAT_EQ(SfxSlider().value(), c.value);
            EXPECT_EQ(game::PrefsManager::GetSoundState(), c.stored);
            EXPECT_EQ(TextOf("SfxStateLabel"), c.stored == 1 ? l.on : l.off);
        }
        // A value set by code between the ends snaps as well.
        SfxSlider().SetValue(0.3f);
        Frames(1);
        EXPECT_FLOAT_EQ(SfxSlider().value(), 0.0f);
        EXPECT_EQ(TextOf("SfxStateLabel"), l.off);
    }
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
