/*
 * Sets the toggle on its own object once at start, without notifying listeners, and does nothing
 * when there is none.
 */
#include "game/frontend/set_help_state.hpp"

#include "engine/core/game_object.hpp"
#include "engine/ui/toggle.hpp"
#include "game/state/prefs_manager.hpp"

namespace game {

void SetHelpState::Start() {
    _toggle_ = gameObject()->GetComponent<engine::Toggle>();
    if (_toggle_)
        _toggle_->SetIsOnWithoutNotify(PrefsManager::GetHelpDone() != 1);
}

}  // namespace game
