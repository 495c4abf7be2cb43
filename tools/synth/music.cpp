#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "patch.hpp"
#include "wav_writer.hpp"

namespace synth {
namespace {

constexpr float kBeat = 60.0f / 96.0f;  // 96 beats per minute
constexpr int kBeatsPerBar = 4;
constexpr int kBars = 12;
constexpr float kLoopSeconds = kBeat * kBeatsPerBar * kBars;  // 30 s
constexpr float kMusicPeak = 0.5f;                            // about -6 dBFS
// Every note sounds this much after its beat, so no attack falls on the loop point: there the loop's end
// rings on into its start and the join cannot click.
constexpr float kLead = 0.025f;

/// A chord of the tune in D major: two bass notes (root, then the alternate) and four picked tones.
struct Chord {
    int root;
    int alternate;
    std::array<int, 4> tones;
};

constexpr Chord kI{50, 45, {57, 62, 66, 69}};   // D:  D3 / A2, A3 D4 F#4 A4
constexpr Chord kIV{43, 50, {59, 62, 67, 71}};  // G:  G2 / D3, B3 D4 G4 B4
constexpr Chord kV{45, 52, {61, 64, 69, 73}};   // A:  A2 / E3, C#4 E4 A4 C#5

// I I IV I | V IV I I | IV I V V, and the last V leads back to the first bar's I when the tune loops.
constexpr std::array<const Chord*, kBars> kProgression{&kI, &kIV, &kIV, &kI, &kV, &kIV,
                                                       &kI, &kI,  &kIV, &kI, &kV, &kV};

// Which chord tone each eighth picks after the bass: -1 root, -2 alternate bass, 0..3 the tones.
constexpr std::array<int, 8> kPicking{-1, 0, 1, 2, -2, 3, 2, 1};

/// One whistled note: start in beats from the top of the tune, length in beats, MIDI note.
struct Note {
    float beat;
    float length;
    int note;
};

constexpr std::array<Note, 40> kMelody{{
    // bars 1-4
    {0, 1, 81},
    {1, 1, 78},
    {2, 2, 74},
    {4, 1, 78},
    {5, 1, 81},
    {6, 1, 83},
    {7, 1, 81},
    {8, 2, 83},
    {10, 1, 86},
    {11, 1, 83},
    {12, 3, 81},
    // bars 5-8
    {16, 1, 76},
    {17, 1, 78},
    {18, 1, 76},
    {19, 1, 73},
    {20, 1, 74},
    {21, 1, 76},
    {22, 2, 79},
    {24, 2, 78},
    {26, 1, 76},
    {27, 1, 74},
    {28, 3, 74},
    // bars 9-12
    {32, 1, 71},
    {33, 1, 74},
    {34, 2, 79},
    {36, 1, 78},
    {37, 1, 81},
    {38, 2, 86},
    {40, 1, 85},
    {41, 1, 83},
    {42, 1, 81},
    {43, 1, 79},
    {44, 2, 76},
    {46, 0.5f, 73},
    {46.5f, 0.5f, 76},
    {47, 1, 78},
    // a few pick-up grace notes on the off-beats keep the tune from sounding stiff
    {15, 0.5f, 78},
    {15.5f, 0.5f, 79},
    {31, 0.5f, 76},
    {31.5f, 0.5f, 78},
}};

std::size_t LoopPosition(float seconds, std::size_t loopLength) {
    auto at = static_cast<long long>(std::lround(seconds * static_cast<float>(kSampleRate)));
    const auto n = static_cast<long long>(loopLength);
    at %= n;
    if (at < 0) {
        at += n;
    }
    return static_cast<std::size_t>(at);
}

/// The loop turned round to begin at its quietest rising zero crossing within the first notes' lead, so
/// that the file both starts and ends next to zero and its last sample runs on into its first. The loop
/// is seamless all round, so turning it keeps every join smooth.
Buffer StartAtZeroCrossing(const Buffer& loop) {
    const std::size_t n = loop.size();
    const std::size_t searchEnd = std::min(n, Samples(kLead * 0.5f));
    std::size_t best = 0;
    float bestSize = -1.0f;
    for (std::size_t i = 0; i < searchEnd; ++i) {
        const float before = loop[(i + n - 1) % n];
        const float at = loop[i];
        if (before <= 0.0f && at >= 0.0f) {
            const float size = std::max(-before, at);
            if (bestSize < 0.0f || size < bestSize) {
                best = i;
                bestSize = size;
            }
        }
    }
    Buffer out(n);
    for (std::size_t i = 0; i < n; ++i) {
        out[i] = loop[(best + i) % n];
    }
    return out;
}

}  // namespace

Buffer Music() {
    Noise noise(0x7A770u);
    const std::size_t length = Samples(kLoopSeconds);
    Buffer tonal(length, 0.0f);
    Buffer percussion(length, 0.0f);

    // guitar: a bass note on beats 1 and 3, chord tones picked on the eighths in between
    for (int bar = 0; bar < kBars; ++bar) {
        const Chord& chord = *kProgression[static_cast<std::size_t>(bar)];
        for (int eighth = 0; eighth < 8; ++eighth) {
            const float t =
                kLead + (static_cast<float>(bar * kBeatsPerBar) + 0.5f * static_cast<float>(eighth)) * kBeat +
                noise.Range(-0.006f, 0.006f);
            const int pick = kPicking[static_cast<std::size_t>(eighth)];
            const bool bass = pick < 0;
            const int note = pick == -1   ? chord.root
                             : pick == -2 ? chord.alternate
                                          : chord.tones[static_cast<std::size_t>(pick)];
            const float seconds = bass ? 2.2f : 1.6f;
            const Buffer string =
                Pluck(NoteHz(note), seconds, bass ? 0.25f : 0.45f, bass ? 0.8f : 0.6f, noise);
            const float level = (bass ? 0.55f : 0.32f) * noise.Range(0.85f, 1.0f);
            MixLooped(tonal, string, LoopPosition(t, length), level);
        }
    }

    // whistle on top
    for (const Note& n : kMelody) {
        const float t = kLead + n.beat * kBeat + noise.Range(-0.008f, 0.008f);
        const Buffer voice = Whistle(NoteHz(n.note), n.length * kBeat * 0.95f, noise);
        MixLooped(tonal, voice, LoopPosition(t, length), 0.2f);
    }

    // a soft room echo on the tonal instruments, wrapped round the loop
    LoopEcho(tonal, kBeat * 0.75f, 0.22f);

    // clip-clop: a horse trotting on the eighths, a little swung, the high hoof on the beat
    for (int eighth = 0; eighth < kBars * kBeatsPerBar * 2; ++eighth) {
        const bool onBeat = eighth % 2 == 0;
        const float t = kLead + 0.5f * static_cast<float>(eighth) * kBeat + (onBeat ? 0.0f : 0.05f) +
                        noise.Range(-0.004f, 0.004f);
        const float hz = onBeat ? noise.Range(900.0f, 960.0f) : noise.Range(610.0f, 660.0f);
        const Buffer hoof = Knock(hz, 0.08f, 0.25f, 0.018f, 0.35f, noise);
        MixLooped(percussion, hoof, LoopPosition(t, length),
                  (onBeat ? 0.16f : 0.12f) * noise.Range(0.8f, 1.0f));
    }

    Buffer out(length, 0.0f);
    for (std::size_t i = 0; i < length; ++i) {
        out[i] = tonal[i] + percussion[i];
    }
    Normalize(out, kMusicPeak);
    return StartAtZeroCrossing(out);
}

}  // namespace synth
