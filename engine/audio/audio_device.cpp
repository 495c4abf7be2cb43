/*
 * Keeps one process-wide mixer behind a count of opens and hands out voices that stay harmless
 * once outdated. The first Open starts SDL audio and the mixer, and the Close that brings the
 * count to zero shuts them down. Each successful Play stamps its channel with a new serial. Calls
 * that take a voice compare that serial first, so an old handle cannot touch a sound that has
 * since taken over the channel.
 */
#include "engine/audio/audio_device.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/log.hpp"

namespace engine {
namespace {

constexpr int kChannels = 32;

struct DeviceState {
    int opens = 0;
    bool open = false;
    bool warned = false;
    uint64_t nextSerial = 1;
    std::vector<uint64_t> owners = std::vector<uint64_t>(kChannels, 0);  // serial of the play on each channel
};

DeviceState& State() {
    static DeviceState s;
    return s;
}

int ToMixVolume(float v) {
    // Adding 0.5 rounds to the nearest step of SDL_mixer's 0 to 128 scale: 0.7 gives 89.6, then
    // 90.1, cut to 90.
    return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}

bool Owns(const AudioDevice::Voice& v) {
    DeviceState& s = State();
    // Serial 0 marks both an empty voice and an unowned channel, so it must be ruled out before
    // the comparison.
    return s.open && v.channel >= 0 && v.channel < kChannels && v.serial != 0 &&
           s.owners[static_cast<size_t>(v.channel)] == v.serial;
}

}  // namespace

bool AudioDevice::Open(bool dummyDriver) {
    DeviceState& s = State();
    // Failed opens count too, so each Open needs its Close. Further opens return the first result
    // without trying again until the count is back at zero.
    ++s.opens;
    if (s.opens > 1)
        return s.open;
    // SDL reads this hint when the audio subsystem starts, so it has to be set first.
    if (dummyDriver)
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    std::string failure;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        failure = SDL_GetError();
    } else {
        Mix_Init(MIX_INIT_OGG);
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            failure = Mix_GetError();
            Mix_Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }
    if (!failure.empty()) {
        if (!s.warned)
            Log::Warning("no sound: the audio device cannot be opened (" + failure + ")");
        s.warned = true;
        return false;
    }
    Mix_AllocateChannels(kChannels);
    std::fill(s.owners.begin(), s.owners.end(), 0);
    s.open = true;
    return true;
}

void AudioDevice::Close() {
    DeviceState& s = State();
    if (s.opens == 0)
        return;
    if (--s.opens > 0)
        return;
    if (!s.open)
        return;
    Mix_HaltChannel(-1);
    // Chunks must be freed before the mixer closes, and while open is still true, since clips
    // check it before freeing.
    AudioClip::ReleaseAllDecoded();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    std::fill(s.owners.begin(), s.owners.end(), 0);
    s.open = false;
}

bool AudioDevice::isOpen() {
    return State().open;
}

AudioDevice::Voice AudioDevice::Play(Mix_Chunk* chunk, bool loop, float volume) {
    DeviceState& s = State();
    if (!s.open || !chunk)
        return {};
    // SDL_mixer takes -1 as "first free channel" and, for loops, as "for ever"; 0 loops plays the
    // sound once.
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels)
        return {};
    Mix_Volume(channel, ToMixVolume(volume));
    Voice v{channel, s.nextSerial++};
    s.owners[static_cast<size_t>(channel)] = v.serial;
    return v;
}

void AudioDevice::Stop(const Voice& voice) {
    if (!Owns(voice))
        return;
    Mix_HaltChannel(voice.channel);
    State().owners[static_cast<size_t>(voice.channel)] = 0;
}

bool AudioDevice::IsPlaying(const Voice& voice) {
    // A sound that ends by itself leaves its serial in place, so ownership alone does not prove it
    // is still sounding.
    return Owns(voice) && Mix_Playing(voice.channel) != 0;
}

void AudioDevice::SetVolume(const Voice& voice, float volume) {
    if (Owns(voice))
        Mix_Volume(voice.channel, ToMixVolume(volume));
}

void AudioDevice::SetPaused(bool paused) {
    if (!State().open)
        return;
    if (paused)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

int AudioDevice::PlayingCount() {
    return State().open ? Mix_Playing(-1) : 0;
}

void AudioDevice::Format(int& frequency, int& channels, int& bytesPerFrame) {
    frequency = channels = bytesPerFrame = 0;
    if (!State().open)
        return;
    Uint16 format = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) == 0) {
        frequency = channels = 0;
        return;
    }
    // 16-bit stereo gives 2 channels * 2 bytes = 4 bytes per frame.
    bytesPerFrame = channels * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8);
}

}  // namespace engine
