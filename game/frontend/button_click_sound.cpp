/*
 * Hooks one callback into the engine's buttons while the component is enabled and plays the clip
 * from it, subject to the sound setting and the time since the last click.
 */
#include "game/frontend/button_click_sound.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/core/field_codec.hpp"
#include "engine/core/field_table.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/ui_clock.hpp"
#include "game/state/prefs_manager.hpp"

namespace game {

void ButtonClickSound::DeclareFields(engine::FieldTable<ButtonClickSound>& t) {
    t.Field("clip", &ButtonClickSound::clip, true).Field("volume", &ButtonClickSound::volume);
}

void ButtonClickSound::OnEnable() {
    // The callback holds a bare `this`, so it must be cleared before the object goes; OnDisable
    // and OnDestroy both do so.
    engine::Button::SetClickFeedback(this, [this] { Play(); });
}

void ButtonClickSound::OnDisable() {
    engine::Button::ClearClickFeedback(this);
}

void ButtonClickSound::OnDestroy() {
    engine::Button::ClearClickFeedback(this);
}

void ButtonClickSound::Play() {
    // Read at each press: the options slider changes the setting while the title scene runs.
    if (PrefsManager::GetSoundState() != 1)
        return;
    double now = engine::UiClock::now();
    // A dropped press leaves lastClick_ alone: with a 0.2 s clip, presses at 0, 0.1 and 0.25 s
    // sound the first and third.
    if (now - lastClick_ < static_cast<double>(clip.length()))
        return;
    lastClick_ = now;
    engine::AudioSource::PlayClipAtPoint(clip, engine::Vector3{}, volume);
}

}  // namespace game
