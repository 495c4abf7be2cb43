// The demo label on the real title and mine scenes: hidden while a person plays, shown in the device's
// language on every scene the demo goes through while the built-in player plays it, hidden again when
// the demo gives the game back.
#include <gtest/gtest.h>

#include <string>

#include "game/autoplay/attract_mode.hpp"
#include "tests/game/frontend/start_scenario.hpp"

using scenario::StartScenario;

namespace {

struct DemoCase {
    std::string language;
    std::string says;
};

class DemoLabelShown : public StartScenario, public ::testing::WithParamInterface<DemoCase> {
  protected:
    bool LabelShown() const {
        auto* text = Get<engine::Text>("DemoLabel");
        return text && Shown("DemoLabel") && text->enabled;
    }
};

TEST_P(DemoLabelShown, OnlyWhileTheDemoPlaysOnEverySceneItGoesThrough) {
    Load({}, GetParam().language);
    EXPECT_FALSE(LabelShown()) << "a person plays";
    EXPECT_EQ(TextOf("DemoLabel"), GetParam().says);

    game::AttractMode::SetDemoPlaying(true);
    Frames(1);
    EXPECT_TRUE(LabelShown()) << "the title screen during the demo";

    ASSERT_TRUE(engine->LoadSceneNow("01_mine1"));
    Frames(1);
    EXPECT_TRUE(LabelShown()) << "the mine the demo plays";
    EXPECT_EQ(TextOf("DemoLabel"), GetParam().says);

    game::AttractMode::SetDemoPlaying(false);
    Frames(1);
    EXPECT_FALSE(LabelShown()) << "the game given back";
}

INSTANTIATE_TEST_SUITE_P(Languages, DemoLabelShown,
                         ::testing::Values(DemoCase{"en", "DEMO — tap to play"},
                                           DemoCase{"pl", "DEMO — dotknij, aby grać"}),
                         [](const ::testing::TestParamInfo<DemoCase>& i) { return i.param.language; });

}  // namespace
