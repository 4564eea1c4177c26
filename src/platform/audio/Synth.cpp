/*
 * Renders mono float buffers and reshapes them. The generators (tone, noise, metal, pluck) return
 * a new buffer that starts at time zero; the filters and effects change a buffer in place, and mix
 * lays one buffer over another. Filter histories, delay lines and noise state live inside a single
 * call, so a sound depends only on its parameters and on the order in which a caller chains the
 * steps. Sums may pass full scale along the way: normalise scales to a chosen peak, and toPcm16
 * clamps whatever is still above 1.
 */
#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace px::synth {

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kEndFadeSeconds = 0.004f;

// xorshift32: tiny, and the same sequence everywhere for a seed.
class NoiseSource {
public:
    // A zero state would stay zero through every shift and give a constant -1, so seed 0 is
    // swapped for another value.
    explicit NoiseSource(std::uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
    float next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // Maps the 32 bits to about -1..1: a state of 0x80000000 gives 0.
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }

private:
    std::uint32_t state_;
};

// Phase counts cycles from 0 to 1, not radians; tone wraps it to that range, which triangle and
// saw need to stay within -1..1. The triangle starts at its top: phase 0 gives 1, 0.25 gives 0,
// 0.5 gives -1.
float waveAt(Wave w, float phase) {
    switch (w) {
        case Wave::Sine: return std::sin(kTwoPi * phase);
        case Wave::Triangle: return 4.0f * std::abs(phase - 0.5f) - 1.0f;
        case Wave::Square: return phase < 0.5f ? 1.0f : -1.0f;
        case Wave::Saw: return 2.0f * phase - 1.0f;
    }
    return 0;
}

// Level at time t of an attack-then-exponential-decay envelope, with the end fade.
float envelope(float t, float total, float attack, float decay) {
    float level = attack > 0 && t < attack ? t / attack : 1.0f;
    // Decay counts from the end of the attack, so the peak reaches 1. With attack 0.002 and decay
    // 0.08, the level at 0.082 s is 1/e, about 0.37.
    if (decay > 0) level *= std::exp(-std::max(0.0f, t - attack) / decay);
    const float left = total - t;
    if (left < kEndFadeSeconds) level *= std::max(0.0f, left / kEndFadeSeconds);
    return level;
}

// Runs one sample at a time from the last two inputs and outputs. The history is separate from the
// coefficients, so a glide can replace these mid-buffer without restarting the filter.
struct Biquad {
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0;

    float run(float x) {
        const float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

enum class Shape { Low, High, Band };

// The usual cookbook coefficients; the frequency is kept below Nyquist.
void setCoefficients(Biquad& f, Shape shape, float hz, float q) {
    // The ceiling is 44100 * 0.45 = 19845 Hz. Note that q is a divisor below and must be above
    // zero.
    hz = std::clamp(hz, 10.0f, kSampleRate * 0.45f);
    const float w = kTwoPi * hz / kSampleRate;
    const float cw = std::cos(w), alpha = std::sin(w) / (2.0f * q);
    const float a0 = 1.0f + alpha;
    float b0 = 0, b1 = 0, b2 = 0;
    switch (shape) {
        case Shape::Low: b0 = (1 - cw) / 2, b1 = 1 - cw, b2 = (1 - cw) / 2; break;
        case Shape::High: b0 = (1 + cw) / 2, b1 = -(1 + cw), b2 = (1 + cw) / 2; break;
        case Shape::Band: b0 = alpha, b1 = 0, b2 = -alpha; break;
    }
    // Dividing by a0 here lets run() leave it out of every sample.
    f.b0 = b0 / a0, f.b1 = b1 / a0, f.b2 = b2 / a0;
    f.a1 = -2 * cw / a0, f.a2 = (1 - alpha) / a0;
}

void filter(Buffer& b, Shape shape, float fromHz, float toHz, float q) {
    Biquad f;
    setCoefficients(f, shape, fromHz, q);
    const bool glides = fromHz != toHz;
    // The last index, so a glide is aimed at toHz on the final sample. A one-sample buffer would
    // give 0 and a division by zero, hence the minimum of 1.
    const float n = static_cast<float>(std::max<size_t>(1, b.size() - 1));
    for (size_t i = 0; i < b.size(); ++i) {
        // Recomputing every 32 samples is smooth enough for a glide and keeps rendering quick.
        if (glides && i % 32 == 0) setCoefficients(f, shape, fromHz * std::pow(toHz / fromHz, static_cast<float>(i) / n), q);
        b[i] = f.run(b[i]);
    }
}

}  // namespace

int sampleCount(float seconds) { return std::max(1, static_cast<int>(std::lround(seconds * kSampleRate))); }

float noteHz(float midi) { return 440.0f * std::pow(2.0f, (midi - 69.0f) / 12.0f); }

Buffer tone(const Tone& t) {
    Buffer out(static_cast<size_t>(sampleCount(t.seconds)));
    const float endHz = t.endHz > 0 ? t.endHz : t.hz;
    const float n = static_cast<float>(out.size());
    // Phase is summed step by step because glide and vibrato change the pitch at each sample;
    // multiplying time by the current pitch would make the phase jump.
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const float s = static_cast<float>(i) / kSampleRate;
        float hz = t.hz * std::pow(endHz / t.hz, static_cast<float>(i) / n);
        if (t.vibratoDepth > 0) hz *= 1.0f + t.vibratoDepth * std::sin(kTwoPi * t.vibratoHz * s);
        out[i] = t.gain * envelope(s, t.seconds, t.attack, t.decay) * waveAt(t.wave, static_cast<float>(phase));
        phase += hz / kSampleRate;
        phase -= std::floor(phase);
    }
    return out;
}

