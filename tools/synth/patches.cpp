#include <array>
#include <cmath>

#include "patch.hpp"
#include "wav_writer.hpp"

namespace synth {
namespace {

constexpr float kEffectsPeak = 0.7f;  // about -3 dBFS
// The clock's tick in the last seconds sounds under everything else: heard, never in the way.
constexpr float kTickPeak = 0.25f;  // about -12 dBFS

constexpr std::array<Partial, 4> kPickMetal{{
    {1.0f, 0.5f, 0.09f},
    {2.76f, 0.3f, 0.05f},
    {5.4f, 0.16f, 0.03f},
    {8.93f, 0.08f, 0.015f},
}};

constexpr std::array<Partial, 4> kGoldBell{{
    {1.0f, 0.6f, 0.22f},
    {2.0f, 0.25f, 0.12f},
    {3.0f, 0.12f, 0.07f},
    {4.16f, 0.08f, 0.05f},
}};

constexpr std::array<Partial, 3> kClink{{
    {1.0f, 0.6f, 0.035f},
    {1.47f, 0.35f, 0.025f},
    {2.83f, 0.2f, 0.015f},
}};

constexpr std::array<Partial, 4> kChimeBar{{
    {1.0f, 0.6f, 0.45f},
    {2.0f, 0.18f, 0.2f},
    {3.01f, 0.1f, 0.12f},
    {5.2f, 0.05f, 0.05f},
}};

}  // namespace

Buffer Dig() {
    Noise noise(0xD16u);
    Buffer out(Samples(1.6f), 0.0f);
    const std::array<float, 4> hits{0.02f, 0.42f, 0.82f, 1.22f};
    for (std::size_t h = 0; h < hits.size(); ++h) {
        const std::size_t at = Samples(hits[h]);
        const float pitch = noise.Range(1050.0f, 1350.0f);
        const float strength = 1.0f - 0.08f * static_cast<float>(h % 2);
        Mix(out, Bell(pitch, 0.25f, kPickMetal), at, 0.55f * strength);
        Mix(out, Thump(150.0f, 70.0f, 0.2f, 0.05f), at, 0.8f * strength);
        Buffer earth = Crumble(0.3f, 1800.0f, 0.07f, noise);
        LowPass(earth, 2500.0f);  // a second pole: earth rumbles, it does not hiss
        Mix(out, earth, at, 1.2f * strength);
        // loose earth trickling down after the blow
        for (int grain = 0; grain < 5; ++grain) {
            const std::size_t later = at + Samples(noise.Range(0.05f, 0.3f));
            Mix(out, Knock(noise.Range(500.0f, 1100.0f), 0.04f, 0.2f, 0.008f, 0.5f, noise), later, 0.12f);
        }
    }
    out.resize(Samples(1.6f));
    Fade(out, 0.001f, 0.05f);
    Normalize(out, kEffectsPeak);
    return out;
}

Buffer Gold() {
    Buffer out(Samples(0.6f), 0.0f);
    const std::array<int, 3> notes{88, 92, 95};  // E6, G#6, B6: a bright major arpeggio
    for (std::size_t i = 0; i < notes.size(); ++i) {
        Mix(out, Bell(NoteHz(notes[i]), 0.6f - 0.07f * static_cast<float>(i), kGoldBell),
            Samples(0.07f * static_cast<float>(i)), 1.0f - 0.12f * static_cast<float>(i));
    }
    Mix(out, Bell(NoteHz(107), 0.2f, kClink), Samples(0.16f), 0.25f);  // the glint on top
    out.resize(Samples(0.6f));
    Fade(out, 0.001f, 0.12f);
    Normalize(out, kEffectsPeak);
    return out;
}

Buffer Coin() {
    Buffer out(Samples(0.15f), 0.0f);
    Mix(out, Bell(2637.0f, 0.15f, kClink), 0, 1.0f);
    Mix(out, Bell(3136.0f, 0.1f, kClink), Samples(0.045f), 0.45f);
    out.resize(Samples(0.15f));
    Fade(out, 0.0005f, 0.04f);
    Normalize(out, kEffectsPeak);
    return out;
}

Buffer Chime() {
    Buffer out(Samples(0.8f), 0.0f);
    Mix(out, Bell(NoteHz(84), 0.8f, kChimeBar), 0, 1.0f);                // C6
    Mix(out, Bell(NoteHz(91), 0.62f, kChimeBar), Samples(0.18f), 0.9f);  // G6, a fifth up
    out.resize(Samples(0.8f));
    Fade(out, 0.001f, 0.2f);
    Normalize(out, kEffectsPeak);
    return out;
}

Buffer Click() {
    Noise noise(0xC11Cu);
    Buffer out(Samples(0.06f), 0.0f);
    Mix(out, Knock(1400.0f, 0.06f, 0.15f, 0.006f, 0.6f, noise), 0, 0.8f);
    Mix(out, Knock(700.0f, 0.06f, 0.1f, 0.012f, 0.0f, noise), 0, 0.5f);
    out.resize(Samples(0.06f));
    Fade(out, 0.0005f, 0.02f);
    Normalize(out, kEffectsPeak);
    return out;
}

Buffer Refuse() {
    Noise noise(0x0BADu);
    Buffer out = Thump(125.0f, 78.0f, 0.3f, 0.08f);
    for (float& s : out) {
        s = std::tanh(2.5f * s);  // a little grit makes it read as "no" rather than a drum
    }
    Mix(out, Crumble(0.3f, 400.0f, 0.03f, noise), 0, 0.4f);
    out.resize(Samples(0.3f));
    Fade(out, 0.002f, 0.08f);
    Normalize(out, kEffectsPeak);
    return out;
}

Buffer Tick() {
    Noise noise(0x71C4u);
    Buffer out(Samples(0.05f), 0.0f);
    // A pocket watch's tick: a small high knock with a dry edge, and a softer echo of it just after.
    Mix(out, Knock(2600.0f, 0.03f, 0.1f, 0.005f, 0.5f, noise), 0, 1.0f);
    Mix(out, Knock(1900.0f, 0.02f, 0.1f, 0.002f, 0.3f, noise), Samples(0.012f), 0.35f);
    out.resize(Samples(0.05f));
    Fade(out, 0.0005f, 0.015f);
    Normalize(out, kTickPeak);
    return out;
}

std::span<const Patch> Patches() {
    static constexpr std::array<Patch, 9> kPatches{{
        {"dig.wav", &Dig},
        {"gold.wav", &Gold},
        {"coin.wav", &Coin},
        {"coins.wav", &Coins},
        {"chime.wav", &Chime},
        {"click.wav", &Click},
        {"refuse.wav", &Refuse},
        {"tick.wav", &Tick},
        {"music.wav", &Music},
    }};
    return kPatches;
}

}  // namespace synth
