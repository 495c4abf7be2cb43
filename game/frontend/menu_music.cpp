#include "game/frontend/menu_music.hpp"

namespace game {

// The one place where the front end talks to the music player.

void StartMenuMusic() {
    // MusicManager::Instance().PlayMusic(0) goes here.
}

void FollowMusicVolume(float volume) {
    // MusicManager::Instance().ChangeVolume(volume) goes here.
    (void)volume;
}

}  // namespace game