Buffer noise(float seconds, std::uint32_t seed, float attack, float decay, float gain) {
    Buffer out(static_cast<size_t>(sampleCount(seconds)));
    NoiseSource src(seed);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = gain * envelope(static_cast<float>(i) / kSampleRate, seconds, attack, decay) * src.next();
    return out;
}

Buffer metal(float hz, const std::vector<float>& ratios, float seconds, float decay, float gain) {
    Buffer out(static_cast<size_t>(sampleCount(seconds)));
    for (size_t k = 0; k < ratios.size(); ++k) {
        Tone partial;
        partial.hz = hz * ratios[k];
        partial.seconds = seconds;
        partial.attack = 0.0005f;
        partial.decay = decay / (1.0f + 0.6f * static_cast<float>(k));
        partial.gain = gain / (1.0f + 0.5f * static_cast<float>(k));
        mix(out, tone(partial), 0);
    }
    return out;
}

Buffer pluck(float hz, float seconds, std::uint32_t seed, float brightness, float gain) {
    Buffer out(static_cast<size_t>(sampleCount(seconds)));
    // The string's length is a whole number of samples: 440 Hz gives 100.2, so 100. At least two
    // are needed for line[next] to be a different sample.
    const int period = std::max(2, static_cast<int>(std::lround(kSampleRate / hz)));
    Buffer line(static_cast<size_t>(period));
    NoiseSource src(seed);
    // A softened burst: less harsh than raw noise, like a finger rather than a pick.
    float previous = 0;
    for (float& x : line) {
        previous = 0.5f * (previous + src.next());
        x = previous;
    }
    // The averaging filter's weight: more of the current sample keeps the string bright for longer.
    const float keep = 0.5f + 0.49f * std::clamp(brightness, 0.0f, 1.0f);
    const float damping = 0.996f;
    size_t at = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const size_t next = (at + 1) % line.size();
        const float y = line[at];
        // The slot is heard again one trip round the line later, a little smoother and weaker each
        // time. That is the string's decay, so the envelope below adds only the end fade.
        line[at] = damping * (keep * y + (1.0f - keep) * line[next]);
        out[i] = gain * y * envelope(static_cast<float>(i) / kSampleRate, seconds, 0, 0);
        at = next;
    }
    return out;
}

