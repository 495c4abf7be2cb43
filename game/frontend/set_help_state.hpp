#pragma once
#include "engine/core/behaviour.hpp"

namespace engine {
class Toggle;
}

namespace game {

/// The tutorial switch: shows on when the tutorial will open at the next mine start (stored flag not
/// 1), off otherwise. Showing that state is not a change; only the player's flips reach the flag, through
/// the toggle's own binding to StartMenuManager.ChangeHelpDone.
class SetHelpState : public engine::Behaviour {
  public:
    void Start() override;

  private:
    engine::Toggle* _toggle_ = nullptr;
};

}  // namespace game
