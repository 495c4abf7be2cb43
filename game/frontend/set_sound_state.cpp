#include "game/frontend/set_sound_state.hpp"

#include <cstdint>

#include "engine/core/field_codec.hpp"
#include "engine/core/field_table.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "game/i18n/texts.hpp"
#include "game/state/prefs_manager.hpp"

namespace game {

void SetSoundState::Start() {
    const TextTable& texts = Texts::ForDevice();
    on_ = texts.Get("options.on");
    off_ = texts.Get("options.off");
    _slider_ = gameObject()->GetComponent<engine::Slider>();
    if (_slider_)
        _slider_->SetValue(static_cast<float>(PrefsManager::GetSoundState()));
}

void SetSoundState::Update() {
    if (!_slider_)
        return;
    // A switch, not a volume: once the finger is off, the knob goes to the nearer end.
    const float lo = _slider_->minValue, hi = _slider_->maxValue;
    const float v = _slider_->value();
    if (!_slider_->held() && v != lo && v != hi)
        _slider_->SetValue(v - lo >= (hi - lo) / 2.0f ? hi : lo);
    // Truncated toward zero: anything below the maximum is off.
    PrefsManager::SetSoundState(static_cast<int32_t>(_slider_->value()));
    if (engine::Text* t = stateLabel.get())
        t->SetText(PrefsManager::GetSoundState() == 1 ? on_ : off_);
}

void SetSoundState::DeclareFields(engine::FieldTable<SetSoundState>& t) {
    t.Field("stateLabel", &SetSoundState::stateLabel, true);
}

}  // namespace game
