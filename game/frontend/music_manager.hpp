#pragma once
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/behaviour.hpp"
#include "engine/core/field_table_fwd.hpp"

namespace engine {
class AudioSource;
}

namespace game {

/// The game's one music player: made with the start scene, kept across every later scene change, and
/// looping its track on through the mines. A copy that arrives when the start scene loads again removes
/// itself and leaves the running player alone.
class MusicManager : public engine::Behaviour {
  public:
    /// The tracks by index; index 0 is the game's music. An empty slot plays nothing. Set in the scene.
    std::vector<engine::AudioClip> levelMusicChangeArray;

    /// The run's player, or nullptr before the first one was made (and after it is gone).
    static MusicManager* Instance();

    /// Becomes the run's player (or removes this copy when there already is one), then finds the audio
    /// source on its own object.
    void Awake() override;
    /// Keeps this player if the run has none, else removes this copy's whole object.
    void MakeSingelton();

    /// Plays track `trackIndex` from its beginning, looping, at the stored music volume; an empty or
    /// missing slot leaves whatever plays alone.
    void PlayMusic(int trackIndex);
    /// Sets the music's volume at once, without storing it.
    void ChangeVolume(float volume);

    /// The source that plays the music (on the player's own object), or nullptr on a removed copy.
    engine::AudioSource* audioSource() const { return audioSource_; }

    static void DeclareFields(engine::FieldTable<MusicManager>& t);

  private:
    engine::AudioSource* audioSource_ = nullptr;
    bool removed_ = false;
};

}  // namespace game
