#pragma once

namespace game {

/// The start scene's music: the menu music starts here, from its beginning, on the music player that
/// lives for the whole run (track 0 at the stored volume). Until that player is part of the game, the
/// call plays nothing.
void StartMenuMusic();

/// The music's loudness follows the options slider here, on the same frame, without storing it (the
/// slider stores it). Until the music player is part of the game, the call changes nothing.
void FollowMusicVolume(float volume);

}  // namespace game
