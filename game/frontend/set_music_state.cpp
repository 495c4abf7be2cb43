#include "game/frontend/set_music_state.hpp"

#include "engine/core/game_object.hpp"
#include "engine/ui/slider.hpp"
#include "game/frontend/music_manager.hpp"
#include "game/state/prefs_manager.hpp"

namespace game {

void SetMusicState::Start() {
    _slider_ = gameObject()->GetComponent<engine::Slider>();
    if (_slider_)
        _slider_->SetValue(PrefsManager::GetMusicState());
}

void SetMusicState::Update() {
    if (!_slider_)
        return;
    float volume = _slider_->value();
    PrefsManager::SetMusicState(volume);
    // The music follows on the same frame; the slider has stored the value.
    if (MusicManager* music = MusicManager::Instance())
        music->ChangeVolume(volume);
}

}  // namespace game
