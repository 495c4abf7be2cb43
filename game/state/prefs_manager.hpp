#pragma once
#include <cstdint>
#include <string>

namespace game {

/// The game's saved progress and settings: the only place that names the persistent keys. Class-level
/// operations over the engine's store; every call is an in-memory lookup or update (the engine makes
/// the values durable at the end of each frame). Absent keys read as 0.
///
/// Increments saturate at INT32_MAX instead of overflowing.
class PrefsManager {
  public:
    PrefsManager() = delete;

    /// Ladder level; a stored value <= 0 (or none) is first replaced by 1.
    static int32_t GetLadderMultiplayer();
    /// Backpack level; a stored value <= 0 (or none) is first replaced by 1.
    static int32_t GetBackpackMultiplayer();
    /// Lamp level; a stored value <= 0 (or none) is first replaced by 1.
    static int32_t GetFogDestroyerSizeMultiplayer();
    /// Boots level; a stored value <= 0 (or none) is first replaced by 0.
    static int32_t GetBootsMultiplayer();
    /// Mining-pick level; a stored value <= 0 (or none) is first replaced by 0.
    static int32_t GetMiningPickMultiplayer();

    /// Each stores the raw stored level (absent as 0) plus 1.
    static void AddLadderMultiplayer();
    static void AddBackPackMultiplayer();
    static void AddBootsMultiplayer();
    static void AddFogDestroyerSizeMultiplayer();
    static void AddMiningPickMultiplayer();

    static int32_t GetDiamonds();
    static void AddDiamonds(int32_t count);
    /// Diamonds - count, or 0 when that would be 0 or less.
    static void RemoveDiamonds(int32_t count);

    /// Stores 1 under "level_unclocked_" + level.
    static void UnlockLevel(int32_t level);
    static int32_t GetLevelUnlocked(int32_t level);
    /// Keeps the best stars of a level under "level_stars_" + level: stores `stars` only when it beats
    /// the stored count.
    static void SetLevelStars(int32_t level, int32_t stars);
    static int32_t GetLevelStars(int32_t level);

    static void SetSoundState(int32_t state);
    /// 1: sound effects on; anything else: off.
    static int32_t GetSoundState();
    static void SetMusicState(float state);
    static float GetMusicState();
    /// On the first run only: music 0.3, sound 1, then marks the defaults as written.
    static void InitializeSound();

    static void SetHelpDone(int32_t flag);
    /// 1: the tutorial has been shown.
    static int32_t GetHelpDone();

    static void SetDigHintShown(int32_t flag);
    /// 1: the hint on where a block can be dug from has been shown once.
    static int32_t GetDigHintShown();

    /// The store keys of one level's unlock flag and stars.
    static std::string LevelUnlockedKey(int32_t level);
    static std::string LevelStarsKey(int32_t level);
};

}  // namespace game
