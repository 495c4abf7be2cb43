/*
 * Checks that the static PlayerPrefs calls read and write the store of the current engine. Values
 * written through one side are read back through the other, then two engines are nested to see
 * whose store answers, and last the calls are made with no engine and must throw.
 */
#include "engine/storage/player_prefs.hpp"

#include <gtest/gtest.h>

#include "engine/runtime/engine.hpp"
#include "engine/storage/store.hpp"
#include "tests/support/temp_content.hpp"

namespace {

using engine::Engine;
using engine::PlayerPrefs;

Engine::Options InMemory(const testsupport::TempDir& content) {
    Engine::Options o;
    o.contentDir = content.path();
    o.seed = 1;
    return o;
}

TEST(PlayerPrefs, CallsGoToTheRunningEnginesStore) {
    testsupport::TempDir content;
    testsupport::WriteLayers(content);
    Engine engine(InMemory(content));
    EXPECT_EQ(PlayerPrefs::GetInt("diamonds"), 0);
    EXPECT_EQ(PlayerPrefs::GetFloat("music"), 0.0f);
    PlayerPrefs::SetInt("diamonds", 4);
    PlayerPrefs::SetFloat("music", 0.3f);
    PlayerPrefs::SetInt("help", 1);
    PlayerPrefs::DeleteKey("help");
    EXPECT_EQ(engine.store().GetInt("diamonds"), 4);
    EXPECT_EQ(PlayerPrefs::GetFloat("music"), 0.3f);
    EXPECT_EQ(PlayerPrefs::GetInt("music"), 0) << "a float key reads 0 as an int";
    EXPECT_FALSE(PlayerPrefs::HasKey("help"));
    // The reverse direction: a write made directly on the store must show through PlayerPrefs at
    // once, so a stale copy kept in between would fail here.
    engine.store().SetInt("diamonds", 9);
    EXPECT_EQ(PlayerPrefs::GetInt("diamonds"), 9);
    PlayerPrefs::DeleteAll();
    EXPECT_TRUE(engine.store().Entries().empty());
}

TEST(PlayerPrefs, ANewerEngineHidesTheOlderOnesStoreUntilItEnds) {
    testsupport::TempDir content;
    testsupport::WriteLayers(content);
    Engine outer(InMemory(content));
    PlayerPrefs::SetInt("diamonds", 4);
    {
        // Shares the content directory and seed with outer, yet must start without the diamonds
        // key. The end of the block destroys it, which brings outer's 4 back into view.
        Engine inner(InMemory(content));
        EXPECT_FALSE(PlayerPrefs::HasKey("diamonds"));
        PlayerPrefs::SetInt("level_unclocked_2", 1);
        EXPECT_EQ(inner.store().GetInt("level_unclocked_2"), 1);
    }
    EXPECT_EQ(PlayerPrefs::GetInt("diamonds"), 4);
    EXPECT_FALSE(PlayerPrefs::HasKey("level_unclocked_2"));
}

TEST(PlayerPrefs, WithoutAnEngineEveryCallIsAClearError) {
    ASSERT_FALSE(engine::RunContext::Exists());
    EXPECT_THROW(PlayerPrefs::GetInt("diamonds"), engine::NoEngineError);
    EXPECT_THROW(PlayerPrefs::SetInt("diamonds", 1), engine::NoEngineError);
    EXPECT_THROW(PlayerPrefs::Save(), engine::NoEngineError);
}

}  // namespace
