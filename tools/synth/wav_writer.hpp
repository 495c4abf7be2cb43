#pragma once

#include <filesystem>
#include <span>
#include <string>

namespace synth {

/// Sample rate of every sound the game ships, in Hz.
inline constexpr int kSampleRate = 22050;

/// Writes `samples` (floats in -1..1, clamped) as a 16-bit PCM mono WAV file at `sampleRate`.
/// Returns false and fills `error` with a message naming the file when it cannot be written.
bool WriteWav(const std::filesystem::path& file, std::span<const float> samples, int sampleRate,
              std::string& error);

}  // namespace synth
