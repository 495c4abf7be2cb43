#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "noise.hpp"

namespace synth {

/// A mono buffer of float samples at kSampleRate.
using Buffer = std::vector<float>;

/// Number of samples in `seconds` (rounded down, never negative).
std::size_t Samples(float seconds);

/// Frequency in Hz of MIDI note `note` (69 = A4 = 440 Hz).
float NoteHz(int note);

/// Plucked string (Karplus-Strong): `brightness` 0..1 shapes the pick noise, `sustain` 0..1 how long it
/// rings.
Buffer Pluck(float hz, float seconds, float brightness, float sustain, Noise& noise);

/// One partial of a struck metal voice: frequency ratio, relative level, decay time constant in seconds.
struct Partial {
    float ratio;
    float level;
    float decay;
};

/// Struck bell / metal: a sum of exponentially decaying sine partials over `hz`.
Buffer Bell(float hz, float seconds, std::span<const Partial> partials);

/// Whistled note: a sine with a short scoop up to pitch, delayed vibrato and a little breath.
Buffer Whistle(float hz, float seconds, Noise& noise);

/// Hollow wooden knock (a clip-clop, a click): a pitched body that drops from `hz` plus a noise tick.
Buffer Knock(float hz, float seconds, float drop, float decay, float tick, Noise& noise);

/// Low thump whose pitch falls from `fromHz` to `toHz` with time constant `decay` seconds.
Buffer Thump(float fromHz, float toHz, float seconds, float decay);

/// Noise burst: low-passed at `cutoffHz`, decaying with time constant `decay` seconds.
Buffer Crumble(float seconds, float cutoffHz, float decay, Noise& noise);

/// Adds `source` × `gain` into `into` starting at sample `at`, growing `into` when needed.
void Mix(Buffer& into, const Buffer& source, std::size_t at, float gain);

/// Adds `source` × `gain` into a loop of length into.size() starting at `at`; what runs past the end wraps
/// to the start, so a note ringing over the loop point continues where the loop begins again.
void MixLooped(Buffer& into, const Buffer& source, std::size_t at, float gain);

/// Linear fade-in over the first `inSeconds` and fade-out over the last `outSeconds`.
void Fade(Buffer& buffer, float inSeconds, float outSeconds);

/// Scales the buffer so that its largest magnitude is `peak` (a silent buffer is left alone).
void Normalize(Buffer& buffer, float peak);

/// Feedback echo on a loop: every sample also hears the loop `delaySeconds` earlier at `feedback`,
/// wrapping round, so the echo of the loop's end sounds at its start.
void LoopEcho(Buffer& loop, float delaySeconds, float feedback);

/// One-pole low-pass filter over the buffer in place.
void LowPass(Buffer& buffer, float cutoffHz);

}  // namespace synth
