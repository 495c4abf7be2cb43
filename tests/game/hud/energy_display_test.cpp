// The energy counter's refill routine on the real engine's frame loop.
#include "game/hud/energy_display.hpp"

#include <gtest/gtest.h>

#include "engine/ui/text.hpp"
#include "game/state/manager.hpp"
#include "tests/game/hud/hud_test_support.hpp"

using game::EnergyDisplay;
using game::Manager;

namespace {
// Puts the label and the energy counter on one object, starts a run and lets one frame pass. The
// tests rely on the full 100 points a new run begins with, and lower them to choose where a refill
// starts.
struct EnergyDisplayTest : hudtest::EngineTest {
    EnergyDisplay* energy = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        Load(R"([{"name": "Energy", "components": [{"type": "Text"}, {"type": "EnergyDisplay"}]}])");
        Manager::Instance().StartGame();
        Frames(1);
        energy = On<EnergyDisplay>("Energy");
        ASSERT_NE(energy, nullptr);
    }
};
}  // namespace

TEST_F(EnergyDisplayTest, RefillFrom37AddsOnePointPerFrameUpTo100) {
    Manager& m = Manager::Instance();
    // 100 - 63 = 37. The call adds the first point, giving 38, so 62 frames remain until 100.
    m.RemoveEnergy(63);
    energy->ChangeEnergyValueAndDisplay();
    EXPECT_EQ(m.PlayerEnergy(), 38) << "the first point goes inside the call";
    for (int i = 1; i <= 62; ++i) {
        // A frame of 0.05 s must add one point just like a short one; the step is tied to frames
        // and not to the time passed.
        Frames(1, 0.05f);
        ASSERT_EQ(m.PlayerEnergy(), 38 + i) << "frame " << i;
    }
    // Extra frames after the target show that the refill stops at 100 and does not overshoot.
    Frames(10);
    EXPECT_EQ(m.PlayerEnergy(), 100);
    EXPECT_EQ(On<engine::Text>("Energy")->text, "100");
}

TEST_F(EnergyDisplayTest, RefillAtOrAbove100AddsNothing) {
    Manager& m = Manager::Instance();
    // The second pass starts from 120. The refill must neither add to it nor pull it back to 100.
    for (int extra : {0, 20}) {
        SCOPED_TRACE(extra);
        m.AddEnergy(extra);
        const int before = m.PlayerEnergy();
        energy->ChangeEnergyValueAndDisplay();
        Frames(5);
        EXPECT_EQ(m.PlayerEnergy(), before);
    }
}

TEST_F(EnergyDisplayTest, ASecondRefillJoinsTheRunningOneOnePointPerStep) {
    Manager& m = Manager::Instance();
    m.RemoveEnergy(63);
    energy->ChangeEnergyValueAndDisplay();
    energy->ChangeEnergyValueAndDisplay();
    // Two separate routines would give 39 here and two points a frame afterwards. The second call
    // must start nothing while the first is running, unlike the bank's deductions, which do add
    // up.
    EXPECT_EQ(m.PlayerEnergy(), 38);
    EXPECT_TRUE(energy->IsRefilling());
    for (int i = 1; i <= 62; ++i) {
        Frames(1);
        ASSERT_EQ(m.PlayerEnergy(), 38 + i) << "frame " << i;
    }
    Frames(2);
    EXPECT_EQ(m.PlayerEnergy(), 100);
    EXPECT_FALSE(energy->IsRefilling());
    // Once it has ended, the next refill counts again.
    m.RemoveEnergy(5);
    // Fails if the running state is not cleared at the end of a refill, because this call would
    // then be ignored. From 95 the call gives 96, and four frames bring it to 100.
    energy->ChangeEnergyValueAndDisplay();
    Frames(10);
    EXPECT_EQ(m.PlayerEnergy(), 100);
}
