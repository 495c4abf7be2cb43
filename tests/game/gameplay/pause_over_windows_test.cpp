// The pause over the mine's other windows: the back key or the app going to the background while the bank,
// the shop, the carriage or the level-end window is open opens the pause window on top of it, where its
// buttons take the taps; closing the pause (Continue or the back key again) gives back that window with
// the miner held as before, and the window's own buttons work again.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/input/hit_test.hpp"
#include "engine/ui/button.hpp"
#include "tests/game/gameplay/mine_scenario.hpp"

using engine::Time;
using scenario::MineScenario;

namespace {

enum class Trigger { BackKey, Background };
enum class Close { Continue, BackKey };

struct PauseCase {
    const char* name;
    /// The building tapped to open its window, or nullptr for the level end.
    const char* building;
    const char* window;
    /// The window's own button that closes it and frees the miner, or nullptr when it has none.
    const char* closeButton;
    Trigger trigger;
    Close close;
};

class PauseOverWindows : public MineScenario, public ::testing::WithParamInterface<PauseCase> {
  protected:
    bool Shown(const char* name) const {
        engine::GameObject* g = scene().FindIncludingInactive(name);
        return g && g->activeInHierarchy();
    }
    /// The control a finger gets on the on-screen centre of the object `name`.
    engine::PointerTarget* ControlOver(const char* name) const {
        std::optional<engine::Vector2> at = engine::ScreenCentreOf(*scene().FindIncludingInactive(name));
        return at ? engine::HitTestUi(scene(), *at).control : nullptr;
    }
};

TEST_P(PauseOverWindows, OpensOnTopAndContinueGivesBackTheWindowAsItWas) {
    const PauseCase& c = GetParam();
    LoadOptions o;
    if (!c.building)
        o.beforeStart = [](game::GameplayManager& g) { g.czasPlanszaSek = 0.3f; };
    Load(o);
    if (c.building) {
        Frames(11);  // past the buildings' guard against a double tap at the start
        ASSERT_TRUE(Press(c.building));
    }
    for (int i = 0; i < 400 && !Shown(c.window); ++i)
        Frames(1);
    ASSERT_TRUE(Shown(c.window)) << "the miner never opened " << c.window;
    Frames(10);  // the window's own opening settles
    ASSERT_FALSE(run().PlayerCanMove());

    if (c.trigger == Trigger::BackKey) {
        engine::Input::InjectBackKey();
        Frames(1);
    } else {
        scene().Broadcast([](engine::Behaviour& b) { b.OnApplicationPause(true); });
        scene().Broadcast([](engine::Behaviour& b) { b.OnApplicationPause(false); });
    }
    ASSERT_TRUE(Shown("PauseWindow"));
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(Shown(c.window)) << "the window waits under the pause";
    EXPECT_EQ(ControlOver("ContinueButton"), &Need<engine::Button>("ContinueButton"))
        << "the pause window lies on top and takes the tap";
    if (c.closeButton) {
        EXPECT_NE(ControlOver(c.closeButton), &Need<engine::Button>(c.closeButton))
            << "the window under the pause takes no tap";
    }

    if (c.close == Close::Continue) {
        ASSERT_TRUE(Press("ContinueButton"));
    } else {
        engine::Input::InjectBackKey();
        Frames(1);
    }
    EXPECT_FALSE(Shown("PauseWindow"));
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(Shown(c.window)) << "the window is back";
    EXPECT_FALSE(run().PlayerCanMove()) << "the miner stays held while the window is open";

    if (c.closeButton) {
        ASSERT_TRUE(Press(c.closeButton));
        Frames(20);
        EXPECT_FALSE(Shown(c.window));
        EXPECT_TRUE(run().PlayerCanMove()) << "the window's own button frees the miner";
    }
}

std::string CaseName(const ::testing::TestParamInfo<PauseCase>& i) {
    return std::string(i.param.name) + (i.param.trigger == Trigger::BackKey ? "_BackKey" : "_Background") +
           (i.param.close == Close::Continue ? "_Continue" : "_BackAgain");
}

PauseCase With(PauseCase c, Trigger t, Close close) {
    c.trigger = t;
    c.close = close;
    return c;
}

const PauseCase kWindows[] = {
    {"Bank", "Bank", "BankWindow", "BankWindowBackButton", {}, {}},
    {"Shop", "Shop", "ShopWindow", "ShopExitButton", {}, {}},
    {"Carriage", "Carriage", "WozWindow", "WozPriceBack", {}, {}},
    {"LevelEnd", nullptr, "LevelEndWindow", nullptr, {}, {}},
};

std::vector<PauseCase> AllCases() {
    std::vector<PauseCase> out;
    for (const PauseCase& w : kWindows)
        for (Trigger t : {Trigger::BackKey, Trigger::Background})
            for (Close close : {Close::Continue, Close::BackKey})
                out.push_back(With(w, t, close));
    return out;
}

INSTANTIATE_TEST_SUITE_P(Mine1, PauseOverWindows, ::testing::ValuesIn(AllCases()), CaseName);

// Without a window the pause frees the miner again, as before.
TEST_F(MineScenario, ContinueWithNoWindowOpenFreesTheMiner) {
    Load();
    engine::Input::InjectBackKey();
    Frames(1);
    ASSERT_FALSE(run().PlayerCanMove());
    ASSERT_TRUE(Press("ContinueButton"));
    EXPECT_TRUE(run().PlayerCanMove());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

}  // namespace
