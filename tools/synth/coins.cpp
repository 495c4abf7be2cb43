#include <array>

#include "noise.hpp"
#include "patch.hpp"

namespace synth {
namespace {

// Small coins: bright, short partials, a little inharmonic so they read as metal and not as a bell.
constexpr std::array<Partial, 3> kCoinMetal{{
    {1.0f, 0.6f, 0.04f},
    {1.52f, 0.32f, 0.03f},
    {2.71f, 0.18f, 0.02f},
}};

}  // namespace

Buffer Coins() {
    Noise noise(0xC01Du);
    const float seconds = 0.9f;
    Buffer out(Samples(seconds), 0.0f);
    // A handful of coins poured onto a counter: the clinks come quickly at first, then thin out and
    // grow softer as the last coins settle.
    float at = 0.005f;
    float gap = 0.035f;
    float level = 1.0f;
    while (at < seconds - 0.15f) {
        const float pitch = noise.Range(2300.0f, 3400.0f);
        Mix(out, Bell(pitch, 0.14f, kCoinMetal), Samples(at), level);
        // now and then two coins strike together
        if (noise.Unit() < 0.3f)
            Mix(out, Bell(pitch * noise.Range(1.08f, 1.2f), 0.1f, kCoinMetal), Samples(at + 0.008f),
                0.5f * level);
        at += gap * noise.Range(0.7f, 1.3f);
        gap *= 1.12f;
        level *= 0.9f;
    }
    out.resize(Samples(seconds));
    Fade(out, 0.0005f, 0.1f);
    Normalize(out, 0.7f);  // the effects' peak, about -3 dBFS
    return out;
}

}  // namespace synth
