/*
 * Checks that the Manager belongs to the engine that is alive: it comes into being on first use,
 * is the same object GameContext hands out, and goes when its engine goes. The two engines live
 * one after the other, so that the second can show what the first left behind.
 */
#include "game/state/game_context.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "engine/runtime/engine.hpp"
#include "game/state/manager.hpp"
#include "tests/support/temp_content.hpp"

namespace {

std::unique_ptr<engine::Engine> MakeEngine(const testsupport::TempDir& content) {
    engine::Engine::Options o;
    o.contentDir = content.path();
    o.seed = 1;
    return std::make_unique<engine::Engine>(o);
}

TEST(GameContext, EachRunHasItsOwnManager) {
    testsupport::TempDir content;
    testsupport::WriteLayers(content);
    auto first = MakeEngine(content);
    EXPECT_FALSE(game::Manager::HasInstance());
    game::Manager::Instance().AddBank(500);
    game::Manager::Instance().SetPlayerCanMove(true);
    EXPECT_EQ(&game::Manager::Instance(), &game::GameContext::Current().manager());
    first.reset();
    EXPECT_FALSE(game::Manager::HasInstance()) << "no run, no run state";
    EXPECT_THROW(game::Manager::Instance(), engine::NoEngineError);

    auto second = MakeEngine(content);
    EXPECT_FALSE(game::Manager::HasInstance()) << "a new run starts without the last run's Manager";
    // A Manager carried over from the first run would still hold 500 here.
    EXPECT_EQ(game::Manager::Instance().Bank(), 0);
    EXPECT_FALSE(game::Manager::Instance().PlayerCanMove());
}

}  // namespace
