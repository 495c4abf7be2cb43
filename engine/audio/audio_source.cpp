/*
 * Plays a clip for a scene object through a single voice, and plays one-shots that belong to no
 * object. Becoming active may start the clip, and becoming inactive or being destroyed stops it.
 * LateUpdate carries changes of the volume field to the running voice. One-shots keep no voice and
 * are counted by clip name for the current run.
 */
#include "engine/audio/audio_source.hpp"

#include <algorithm>
#include <map>
#include <string>

#include "engine/core/field_codec.hpp"
#include "engine/core/field_table.hpp"
#include "engine/core/run_context.hpp"

namespace engine {
namespace {
/// The one-shots a run has sounded, by clip name.
struct OneShotLog {
    // The transparent comparison lets find() take a string_view without building a string.
    std::map<std::string, int, std::less<>> started;
};
}  // namespace

void AudioSource::DeclareFields(FieldTable<AudioSource>& t) {
    t.Field("clip", &AudioSource::clip);
    t.Field("volume", &AudioSource::volume);
    t.Field("loop", &AudioSource::loop);
    t.Field("playOnAwake", &AudioSource::playOnAwake);
    t.ReadOnly<bool>("isPlaying", [](const AudioSource& s) { return s.isPlaying(); });
}

void AudioSource::Play() {
    // Stopping first keeps a restart from leaving the old sound running on a channel this source
    // no longer tracks.
    AudioDevice::Stop(voice_);
    voice_ = {};
    if (!clip)
        return;
    appliedVolume_ = std::clamp(volume, 0.0f, 1.0f);
    voice_ = AudioDevice::Play(clip.chunk(), loop, appliedVolume_);
    // Counts the attempt even if the mixer gave no voice.
    ++timesStarted_;
}

void AudioSource::Stop() {
    AudioDevice::Stop(voice_);
    voice_ = {};
}

bool AudioSource::isPlaying() const {
    return AudioDevice::IsPlaying(voice_);
}

void AudioSource::SetVolume(float v) {
    volume = v;
    appliedVolume_ = std::clamp(v, 0.0f, 1.0f);
    AudioDevice::SetVolume(voice_, appliedVolume_);
}

void AudioSource::PlayClipAtPoint(const AudioClip& c, Vector3 /*position*/, float v) {
    // The game is 2D with one listener at the screen: a one-shot's place does not change how it sounds.
    if (!c)
        return;
    // A nonzero serial means a channel accepted the sound.
    if (AudioDevice::Play(c.chunk(), false, v).serial != 0)
        ++RunContext::Current().Service<OneShotLog>().started[c.name()];
}

int AudioSource::OneShotsStarted(std::string_view name) {
    const auto& started = RunContext::Current().Service<OneShotLog>().started;
    auto it = started.find(name);
    return it == started.end() ? 0 : it->second;
}

void AudioSource::OnEnable() {
    if (playOnAwake)
        Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

void AudioSource::LateUpdate() {
    float v = std::clamp(volume, 0.0f, 1.0f);
    // Compares clamped values, so moving volume from 1.0 to 1.5 causes no mixer call.
    if (v != appliedVolume_ && isPlaying()) {
        appliedVolume_ = v;
        AudioDevice::SetVolume(voice_, v);
    }
}

}  // namespace engine
