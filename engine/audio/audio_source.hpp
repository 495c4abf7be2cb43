#pragma once
#include <string_view>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_device.hpp"
#include "engine/core/behaviour.hpp"
#include "engine/core/field_table_fwd.hpp"
#include "engine/core/vector.hpp"

namespace engine {

/// Plays one clip on its object: sound effects, and the music (a looping source). Sound keeps playing
/// at time scale 0; it stops when the object is hidden or destroyed. Silent when the mixer is not open.
class AudioSource : public Behaviour {
  public:
    AudioClip clip;
    /// 0 (silent) to 1; a change reaches a playing sound by the end of the frame.
    float volume = 1.0f;
    bool loop = false;
    /// Starts playing each time the object becomes active.
    bool playOnAwake = false;

    /// Plays `clip` from its beginning (restarting it when it is already playing).
    void Play();
    void Stop();
    /// The clip is sounding now: started and neither finished nor stopped.
    bool isPlaying() const;
    /// Sets `volume` and applies it to the playing sound at once.
    void SetVolume(float v);
    /// How many times this source started its clip from the beginning (each Play of a clip, a restart
    /// too); a sound that simply plays on does not count again.
    int timesStarted() const { return timesStarted_; }

    /// Plays `clip` once at `volume`, on no object (a finished one-shot frees its channel by itself).
    static void PlayClipAtPoint(const AudioClip& clip, Vector3 position, float volume = 1.0f);
    /// How many one-shots of the clip named `name` this run has handed to the mixer (what the game
    /// sounded, for checks); one-shots that found the mixer closed or every channel busy do not count.
    static int OneShotsStarted(std::string_view name);

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnDestroy() override;

    static void DeclareFields(FieldTable<AudioSource>& t);

  private:
    AudioDevice::Voice voice_;
    float appliedVolume_ = -1.0f;
    int timesStarted_ = 0;
};

}  // namespace engine
