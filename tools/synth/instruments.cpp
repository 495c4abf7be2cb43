/*
 * Builds sounds as buffers of float samples: the generators each return a new buffer, and the
 * other functions mix or reshape existing buffers in place. A typical path renders notes, adds
 * them to a longer buffer with Mix or MixLooped, then applies fades, filtering or echo and sets
 * the final peak with Normalize. Mixing does not limit the level, so sums may pass 1.0 until that
 * last step. Generators that take a Noise draw from the caller's generator, so the order of calls
 * affects the result.
 */
#include "instruments.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "wav_writer.hpp"

namespace synth {
namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kRate = static_cast<float>(kSampleRate);

// The weight for a filter that moves its state towards each input by this share. A higher cutoff
// brings it nearer 1: at 22050 Hz, a 2500 Hz cutoff gives about 0.51.
float OnePoleCoefficient(float cutoffHz) {
    return 1.0f - std::exp(-kTwoPi * cutoffHz / kRate);
}

}  // namespace

// Fractions of a sample are dropped. Zero and negative times give 0, as a negative float must not
// be cast to an unsigned type.
std::size_t Samples(float seconds) {
    return seconds <= 0.0f ? 0 : static_cast<std::size_t>(seconds * kRate);
}

// Twelve steps double the frequency and note 69 is 440 Hz, so 81 gives 880 and 57 gives 220.
float NoteHz(int note) {
    return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f);
}

Buffer Pluck(float hz, float seconds, float brightness, float sustain, Noise& noise) {
    // The string is a delay line one period long; averaging neighbours each pass is the string's loss.
    // The averaging adds half a sample of delay, and a one-pole all-pass supplies the fractional rest,
    // so high notes stay in tune at this low sample rate.
    const float period = kRate / hz;
    // At 22050 Hz, a 440 Hz note has a period of 50.11 samples: 49 in the line, 0.5 from the
    // averaging and 0.61 from the all-pass, whose coefficient is about 0.24. The fraction stays
    // between 0 and 1 while the period is at least 2.5 samples.
    const auto length = static_cast<std::size_t>(std::max(2.0f, std::floor(period - 0.5f)));
    const float fraction = period - 0.5f - static_cast<float>(length);
    const float allpass = (1.0f - fraction) / (1.0f + fraction);

    std::vector<float> line(length);
    // The burst of noise that starts the string is smoothed first: brightness 0 cuts at 600 Hz and
    // 1 at 7600 Hz.
    const float pick = OnePoleCoefficient(600.0f + 7000.0f * brightness);
    float smooth = 0.0f;
    for (float& s : line) {
        smooth += pick * (noise.White() - smooth);
        s = smooth;
    }
    float mean = 0.0f;
    for (float s : line) {
        mean += s;
    }
    mean /= static_cast<float>(length);
    for (float& s : line) {
        s -= mean;  // no DC offset: the note decays to exactly silence
    }

    // The two taps together keep 0.985 to 0.9995 of the signal each pass. The clamp holds this
    // below 1, so the string cannot grow louder.
    const float loss = 0.5f * (0.985f + 0.0145f * std::clamp(sustain, 0.0f, 1.0f));
    Buffer out(Samples(seconds));
    std::size_t pos = 0;
    float previous = 0.0f;
    float apIn = 0.0f;
    float apOut = 0.0f;
    for (float& o : out) {
        const float current = line[pos];
        const float averaged = loss * (current + previous);
        previous = current;
        // apIn and apOut must still hold the previous sample's values here, so they are updated
        // afterwards.
        const float tuned = allpass * averaged + apIn - allpass * apOut;
        apIn = averaged;
        apOut = tuned;
        // The result replaces the sample just read and is heard again one trip round the line
        // later.
        line[pos] = tuned;
        pos = (pos + 1) % length;
        o = current;
    }
    Fade(out, 0.002f, 0.03f);
    return out;
}

Buffer Bell(float hz, float seconds, std::span<const Partial> partials) {
    Buffer out(Samples(seconds));
    for (const Partial& p : partials) {
        const float f = hz * p.ratio;
        // At 22050 Hz the limit is 9922.5 Hz: a 4080 Hz bell loses a partial of ratio 2.71, which
        // would lie near 11057 Hz.
        if (f >= kRate * 0.45f) {
            continue;  // above what this rate can carry cleanly
        }
        const float step = kTwoPi * f / kRate;
        // Multiplying by this once a sample brings the partial to 1/e of its level after p.decay
        // seconds, which must be above zero.
        const float fall = std::exp(-1.0f / (p.decay * kRate));
        float level = p.level;
        double phase = 0.0;
        for (float& o : out) {
            o += level * static_cast<float>(std::sin(phase));
            phase += step;
            level *= fall;
        }
    }
    Fade(out, 0.001f, 0.02f);
    return out;
}

Buffer Whistle(float hz, float seconds, Noise& noise) {
    Buffer out(Samples(seconds));
    const float attack = 0.045f;
    // Short notes get a shorter release: 0.1 s leaves 0.04 s for it.
    const float release = std::min(0.09f, seconds * 0.4f);
    const float breathCoefficient = OnePoleCoefficient(2500.0f);
    float breath = 0.0f;
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        // scoop up from a little below the note, then a vibrato that grows in after the onset
        const float scoop = 1.0f - 0.04f * std::exp(-t / 0.03f);
        const float vibratoDepth = 0.006f * std::clamp((t - 0.12f) / 0.2f, 0.0f, 1.0f);
        const float vibrato = 1.0f + vibratoDepth * std::sin(kTwoPi * 5.4f * t);
        // The pitch changes every sample, so the phase is summed step by step; computing it from t
        // alone would make the wave jump.
        phase += kTwoPi * hz * scoop * vibrato / kRate;
        float env = 1.0f;
        if (t < attack) {
            env = t / attack;
        }
        const float left = seconds - t;
        if (left < release) {
            // Where attack and release overlap, the lower ramp wins. The envelope starts at zero
            // and falls towards it at the end, so no Fade is needed.
            env = std::min(env, std::max(0.0f, left / release));
        }
        breath += breathCoefficient * (noise.White() - breath);
        const auto s = static_cast<float>(std::sin(phase) + 0.08 * std::sin(2.0 * phase));
        out[i] = env * (s + 0.12f * breath);
    }
    return out;
}

