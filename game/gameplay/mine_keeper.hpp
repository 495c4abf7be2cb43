#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/object.hpp"
#include "game/gameplay/gameplay_manager.hpp"
#include "game/state/mine_save.hpp"

namespace engine {
class GameObject;
}

namespace game {

/// Keeps the mine in progress in the store, so that a game the phone ends (a call, the battery, a closed
/// tab) comes back where the player left it. One per run of the engine (a service of the run).
///
/// The level controller calls it: when the mine wakes and starts (a fresh mine ends the saved one; a
/// continued one is built again from the random state it was first built from, then set as it was
/// saved), at the end of every frame (a save every few seconds of play while something changed, and the
/// one a pause asked for), when the app goes to the background (a save written at once), and when the
/// mine ends (time up, restart, home). The title screen asks which mine Continue would open.
class MineKeeper {
  public:
    /// Game seconds of play between two saves.
    static constexpr float kSaveInterval = 3.0f;

    /// The keeper of the running engine (made on first use).
    static MineKeeper& Current();

    /// The saved mine that Continue would open, or nullopt. A record that cannot be used (damaged, of an
    /// older format, out of range) is set aside here with a warning naming it.
    std::optional<MineSave> SavedMine();
    /// The next mine scene to start resumes the saved mine (when it still fits that scene).
    void RequestContinue() { continueRequested_ = true; }

    /// The mine wakes: a continued mine takes back the random state of its build and the miner's place;
    /// any other start ends the saved mine.
    void OnMineAwake(GameplayManager& level);
    /// The mine has started (the world is built): notes what it was built with and, when continuing,
    /// sets it as it was saved. Returns the countdown's elapsed share of its step to go on from, or
    /// nullopt for a fresh mine.
    std::optional<double> OnMineStart(GameplayManager& level);
    /// End of the level controller's frame: finishes a resume, then saves when one is due.
    void OnMineLateUpdate(GameplayManager& level);
    /// The game was paused: a save at the end of this frame.
    void RequestSave() { saveRequested_ = true; }
    /// The app goes to the background: save and write to disk now (the system may end it any moment).
    void SaveNow(GameplayManager& level);
    /// The mine ended (time up, restart, home, another mine): the saved mine is removed.
    void EndMine();

    /// Whether the mine as it stands may be saved: nothing is being counted out (bank, shop, carriage).
    bool Settled(GameplayManager& level) const;
    /// The mine as it stands now.
    MineSave Capture(GameplayManager& level) const;
    /// True after a resume was applied to the running mine.
    bool resumed() const { return resumed_; }

  private:
    void SetAside(const std::string& why);
    void Save(GameplayManager& level);
    void Apply(GameplayManager& level, const MineSave& save);
    uint64_t Signature(GameplayManager& level) const;

    bool continueRequested_ = false;
    bool saveRequested_ = false;
    bool ended_ = true;  ///< no mine is being kept (none running, or it ended)
    bool resumed_ = false;
    bool finishResume_ = false;
    float sinceSave_ = 0.0f;
    uint64_t lastSignature_ = 0;
    uint32_t serial_ = 0;

    // What the running mine was built with, noted when it started.
    std::string buildRandom_;
    std::optional<MineSave> pending_;  ///< the save being resumed, between wake and start
    std::vector<engine::Ref<engine::GameObject>> blocks_;
    std::vector<engine::Ref<engine::GameObject>> fog_;
    std::vector<engine::Ref<engine::GameObject>> builtLadders_;
    std::vector<engine::Ref<engine::GameObject>> builtMarkers_;
    std::string markerName_;
    uint64_t layout_ = 0;
    int32_t lampLevel_ = 0;                 ///< the lamp level to put back once the fog remover has started
    std::pair<bool, bool> cameraApproach_;  ///< and whether it was approaching the miner on x and y
    engine::Vector3 camera_;                ///< the camera's place to put back after its first follow
    GameplayManager::MinerPose minerPose_;  ///< the miner's animation to put back after its first step
};

}  // namespace game
