// The way back from a mine to the start scene: Home from the carriage window of a finished mine 1 lands
// on the menu, where mine 2 now shows open with the stars earned in mine 1.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "game/frontend/start_menu_manager.hpp"
#include "game/frontend/start_mine_button.hpp"
#include "tests/game/gameplay/mine_scenario.hpp"

using scenario::MineScenario;

namespace {

class ReturnHome : public MineScenario {
  protected:
    // Inactive objects are searched too, because windows and their buttons start hidden and a
    // search of active objects alone would miss them.
    engine::GameObject* Object(const std::string& name) const { return scene().FindIncludingInactive(name); }
    // Asks about the whole chain of parents, so a button inside a closed window counts as hidden
    // even if its own flag is on. An object that does not exist also reads as not shown.
    bool Shown(const std::string& name) const {
        engine::GameObject* go = Object(name);
        return go && go->activeInHierarchy();
    }
    // A star is counted as earned when its image has exactly the `activeColor` of the mine's own
    // button, so the test holds no colour of its own. For mine 1 it looks at Mine1Star1 to
    // Mine1Star3, giving 0 to 3.
    int ColouredStars(int n) const {
        auto* b = Object("Mine" + std::to_string(n) + "Button")->GetComponent<game::StartMineButton>();
        int coloured = 0;
        for (int s = 1; s <= 3; ++s)
            if (Object("Mine" + std::to_string(n) + "Star" + std::to_string(s))
                    ->GetComponent<engine::Image>()
                    ->color == b->activeColor)
                ++coloured;
        return coloured;
    }
};

TEST_F(ReturnHome, HomeAfterAFinishedMineOneShowsMineTwoOpenWithItsStars) {
    Load();
    // Emptying the bank first leaves exactly one ticket's price in it, whatever sum the mine
    // starts with.
    run().RemoveBank(run().Bank());
    run().AddBank(run().TicketPrice());
    PlaceMiner(17, 16);
    Frames(1);
    TapWorld(17.5f, 17.0f);  // the carriage
    ASSERT_TRUE(Shown("WozNextMinePanel"));
    Frames(60);
    ASSERT_TRUE(Press("WozHome"));
    Frames(1);
    ASSERT_EQ(scene().name(), "00_start");

    ASSERT_TRUE(Press("StartButton"));
    auto* two = Object("Mine2Button")->GetComponent<game::StartMineButton>();
    ASSERT_NE(two, nullptr);
    EXPECT_TRUE(two->unlocked());
    EXPECT_TRUE(Object("Mine2Button")->GetComponent<engine::Button>()->interactable);
    EXPECT_EQ(Object("Mine2Button")->GetComponent<engine::Image>()->color, two->activeColor);
    EXPECT_EQ(ColouredStars(1), 3) << "a fresh mine finished at once earns three stars";
    // Mine 2 is open but not yet finished, so being unlocked must not colour its stars.
    EXPECT_EQ(ColouredStars(2), 0);

    ASSERT_TRUE(Press("Mine2Button"));
    Frames(1);
    EXPECT_EQ(scene().name(), "01_mine2");
}

TEST_F(ReturnHome, ThePauseWindowsHomeLandsOnTheMenu) {
    Load();
    gm->ShowPauseWindow();
    Frames(1);
    ASSERT_TRUE(Press("HomeButton"));
    Frames(1);
    EXPECT_EQ(scene().name(), "00_start");
    EXPECT_TRUE(Press("StartButton")) << "the menu takes taps";
}

}  // namespace
