// The tutorial window: page switching through the operations buttons bind, and closing it.
#include "game/frontend/help_window_manager.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/component_registry.hpp"
#include "engine/core/field_table.hpp"
#include "engine/core/time.hpp"
#include "tests/game/hud/hud_test_support.hpp"

namespace {
// Pages start in a muddle (two shown, one hidden) so that the window's own start has to set them.
constexpr const char* kWindow = R"([{"name": "HelpWindow", "components": [{"type": "HelpWindowManager",
      "page1": "Page1", "page2": "Page2", "page3": "Page3", "page4": "Page4", "page5": "Page5"}],
    "children": [{"name": "Page1", "active": false}, {"name": "Page2"}, {"name": "Page3"},
                 {"name": "Page4", "active": false}, {"name": "Page5", "active": false}]}])";

struct HelpWindowTest : hudtest::EngineTest {
    /// Which of pages 1..5 are shown, e.g. "10000".
    std::string Shown() {
        std::string out;
        for (int i = 1; i <= 5; ++i)
            out += engine->activeScene()->FindIncludingInactive("Page" + std::to_string(i))->activeSelf()
                       ? '1'
                       : '0';
        return out;
    }
    /// Calls an operation by name, the way a button of the scene does.
    void Press(const std::string& op) {
        engine::GameObject* window = engine->activeScene()->FindIncludingInactive("HelpWindow");
        auto* manager = window->GetComponent<game::HelpWindowManager>();
        const engine::OperationInfo* info = manager->Type()->FindOperation(op);
        ASSERT_NE(info, nullptr) << op;
        info->invoke(manager->Type()->self(manager), 0);
    }
};
}  // namespace

TEST_F(HelpWindowTest, OpensOnPageOneAndEachButtonShowsOnlyItsPage) {
    Load(kWindow);
    Frames(1);
    EXPECT_EQ(Shown(), "10000");
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"ShowPage3", "00100"}, {"ShowPage2", "01000"}, {"ShowPage5", "00001"},
        {"ShowPage4", "00010"}, {"ShowPage1", "10000"}, {"CloseAllPages", "00000"}};
    for (const auto& [op, shown] : cases) {
        Press(op);
        EXPECT_EQ(Shown(), shown) << op;
    }
}

TEST_F(HelpWindowTest, ClosingHidesPagesAndWindowAndLetsTimeRunAndTheNextMineStartsOnPageOne) {
    Load(kWindow);
    engine::Time::SetTimeScale(0.0f);  // the level controller pauses the mine while the tutorial is open
    Frames(1);
    Press("ShowPage3");
    Press("CloseHelpPage");
    EXPECT_EQ(Shown(), "00000");
    EXPECT_FALSE(engine->activeScene()->FindIncludingInactive("HelpWindow")->activeSelf());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);

    // The next mine brings a new window, open on page 1 again.
    ASSERT_TRUE(engine->LoadSceneNow("s"));
    Frames(1);
    EXPECT_EQ(Shown(), "10000");
}

TEST_F(HelpWindowTest, AWindowWithPagesMissingStillSwitchesTheOthers) {
    Load(R"([{"name": "HelpWindow", "components": [{"type": "HelpWindowManager", "page1": "Page1",
        "page2": null}], "children": [{"name": "Page1", "active": false}]}])");
    Frames(1);
    EXPECT_TRUE(engine->activeScene()->Find("Page1") != nullptr);
    Press("ShowPage2");
    EXPECT_EQ(engine->activeScene()->Find("Page1"), nullptr);
    Press("CloseHelpPage");
    EXPECT_EQ(engine->activeScene()->Find("HelpWindow"), nullptr);
}
