/*
 * Checks that state reached through static calls, such as time, random numbers, input, screen size
 * and preferences, belongs to the current engine. Tests build and destroy engines in chosen
 * orders, then read the static accessors to see which engine answers, so the order of construction
 * and reset matters. With no engine alive, the same kind of call is expected to throw
 * NoEngineError.
 */
#include "engine/runtime/engine.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/content_error.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/render/screen.hpp"
#include "engine/storage/player_prefs.hpp"
#include "tests/support/temp_content.hpp"

namespace {

using engine::Engine;

// Googletest builds a new fixture for each test, and SetUp writes the layers before the body can
// call Make. Engines held as locals in a body are destroyed before content, so the directory
// outlives them.
struct EngineRuns : ::testing::Test {
    testsupport::TempDir content;
    void SetUp() override { testsupport::WriteLayers(content); }
    std::unique_ptr<Engine> Make(uint64_t seed) {
        Engine::Options o;
        o.contentDir = content.path();
        o.seed = seed;
        return std::make_unique<Engine>(o);
    }
};

TEST_F(EngineRuns, TheNextEngineSeesNoneOfThePreviousOnesState) {
    auto first = Make(5);
    float firstDraw = engine::Random::value();
    engine::Time::SetTimeScale(0.0f);
    first->Frame(0.5f);
    engine::Input::InjectTap({10, 20});
    engine::Input::InjectBackKey();
    engine::Screen::SetSize(2400, 1080);
    engine::PlayerPrefs::SetInt("diamonds", 7);
    // The first run must end before the second Make, so that the checks below compare two runs in
    // sequence.
    first.reset();

    auto second = Make(5);
    EXPECT_EQ(engine::Random::value(), firstDraw) << "the same seed starts the same sequence again";
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(engine::Time::frameCount(), 0);
    EXPECT_TRUE(engine::Input::TakeEvents().empty()) << "taps queued in the first run are gone";
    EXPECT_EQ(engine::Screen::width(), 1280);
    EXPECT_EQ(engine::Screen::height(), 720);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("diamonds")) << "an in-memory store ends with its run";
}

TEST_F(EngineRuns, AnEngineThatEndsUnderANewerOneLeavesTheNewerOneCurrent) {
    auto older = Make(1);
    auto newer = Make(2);
    engine::Screen::SetSize(800, 600);
    // Ends the engines out of nesting order. Going back to whatever was current before the older
    // one would drop the newer, whose width of 800 must survive too.
    older.reset();
    EXPECT_EQ(&engine::RunContext::Current(), newer.get());
    EXPECT_EQ(engine::Screen::width(), 800);
    newer.reset();
    EXPECT_FALSE(engine::RunContext::Exists());
}

TEST_F(EngineRuns, AnEngineThatCannotStartLeavesTheRunningOneCurrent) {
    testsupport::TempDir broken;
    broken.Write("layers.json", R"({"layers": 5})");
    Engine::Options o;
    o.contentDir = broken.path();
    // Alone, and while another engine runs: the refused one never becomes current, so nothing is left
    // pointing at it once its constructor has thrown.
    EXPECT_THROW(Engine{o}, engine::ContentError);
    EXPECT_FALSE(engine::RunContext::Exists());
    auto running = Make(3);
    EXPECT_THROW(Engine{o}, engine::ContentError);
    EXPECT_EQ(&engine::RunContext::Current(), running.get());
    running.reset();
    EXPECT_FALSE(engine::RunContext::Exists());
}

TEST(NoEngine, RunStateIsAClearErrorInsteadOfAFallback) {
    // Stops here if an engine is still alive, since the calls below would then reach it instead of
    // throwing.
    ASSERT_FALSE(engine::RunContext::Exists());
    EXPECT_THROW(engine::Time::deltaTime(), engine::NoEngineError);
    EXPECT_THROW(engine::Random::value(), engine::NoEngineError);
    EXPECT_THROW(engine::Input::InjectTap({1, 1}), engine::NoEngineError);
    EXPECT_THROW(engine::Screen::width(), engine::NoEngineError);
    EXPECT_THROW(engine::SceneManager::LoadScene("01_mine1"), engine::NoEngineError);
    try {
        engine::RunContext::Current();
        FAIL() << "no error";
    } catch (const engine::NoEngineError& e) {
        EXPECT_NE(std::string(e.what()).find("no engine is running"), std::string::npos) << e.what();
    }
}

}  // namespace
