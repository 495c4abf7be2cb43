/*
 * Keeps levels, diamonds, stars and settings as single values in PlayerPrefs, with no state of its
 * own. The level getters go through ReadLevel, which may write a default back, while the level
 * adders go through Increment, which works on the raw stored number. Diamonds and stars follow
 * their own rules for what may be stored, and the remaining calls pass values straight through.
 */
#include "game/state/prefs_manager.hpp"

#include <string_view>

#include "engine/storage/player_prefs.hpp"
#include "game/state/saturating.hpp"

namespace game {
namespace {
using engine::PlayerPrefs;

// Values are found again by these exact strings; with a changed key, a player's stored value would
// read as absent, that is 0.
constexpr std::string_view kLadder = "ladder_count_multiplayer";
constexpr std::string_view kBackpack = "backpack_count_multiplayer";
constexpr std::string_view kBoots = "player_speed_multiplayer";
constexpr std::string_view kLamp = "fog_destroyer_multiplayer_size";
constexpr std::string_view kPick = "mining_pick_multiplayer";
constexpr std::string_view kDiamonds = "diamonds";
constexpr std::string_view kSound = "sound";
constexpr std::string_view kMusic = "music";
constexpr std::string_view kInitializeSound = "initialize_sound";
constexpr std::string_view kHelp = "help";
constexpr std::string_view kDigHint = "hint_dig_refused";

/// Levels are normalised when read: a stored value of 0 or less is replaced by the default first.
int32_t ReadLevel(std::string_view key, int32_t fallback) {
    // A getter can therefore write: an absent ladder level reads as 0 and is stored as 1, while a
    // level of 4 is left alone.
    if (PlayerPrefs::GetInt(key) <= 0)
        PlayerPrefs::SetInt(key, fallback);
    return PlayerPrefs::GetInt(key);
}

// Applies no default: an absent ladder level becomes 1, but if its getter ran first and stored 1,
// it becomes 2.
void Increment(std::string_view key) {
    PlayerPrefs::SetInt(key, Saturating::Add(PlayerPrefs::GetInt(key), 1));
}
}  // namespace

int32_t PrefsManager::GetLadderMultiplayer() {
    return ReadLevel(kLadder, 1);
}
int32_t PrefsManager::GetBackpackMultiplayer() {
    return ReadLevel(kBackpack, 1);
}
int32_t PrefsManager::GetFogDestroyerSizeMultiplayer() {
    return ReadLevel(kLamp, 1);
}
int32_t PrefsManager::GetBootsMultiplayer() {
    return ReadLevel(kBoots, 0);
}
int32_t PrefsManager::GetMiningPickMultiplayer() {
    return ReadLevel(kPick, 0);
}

void PrefsManager::AddLadderMultiplayer() {
    Increment(kLadder);
}
void PrefsManager::AddBackPackMultiplayer() {
    Increment(kBackpack);
}
void PrefsManager::AddBootsMultiplayer() {
    Increment(kBoots);
}
void PrefsManager::AddFogDestroyerSizeMultiplayer() {
    Increment(kLamp);
}
void PrefsManager::AddMiningPickMultiplayer() {
    Increment(kPick);
}

int32_t PrefsManager::GetDiamonds() {
    return PlayerPrefs::GetInt(kDiamonds);
}

void PrefsManager::AddDiamonds(int32_t count) {
    PlayerPrefs::SetInt(kDiamonds, Saturating::Add(PlayerPrefs::GetInt(kDiamonds), count));
}

void PrefsManager::RemoveDiamonds(int32_t count) {
    // With 5 diamonds and a count of 8 this gives -3, stored as 0. The caller is not told of the
    // shortfall, so it has to check the balance beforehand.
    int32_t left = Saturating::Sub(PlayerPrefs::GetInt(kDiamonds), count);
    PlayerPrefs::SetInt(kDiamonds, left <= 0 ? 0 : left);
}

std::string PrefsManager::LevelUnlockedKey(int32_t level) {
    // Level 3 gives "level_unclocked_3"; the spelling must stay, or unlocks already stored are no
    // longer found.
    return "level_unclocked_" + std::to_string(level);
}
std::string PrefsManager::LevelStarsKey(int32_t level) {
    return "level_stars_" + std::to_string(level);
}

void PrefsManager::UnlockLevel(int32_t level) {
    PlayerPrefs::SetInt(LevelUnlockedKey(level), 1);
}
int32_t PrefsManager::GetLevelUnlocked(int32_t level) {
    return PlayerPrefs::GetInt(LevelUnlockedKey(level));
}
void PrefsManager::SetLevelStars(int32_t level, int32_t stars) {
    // Stars are a record: a poorer replay must not take away what the player once earned.
    const std::string key = LevelStarsKey(level);
    // With 2 stars stored, 1 or 2 change nothing and 3 replaces them. A first result of 0 stores
    // nothing, as an absent count reads as 0 too.
    if (stars > PlayerPrefs::GetInt(key))
        PlayerPrefs::SetInt(key, stars);
}
int32_t PrefsManager::GetLevelStars(int32_t level) {
    return PlayerPrefs::GetInt(LevelStarsKey(level));
}

void PrefsManager::SetSoundState(int32_t state) {
    PlayerPrefs::SetInt(kSound, state);
}
int32_t PrefsManager::GetSoundState() {
    return PlayerPrefs::GetInt(kSound);
}
void PrefsManager::SetMusicState(float state) {
    PlayerPrefs::SetFloat(kMusic, state);
}
float PrefsManager::GetMusicState() {
    return PlayerPrefs::GetFloat(kMusic);
}

void PrefsManager::InitializeSound() {
    // The flag decides, not the values, so a player who turned the music down to 0 keeps that.
    if (PlayerPrefs::GetInt(kInitializeSound) == 1)
        return;
    SetMusicState(0.3f);
    SetSoundState(1);
    PlayerPrefs::SetInt(kInitializeSound, 1);
}

void PrefsManager::SetHelpDone(int32_t flag) {
    PlayerPrefs::SetInt(kHelp, flag);
}
int32_t PrefsManager::GetHelpDone() {
    return PlayerPrefs::GetInt(kHelp);
}

void PrefsManager::SetDigHintShown(int32_t flag) {
    PlayerPrefs::SetInt(kDigHint, flag);
}
int32_t PrefsManager::GetDigHintShown() {
    return PlayerPrefs::GetInt(kDigHint);
}

}  // namespace game
