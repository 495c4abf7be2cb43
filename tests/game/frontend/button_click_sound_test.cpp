// The click of the buttons, on SDL's dummy output: every press of a button in the mines and on the
// title scene clicks once while the sound effects are on and not at all while they are off; a tap on
// the mine itself is no button press, and a press while the last click still sounds adds none.
#include "game/frontend/button_click_sound.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_source.hpp"
#include "tests/game/gameplay/mine_scenario.hpp"

using scenario::MineScenario;

namespace {

class ButtonClicks : public MineScenario, public ::testing::WithParamInterface<const char*> {
  protected:
    static int Clicks() { return engine::AudioSource::OneShotsStarted("click"); }
    /// Presses `name` and lets the click sound out (it lasts a few frames).
    bool PressAndWait(const std::string& name) {
        bool pressed = Press(name);
        Frames(10);
        return pressed;
    }
};

TEST_P(ButtonClicks, EveryPressClicksOnceWhileTheEffectsAreOn) {
    LoadOptions o;
    o.audio = true;
    o.scene = GetParam();
    Load(o);
    ASSERT_TRUE(audio->available());
    auto* clicker = scene().FindObjectOfType<game::ButtonClickSound>();
    ASSERT_NE(clicker, nullptr) << "the mine configures its click";
    EXPECT_EQ(clicker->clip.name(), "click");
    game::PrefsManager::SetSoundState(1);
    EXPECT_EQ(Clicks(), 0);

    ASSERT_TRUE(PressAndWait("PauseButton"));
    EXPECT_EQ(Clicks(), 1);
    ASSERT_TRUE(PressAndWait("ContinueButton"));
    EXPECT_EQ(Clicks(), 2);
    TapCell(5, 16);  // the mine, not a button
    EXPECT_EQ(Clicks(), 2);

    // Two presses in a row, a frame apart (only a script is that fast): the first click sounds on, no
    // second one piles onto it.
    ASSERT_TRUE(Press("PauseButton"));
    ASSERT_TRUE(Press("ContinueButton"));
    EXPECT_EQ(Clicks(), 3);
    Frames(10);

    game::PrefsManager::SetSoundState(0);
    ASSERT_TRUE(PressAndWait("PauseButton"));
    ASSERT_TRUE(PressAndWait("ContinueButton"));
    EXPECT_EQ(Clicks(), 3) << "silent with the effects off";

    // The title scene clicks as well, and reads the setting at each press.
    ASSERT_TRUE(engine->LoadSceneNow("00_start"));
    Frames(2);
    ASSERT_NE(scene().FindObjectOfType<game::ButtonClickSound>(), nullptr);
    ASSERT_TRUE(PressAndWait("OptionsButton"));
    EXPECT_EQ(Clicks(), 3);
    game::PrefsManager::SetSoundState(1);
    ASSERT_TRUE(PressAndWait("OptionsCloseButton"));
    EXPECT_EQ(Clicks(), 4);
}

INSTANTIATE_TEST_SUITE_P(Scenes, ButtonClicks, ::testing::Values("01_mine1", "01_mine2"),
                         [](const ::testing::TestParamInfo<const char*>& i) {
                             return std::string(i.param).substr(3);
                         });

}  // namespace