void lowpass(Buffer& b, float hz, float q) { filter(b, Shape::Low, hz, hz, q); }
void highpass(Buffer& b, float hz, float q) { filter(b, Shape::High, hz, hz, q); }
void bandpass(Buffer& b, float hz, float q) { filter(b, Shape::Band, hz, hz, q); }
void sweepBandpass(Buffer& b, float fromHz, float toHz, float q) { filter(b, Shape::Band, fromHz, toHz, q); }
void sweepLowpass(Buffer& b, float fromHz, float toHz, float q) { filter(b, Shape::Low, fromHz, toHz, q); }

// Where the two fades overlap in a short buffer, their gains multiply. A length of 0 leaves that
// end alone.
void fade(Buffer& b, float inSeconds, float outSeconds) {
    const float in = inSeconds * kSampleRate, out = outSeconds * kSampleRate;
    const float n = static_cast<float>(b.size());
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i);
        float g = 1;
        if (in > 0 && t < in) g *= 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * t / in);
        if (out > 0 && n - t < out) g *= 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * (n - t) / out);
        b[i] *= g;
    }
}

void saturate(Buffer& b, float drive) {
    // Scales the curve so that an input of 1 still comes out as 1; drive must not be 0.
    const float norm = 1.0f / std::tanh(drive);
    for (float& x : b) x = std::tanh(drive * x) * norm;
}

void room(Buffer& b, float wet, float tailSeconds) {
    // Lengthened first, so that the loops below run on over silence and the echoes have room to
    // ring out.
    b.resize(b.size() + static_cast<size_t>(sampleCount(tailSeconds)), 0.0f);
    // Four combs of mutually prime lengths (a small stone room), then two allpasses to smear them.
    static constexpr int kCombs[] = {1117, 1277, 1399, 1523};
    static constexpr int kAllpasses[] = {347, 113};
    // Feedback for a fall of 60 dB over the tail, for combs of about 30 ms.
    const float feedback = std::exp(-6.9f * 0.03f / std::max(0.05f, tailSeconds));
    Buffer sum(b.size(), 0.0f);
    for (int length : kCombs) {
        Buffer line(static_cast<size_t>(length), 0.0f);
        float damp = 0;
        for (size_t i = 0; i < b.size(); ++i) {
            float& slot = line[i % line.size()];
            const float y = slot;
            // Smoothing inside the loop makes high frequencies die sooner than low ones, as they
            // are softened again on each pass.
            damp = 0.7f * y + 0.3f * damp;
            slot = b[i] + feedback * damp;
            sum[i] += 0.25f * y;
        }
    }
    // These run in series: the second works on what the first left in sum.
    for (int length : kAllpasses) {
        Buffer line(static_cast<size_t>(length), 0.0f);
        for (size_t i = 0; i < sum.size(); ++i) {
            float& slot = line[i % line.size()];
            const float delayed = slot;
            const float x = sum[i];
            slot = x + 0.5f * delayed;
            sum[i] = delayed - x;
        }
    }
    for (size_t i = 0; i < b.size(); ++i) b[i] = (1.0f - wet) * b[i] + wet * sum[i];
}

void mix(Buffer& into, const Buffer& layer, float atSeconds, float gain) {
    // A start before zero is moved to zero, since a negative value would become a huge index.
    const size_t at = static_cast<size_t>(std::max(0L, std::lround(atSeconds * kSampleRate)));
    if (into.size() < at + layer.size()) into.resize(at + layer.size(), 0.0f);
    for (size_t i = 0; i < layer.size(); ++i) into[at + i] += gain * layer[i];
}

void normalise(Buffer& b, float peak) {
    float top = 0;
    for (float x : b) top = std::max(top, std::abs(x));
    // Silence has no peak to scale by and is left as it is.
    if (top <= 0) return;
    const float k = peak / top;
    for (float& x : b) x *= k;
}

// Clamping comes before the cast, as larger values would not fit 16 bits. Both sides use 32767, so
// -1 becomes -32767.
std::vector<std::int16_t> toPcm16(const Buffer& b) {
    std::vector<std::int16_t> out(b.size());
    for (size_t i = 0; i < b.size(); ++i)
        out[i] = static_cast<std::int16_t>(std::lround(std::clamp(b[i], -1.0f, 1.0f) * 32767.0f));
    return out;
}

}  // namespace px::synth
