// The persistent keys, their defaults and normalisation, on the real SQLite store; reopening the store
// shows what lasts.
#include "game/state/prefs_manager.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "engine/runtime/engine.hpp"
#include "engine/storage/player_prefs.hpp"
#include "engine/storage/store.hpp"
#include "tests/support/temp_content.hpp"

using engine::PlayerPrefs;
using game::PrefsManager;

namespace {

// Fixture for PrefsManager, whose static calls take no store and so depend on the engine held here
// being alive. Members are destroyed in reverse order, so the engine goes first, while both
// directories still exist.
struct Progress : ::testing::Test {
    testsupport::TempDir content, data;
    std::unique_ptr<engine::Engine> engine;
    void SetUp() override { Reopen(); }
    /// Closes the store (flushing it to disk) and opens it again from the file.
    void Reopen() {
        // The old engine has to go before the new one is built. Assignment alone would destroy it
        // only after the new one had already opened the same file.
        engine.reset();
        engine::Engine::Options o;
        o.contentDir = content.path();
        o.dataDir = data.path();
        engine = std::make_unique<engine::Engine>(o);
        // Without a store on disk, reopening would prove nothing about what lasts.
        ASSERT_TRUE(engine->store().persistent());
    }
    // Lists the keys in the order the store gives them; the tests compare against lists in
    // alphabetical order.
    std::vector<std::string> Keys() const {
        std::vector<std::string> keys;
        for (const auto& e : engine->store().Entries())
            keys.push_back(e.key);
        return keys;
    }
};

TEST_F(Progress, ANewInstallReadsZeroUntilTheSoundDefaultsAreWritten) {
    EXPECT_EQ(PrefsManager::GetLevelUnlocked(2), 0);
    EXPECT_EQ(PrefsManager::GetLevelStars(1), 0);
    EXPECT_EQ(PrefsManager::GetDiamonds(), 0);
    EXPECT_EQ(PrefsManager::GetMusicState(), 0.0f);
    EXPECT_EQ(PrefsManager::GetSoundState(), 0);
    EXPECT_EQ(PrefsManager::GetHelpDone(), 0);
    EXPECT_TRUE(Keys().empty()) << "reads write nothing";
    PrefsManager::InitializeSound();
    // Reopening makes the checks below read the defaults from the file.
    Reopen();
    EXPECT_FLOAT_EQ(PrefsManager::GetMusicState(), 0.3f);
    EXPECT_EQ(PrefsManager::GetSoundState(), 1);
    // This key marks the defaults as written, which is how a later InitializeSound knows to leave
    // the settings alone.
    EXPECT_EQ(PlayerPrefs::GetInt("initialize_sound"), 1);
}

TEST_F(Progress, InitializeSoundLeavesThePlayersSettings) {
    PrefsManager::InitializeSound();
    PrefsManager::SetMusicState(0.8f);
    PrefsManager::SetSoundState(0);
    Reopen();
    // The second call comes after a restart, as on the next launch. The stored sound state 0 must
    // survive it too, although 0 is also what an absent key reads as.
    PrefsManager::InitializeSound();
    EXPECT_FLOAT_EQ(PrefsManager::GetMusicState(), 0.8f);
    EXPECT_EQ(PrefsManager::GetSoundState(), 0);
}

TEST_F(Progress, LevelsAreNormalisedWhenRead) {
    // One upgrade level: its key, its reader, its increment, and the value that the reader gives
    // for anything at or below zero.
    struct Level {
        const char* key;
        std::function<int32_t()> get;
        std::function<void()> add;
        int32_t fallback;
    } levels[] = {
        {"ladder_count_multiplayer", PrefsManager::GetLadderMultiplayer, PrefsManager::AddLadderMultiplayer,
         1},
        {"backpack_count_multiplayer", PrefsManager::GetBackpackMultiplayer,
         PrefsManager::AddBackPackMultiplayer, 1},
        {"fog_destroyer_multiplayer_size", PrefsManager::GetFogDestroyerSizeMultiplayer,
         PrefsManager::AddFogDestroyerSizeMultiplayer, 1},
        {"player_speed_multiplayer", PrefsManager::GetBootsMultiplayer, PrefsManager::AddBootsMultiplayer, 0},
        {"mining_pick_multiplayer", PrefsManager::GetMiningPickMultiplayer,
         PrefsManager::AddMiningPickMultiplayer, 0},
    };
    // Tells an absent key apart from a stored 0; value stays 0 for the absent one, so the sum
    // further down works for both.
    struct Stored {
        bool present;
        int32_t value;
    } stored[] = {{false, 0}, {true, -3}, {true, 0}, {true, 1}, {true, 5}};
    for (const Level& l : levels)
        for (const Stored& s : stored) {
            PlayerPrefs::DeleteKey(l.key);
            if (s.present)
                PlayerPrefs::SetInt(l.key, s.value);
            // Only a positive stored value survives. With fallback 1, a stored -3 reads as 1 and a
            // stored 5 as 5; with fallback 0, the -3 reads as 0.
            int32_t want = s.present && s.value > 0 ? s.value : l.fallback;
            EXPECT_EQ(l.get(), want) << l.key << " stored " << s.value;
            // Read past PrefsManager, to see that the getter wrote its result back.
            EXPECT_EQ(PlayerPrefs::GetInt(l.key), want) << l.key << ": the normalised value is stored";
            // Increments work on the raw value: from an absent key they give 1.
            PlayerPrefs::DeleteKey(l.key);
            // The getter has just overwritten the key, so the raw value is put back before the
            // increment is tried.
            if (s.present)
                PlayerPrefs::SetInt(l.key, s.value);
            l.add();
            // A stored -3 becomes -2 and not the fallback plus one; an absent key counts as 0 and
            // becomes 1.
            EXPECT_EQ(PlayerPrefs::GetInt(l.key), s.value + 1) << l.key << " stored " << s.value;
        }
    PlayerPrefs::SetInt("ladder_count_multiplayer", INT32_MAX);
    PrefsManager::AddLadderMultiplayer();
    EXPECT_EQ(PrefsManager::GetLadderMultiplayer(), INT32_MAX)
        << "saturates, never wraps to a negative level";
}

TEST_F(Progress, DiamondsNeverGoBelowZero) {
    // Removing a negative amount adds: 0 less -5 gives 5. 5 less INT32_MIN would be 2,147,483,653,
    // past the 32-bit range, so it stops at INT32_MAX.
    struct Case {
        int32_t stored, remove, want;
    } cases[] = {{7, 10, 0}, {7, 7, 0}, {7, 3, 4}, {0, -5, 5}, {5, INT32_MIN, INT32_MAX}};
    for (const Case& c : cases) {
        PlayerPrefs::SetInt("diamonds", c.stored);
        PrefsManager::RemoveDiamonds(c.remove);
        EXPECT_EQ(PrefsManager::GetDiamonds(), c.want) << c.stored << " - " << c.remove;
    }
    // One below the limit, so adding 5 would overflow if the sum were not capped.
    PlayerPrefs::SetInt("diamonds", INT32_MAX - 1);
    PrefsManager::AddDiamonds(5);
    EXPECT_EQ(PrefsManager::GetDiamonds(), INT32_MAX);
    // INT32_MAX + INT32_MIN is exactly -1, which fits and is stored as it is.
    PrefsManager::AddDiamonds(INT32_MIN);
    EXPECT_EQ(PrefsManager::GetDiamonds(), -1) << "adding is not clamped at zero";
}

TEST_F(Progress, LevelKeysAreThePrefixAndTheNumber) {
    PrefsManager::UnlockLevel(4);
    EXPECT_EQ(Keys(), std::vector<std::string>{"level_unclocked_4"}) << "and nothing else";
    EXPECT_EQ(PlayerPrefs::GetInt("level_unclocked_4"), 1);
    EXPECT_EQ(PrefsManager::GetLevelUnlocked(4), 1);
    EXPECT_EQ(PrefsManager::GetLevelUnlocked(3), 0);
    PrefsManager::SetLevelStars(12, 2);
    PrefsManager::SetLevelStars(12, 1);  // fewer stars keep the record
    EXPECT_EQ(PlayerPrefs::GetInt("level_stars_12"), 2);
    PrefsManager::SetLevelStars(12, 3);  // more raise it
    EXPECT_EQ(PlayerPrefs::GetInt("level_stars_12"), 3);
    EXPECT_EQ(PrefsManager::GetLevelStars(12), 3);
    EXPECT_EQ(PrefsManager::GetLevelStars(1), 0);
}

TEST_F(Progress, EverythingWrittenLastsAcrossARestart) {
    PrefsManager::UnlockLevel(2);
    PrefsManager::SetLevelStars(1, 3);
    PrefsManager::AddDiamonds(12);
    PrefsManager::AddLadderMultiplayer();
    PrefsManager::AddBootsMultiplayer();
    PrefsManager::SetSoundState(0);
    PrefsManager::SetMusicState(0.55f);
    PrefsManager::SetHelpDone(1);
    // From here on the values come from the file, not from the engine that wrote them.
    Reopen();
    EXPECT_EQ(PrefsManager::GetLevelUnlocked(2), 1);
    EXPECT_EQ(PrefsManager::GetLevelStars(1), 3);
    EXPECT_EQ(PrefsManager::GetDiamonds(), 12);
    EXPECT_EQ(PrefsManager::GetLadderMultiplayer(), 1);
    EXPECT_EQ(PrefsManager::GetBootsMultiplayer(), 1);
    EXPECT_EQ(PrefsManager::GetSoundState(), 0);
    EXPECT_FLOAT_EQ(PrefsManager::GetMusicState(), 0.55f);
    EXPECT_EQ(PrefsManager::GetHelpDone(), 1);
    // The list is exact, so a stray key would fail it. initialize_sound is absent because
    // InitializeSound is not called here.
    EXPECT_EQ(Keys(),
              (std::vector<std::string>{"diamonds", "help", "ladder_count_multiplayer", "level_stars_1",
                                        "level_unclocked_2", "music", "player_speed_multiplayer", "sound"}));
}

}  // namespace