Buffer Knock(float hz, float seconds, float drop, float decay, float tick, Noise& noise) {
    Buffer out(Samples(seconds));
    double phase = 0.0;
    const float tickCoefficient = OnePoleCoefficient(3000.0f);
    float tickState = 0.0f;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        // The pitch slides from hz towards hz * (1 - drop) within a few hundredths of a second:
        // 200 Hz with a drop of 0.3 settles at 140.
        const float f = hz * (1.0f - drop * (1.0f - std::exp(-t / 0.01f)));
        phase += kTwoPi * f / kRate;
        const float body = std::exp(-t / decay) * static_cast<float>(std::sin(phase));
        tickState += tickCoefficient * (noise.White() - tickState);
        const float click = tick * std::exp(-t / 0.003f) * tickState;
        out[i] = body + click;
    }
    Fade(out, 0.0005f, 0.005f);
    return out;
}

Buffer Thump(float fromHz, float toHz, float seconds, float decay) {
    Buffer out(Samples(seconds));
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        // The pitch falls twice as fast as the loudness, so most of the slide is heard before the
        // sound fades.
        const float f = toHz + (fromHz - toHz) * std::exp(-t / (decay * 0.5f));
        phase += kTwoPi * f / kRate;
        out[i] = std::exp(-t / decay) * static_cast<float>(std::sin(phase));
    }
    Fade(out, 0.002f, 0.01f);
    return out;
}

Buffer Crumble(float seconds, float cutoffHz, float decay, Noise& noise) {
    Buffer out(Samples(seconds));
    const float a = OnePoleCoefficient(cutoffHz);
    float low = 0.0f;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        low += a * (noise.White() - low);
        // The decay is applied after the filter, so the filter's memory cannot stretch the tail.
        out[i] = std::exp(-t / decay) * low;
    }
    Fade(out, 0.001f, 0.01f);
    return out;
}

void Mix(Buffer& into, const Buffer& source, std::size_t at, float gain) {
    // A source that runs past the end lengthens the buffer, so a caller that needs a fixed length
    // must cut it back, as Coins does.
    if (into.size() < at + source.size()) {
        into.resize(at + source.size(), 0.0f);
    }
    for (std::size_t i = 0; i < source.size(); ++i) {
        into[at + i] += gain * source[i];
    }
}

void MixLooped(Buffer& into, const Buffer& source, std::size_t at, float gain) {
    if (into.empty()) {
        return;
    }
    for (std::size_t i = 0; i < source.size(); ++i) {
        // The tail wraps round instead of growing the loop: 30 samples at 90 in a loop of 100 fill
        // 90 to 99, then 0 to 19.
        into[(at + i) % into.size()] += gain * source[i];
    }
}

// The very first and last samples become zero. In a buffer shorter than both fades the ramps
// overlap and multiply, and a fade of no samples changes nothing.
void Fade(Buffer& buffer, float inSeconds, float outSeconds) {
    const std::size_t n = buffer.size();
    const std::size_t in = std::min(n, Samples(inSeconds));
    const std::size_t out = std::min(n, Samples(outSeconds));
    for (std::size_t i = 0; i < in; ++i) {
        buffer[i] *= static_cast<float>(i) / static_cast<float>(in);
    }
    for (std::size_t i = 0; i < out; ++i) {
        buffer[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
    }
}

void Normalize(Buffer& buffer, float peak) {
    float largest = 0.0f;
    for (float s : buffer) {
        largest = std::max(largest, std::abs(s));
    }
    // Silence has no peak to scale, and dividing by it would fill the buffer with invalid numbers.
    if (largest <= 0.0f) {
        return;
    }
    const float gain = peak / largest;
    for (float& s : buffer) {
        s *= gain;
    }
}

void LoopEcho(Buffer& loop, float delaySeconds, float feedback) {
    const std::size_t n = loop.size();
    const std::size_t delay = Samples(delaySeconds);
    if (n == 0 || delay == 0 || delay >= n) {
        return;
    }
    // The echo is added to the untouched input, so the second pass replaces the first instead of
    // piling on top of it.
    const Buffer dry = loop;
    // Two passes round the loop: the first fills the echo's memory from the loop's end, the second is
    // exact up to feedback^(n / delay), far below one bit.
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < n; ++i) {
            // Adding n first keeps the unsigned subtraction from going below zero: with n 100,
            // delay 30 and i 5 the taps are 75 and 74.
            const std::size_t back = (i + n - delay) % n;
            const std::size_t back2 = (i + n - delay - 1) % n;
            // averaging two taps darkens each repeat a little, like a room
            loop[i] = dry[i] + feedback * 0.5f * (loop[back] + loop[back2]);
        }
    }
}

void LowPass(Buffer& buffer, float cutoffHz) {
    const float a = OnePoleCoefficient(cutoffHz);
    // The filter starts from silence, so the first samples ease in even when the buffer begins
    // loud.
    float state = 0.0f;
    for (float& s : buffer) {
        state += a * (s - state);
        s = state;
    }
}

}  // namespace synth
