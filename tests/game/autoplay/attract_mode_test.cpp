// The title screen's attract mode, as the hand-played frame asks for it: kept as its object comes and
// goes, it is always the one a scene-wide lookup finds, on the real title and mine scenes.
#include <gtest/gtest.h>

#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "game/autoplay/attract_mode.hpp"
#include "tests/game/frontend/start_scenario.hpp"

using scenario::StartScenario;

TEST_F(StartScenario, TheActiveAttractModeIsTheOneALookupFinds) {
    Load();
    game::AttractMode* title = scene().FindObjectOfType<game::AttractMode>();
    ASSERT_NE(title, nullptr) << "the title screen has an attract mode";
    EXPECT_EQ(game::AttractMode::ActiveIn(scene()), title);

    // Its object hidden and shown again, and its parent hidden: the lookup and the kept one agree.
    engine::GameObject* holder = title->gameObject();
    holder->SetActive(false);
    EXPECT_EQ(scene().FindObjectOfType<game::AttractMode>(), nullptr);
    EXPECT_EQ(game::AttractMode::ActiveIn(scene()), nullptr);
    holder->SetActive(true);
    EXPECT_EQ(game::AttractMode::ActiveIn(scene()), title);
    if (engine::GameObject* parent = holder->transform().parent()) {
        parent->SetActive(false);
        EXPECT_EQ(game::AttractMode::ActiveIn(scene()), scene().FindObjectOfType<game::AttractMode>());
        parent->SetActive(true);
    }

    // A mine has none; the title loaded again has its own new one.
    ASSERT_TRUE(engine->LoadSceneNow("01_mine1"));
    Frames(1);
    EXPECT_EQ(game::AttractMode::ActiveIn(scene()), nullptr);
    ASSERT_TRUE(engine->LoadSceneNow("00_start"));
    Frames(1);
    game::AttractMode* again = scene().FindObjectOfType<game::AttractMode>();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(game::AttractMode::ActiveIn(scene()), again);
}
