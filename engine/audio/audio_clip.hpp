#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/field_table_fwd.hpp"

struct Mix_Chunk;

namespace engine {

class ContentLibrary;

/// A sound by name: "dig" is content/sounds/dig.wav (or dig.ogg). Copies share one decoded sound.
class AudioClip {
  public:
    AudioClip() = default;

    /// The clip named `name` in the content folder; throws ContentError when there is no such sound file
    /// or (with the mixer open) it cannot be decoded.
    static AudioClip Load(const ContentLibrary& content, std::string_view name);

    explicit operator bool() const { return data_ != nullptr; }
    /// The clip's name as scene files write it; "" for an empty clip.
    const std::string& name() const;
    /// The sound file it plays.
    const std::string& path() const;
    /// Length in seconds; 0 while the mixer is closed.
    float length() const;
    /// The decoded sound for the mixer, loaded on first use; nullptr while the mixer is closed or when the
    /// file cannot be decoded.
    Mix_Chunk* chunk() const;

    /// Frees every decoded sound (the mixer is closing); clips decode again on their next use.
    static void ReleaseAllDecoded();

    struct Data;

  private:
    std::shared_ptr<Data> data_;
};

/// Scene files name clips by name: "clip": "dig" (or null for none).
template <>
struct FieldCodec<AudioClip> {
    static void Load(const Json& j, AudioClip& v, LoadContext& ctx);
    static Json Dump(const AudioClip& v);
};

}  // namespace engine
