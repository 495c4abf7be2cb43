#pragma once
#include <memory>

#include "game/state/manager.hpp"

namespace game {

/// What the game keeps for one run of the engine, registered with the run on first use: the run state
/// (Manager). A new engine starts with a new context, so two runs never see each other's counters.
class GameContext {
  public:
    /// The context of the running engine; throws engine::NoEngineError when no engine runs.
    static GameContext& Current();
    /// The context of the running engine if the game has used it during this run, else nullptr.
    static GameContext* Find();

    /// The run state, created (every value 0 or false) on first use.
    Manager& manager();
    bool hasManager() const { return manager_ != nullptr; }

  private:
    std::unique_ptr<Manager> manager_;
};

}  // namespace game
