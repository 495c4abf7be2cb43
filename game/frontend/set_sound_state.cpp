#include "game/frontend/set_sound_state.hpp"

#include <cstdint>

#include "engine/core/game_object.hpp"
#include "engine/ui/slider.hpp"
#include "game/state/prefs_manager.hpp"

namespace game {

void SetSoundState::Start() {
    _slider_ = gameObject()->GetComponent<engine::Slider>();
    if (_slider_)
        _slider_->SetValue(static_cast<float>(PrefsManager::GetSoundState()));
}

void SetSoundState::Update() {
    if (!_slider_)
        return;
    // Truncated toward zero: anything below the maximum is off.
    PrefsManager::SetSoundState(static_cast<int32_t>(_slider_->value()));
}

}  // namespace game
