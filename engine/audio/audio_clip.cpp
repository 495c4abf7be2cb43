/*
 * Finds sound files by name and decodes them into mixer chunks that clips of the same file share.
 * Loading resolves the name to a path, reuses the registry's entry for that path if a clip still
 * holds it, and decodes at once when the mixer is open. Otherwise decoding waits until the chunk
 * is asked for. Closing the mixer drops the decoded chunks but keeps the clips, which then decode
 * again after a later open.
 */
#include "engine/audio/audio_clip.hpp"

#include <SDL_mixer.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/audio/audio_device.hpp"
#include "engine/core/content_library.hpp"
#include "engine/core/log.hpp"
#include "engine/core/run_context.hpp"

namespace engine {

struct AudioClip::Data {
    std::string name;
    std::string path;
    Mix_Chunk* chunk = nullptr;
    bool failed = false;  // decoding failed once; do not retry every play

    ~Data() {
        // A chunk still held here belongs to the open mixer. ReleaseAllDecoded has already freed
        // it and cleared the pointer when the mixer closed.
        if (chunk && AudioDevice::isOpen())
            Mix_FreeChunk(chunk);
    }
    bool Decode(std::string& error) {
        // With the mixer closed this returns false but leaves failed and error untouched, so
        // callers can tell "not yet" from "cannot". Mix_LoadWAV converts to the output format, so
        // it needs an open device.
        if (chunk || !AudioDevice::isOpen())
            return chunk != nullptr;
        chunk = Mix_LoadWAV(path.c_str());
        if (!chunk) {
            error = Mix_GetError();
            failed = true;
        }
        return chunk != nullptr;
    }
};

namespace {
// Every clip in use, by file, so that scenes and templates naming the same sound share one decode.
std::map<std::string, std::weak_ptr<AudioClip::Data>>& Registry() {
    // Weak pointers let a sound go with its last clip; the map itself keeps none alive.
    static std::map<std::string, std::weak_ptr<AudioClip::Data>> r;
    return r;
}
}  // namespace

AudioClip AudioClip::Load(const ContentLibrary& content, std::string_view name) {
    if (name.empty())
        throw ContentError("an audio clip needs a name");
    std::string path;
    // The order decides: when both files exist, the .wav wins.
    for (const char* ext : {".wav", ".ogg"}) {
        std::string candidate = content.Resolve("sounds/" + std::string(name) + ext);
        if (std::filesystem::is_regular_file(candidate)) {
            path = candidate;
            break;
        }
    }
    if (path.empty())
        throw ContentError("no sound '" + std::string(name) + "': neither " +
                           content.Resolve("sounds/" + std::string(name) + ".wav") + " nor .ogg exists");
    AudioClip clip;
    auto& registry = Registry();
    // An entry may outlive its clips, in which case lock() gives null and a fresh Data replaces it
    // below.
    if (auto it = registry.find(path); it != registry.end())
        clip.data_ = it->second.lock();
    if (!clip.data_) {
        std::erase_if(registry, [](const auto& e) { return e.second.expired(); });
        clip.data_ = std::make_shared<Data>();
        clip.data_->name = std::string(name);
        clip.data_->path = path;
        registry[path] = clip.data_;
    }
    std::string error;
    if (AudioDevice::isOpen() && !clip.data_->Decode(error))
        throw ContentError(path + ": not a playable WAV or OGG file (" + error + ")");
    return clip;
}

const std::string& AudioClip::name() const {
    static const std::string empty;
    return data_ ? data_->name : empty;
}

const std::string& AudioClip::path() const {
    static const std::string empty;
    return data_ ? data_->path : empty;
}

Mix_Chunk* AudioClip::chunk() const {
    if (!data_ || data_->failed)
        return nullptr;
    // A failed decode sets the flag tested above, so the warning appears once rather than on every
    // play. A closed mixer gives nullptr without a warning.
    std::string error;
    if (!data_->Decode(error) && data_->failed)
        Log::Warning(data_->path + ": cannot be played (" + error + ")");
    return data_->chunk;
}

float AudioClip::length() const {
    Mix_Chunk* c = chunk();
    int frequency = 0, channels = 0, bytesPerFrame = 0;
    AudioDevice::Format(frequency, channels, bytesPerFrame);
    if (!c || frequency == 0 || bytesPerFrame == 0)
        return 0.0f;
    // Bytes to frames to seconds: 88200 bytes at 4 bytes per frame and 44100 Hz are 22050 frames,
    // or 0.5 s.
    return static_cast<float>(c->alen) / static_cast<float>(bytesPerFrame) / static_cast<float>(frequency);
}

void AudioClip::ReleaseAllDecoded() {
    for (auto& [path, weak] : Registry())
        if (auto d = weak.lock()) {
            if (d->chunk)
                Mix_FreeChunk(d->chunk);
            // Clearing the pointer keeps Decode and the destructor from using the freed chunk;
            // clearing the flag allows a new attempt after the next open.
            d->chunk = nullptr;
            d->failed = false;
        }
}

void FieldCodec<AudioClip>::Load(const Json& j, AudioClip& v, LoadContext& ctx) {
    LoadNamedAsset(j, v, ctx, "a sound", AudioClip(),
                   [](const ContentLibrary& content, const std::string& name) {
                       return AudioClip::Load(content, name);
                   });
}

Json FieldCodec<AudioClip>::Dump(const AudioClip& v) {
    return v ? Json(v.name()) : Json(nullptr);
}

}  // namespace engine
