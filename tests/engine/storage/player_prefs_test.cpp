#include "engine/storage/player_prefs.hpp"

#include <gtest/gtest.h>

#include "engine/storage/store.hpp"

namespace {

using engine::PlayerPrefs;
using engine::Store;

/// Leaves the facade unbound and its private store empty, whatever the test did.
class PlayerPrefsTest : public testing::Test {
  protected:
    void SetUp() override {
        saved_ = PlayerPrefs::Bound();
        PlayerPrefs::Bind(nullptr);
        PlayerPrefs::DeleteAll();
    }
    void TearDown() override {
        PlayerPrefs::Bind(nullptr);
        PlayerPrefs::DeleteAll();
        PlayerPrefs::Bind(saved_);
    }
    Store* saved_ = nullptr;
};

TEST_F(PlayerPrefsTest, UnboundCallsKeepValuesInAPrivateStore) {
    EXPECT_EQ(PlayerPrefs::Bound(), nullptr);
    EXPECT_EQ(PlayerPrefs::GetInt("diamonds"), 0);
    EXPECT_EQ(PlayerPrefs::GetFloat("music"), 0.0f);
    PlayerPrefs::SetInt("diamonds", 4);
    PlayerPrefs::SetFloat("music", 0.3f);
    PlayerPrefs::SetInt("help", 1);
    PlayerPrefs::DeleteKey("help");
    EXPECT_EQ(PlayerPrefs::GetInt("diamonds"), 4);
    EXPECT_EQ(PlayerPrefs::GetFloat("music"), 0.3f);
    EXPECT_EQ(PlayerPrefs::GetInt("music"), 0);
    EXPECT_FALSE(PlayerPrefs::HasKey("help"));
}

TEST_F(PlayerPrefsTest, BoundStoreTakesEveryCallUntilUnbound) {
    PlayerPrefs::SetInt("diamonds", 4);  // lands in the private store
    auto store = Store::InMemory();
    PlayerPrefs::Bind(store.get());
    EXPECT_EQ(PlayerPrefs::Bound(), store.get());
    EXPECT_FALSE(PlayerPrefs::HasKey("diamonds"));

    PlayerPrefs::SetInt("level_unclocked_2", 1);
    PlayerPrefs::SetFloat("music", 0.8f);
    EXPECT_EQ(store->GetInt("level_unclocked_2"), 1);
    EXPECT_EQ(store->GetFloat("music"), 0.8f);
    store->SetInt("diamonds", 9);
    EXPECT_EQ(PlayerPrefs::GetInt("diamonds"), 9);
    PlayerPrefs::DeleteAll();
    EXPECT_TRUE(store->Entries().empty());

    PlayerPrefs::Bind(nullptr);
    EXPECT_EQ(PlayerPrefs::GetInt("diamonds"), 4);
    EXPECT_FALSE(PlayerPrefs::HasKey("level_unclocked_2"));
}

}  // namespace
