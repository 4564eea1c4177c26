#pragma once
// The small synthesiser the game's sounds are made with: oscillators, noise, plucked strings,
// envelopes and filters that write into mono float buffers at one sample rate. Everything is computed
// from its parameters and a seed, so a sound renders to the same samples every time.
#include <cstdint>
#include <vector>

namespace px::synth {

constexpr int kSampleRate = 44100;

using Buffer = std::vector<float>;

// Samples in `seconds` of sound (at least one).
int sampleCount(float seconds);
// The frequency of a MIDI note number (69 is A4, 440 Hz).
float noteHz(float midi);

enum class Wave { Sine, Triangle, Square, Saw };

// A note: a waveform whose pitch glides exponentially from hz to endHz (0 keeps hz), shaped by a linear
// attack and an exponential decay (the level falls to 1/e every `decay` seconds; 0 holds it), with a
// short fade at the end so it never clicks.
struct Tone {
    Wave wave = Wave::Sine;
    float hz = 440;
    float endHz = 0;
    float seconds = 0.2f;
    float attack = 0.002f;
    float decay = 0;
    float gain = 1;
    float vibratoHz = 0;      // pitch wobble rate
    float vibratoDepth = 0;   // as a fraction of the pitch
};
Buffer tone(const Tone& t);

// White noise with the same envelope as a Tone (attack, exponential decay), from its own seed.
Buffer noise(float seconds, std::uint32_t seed, float attack, float decay, float gain = 1);

// A struck metal body: inharmonic partials at hz times each ratio, the higher ones dying faster.
Buffer metal(float hz, const std::vector<float>& ratios, float seconds, float decay, float gain = 1);

// A plucked string (Karplus-Strong): a burst of seeded noise through a tuned, damped delay line.
// brightness 0..1 sets how long the upper harmonics ring.
Buffer pluck(float hz, float seconds, std::uint32_t seed, float brightness = 0.5f, float gain = 1);

// Filters, in place. Each is a standard biquad (lowpass and highpass with resonance q, bandpass of
// constant peak gain), or one whose centre glides exponentially from one frequency to another.
void lowpass(Buffer& b, float hz, float q = 0.707f);
void highpass(Buffer& b, float hz, float q = 0.707f);
void bandpass(Buffer& b, float hz, float q);
void sweepBandpass(Buffer& b, float fromHz, float toHz, float q);
void sweepLowpass(Buffer& b, float fromHz, float toHz, float q = 0.707f);

// Multiplies by an envelope that is 0 at the ends and 1 in between, rising and falling over the
// given seconds (a smooth cosine shape).
void fade(Buffer& b, float inSeconds, float outSeconds);
// Gentle saturation (tanh) for body without hard clipping; drive 1 is mild.
void saturate(Buffer& b, float drive);
// A short room: a few feedback delays mixed in at `wet`, lengthening the buffer by tailSeconds.
void room(Buffer& b, float wet, float tailSeconds);

// Mixes `layer` into `into` from `atSeconds` on, scaled by gain; `into` grows as needed.
void mix(Buffer& into, const Buffer& layer, float atSeconds, float gain = 1);
// Scales so the loudest sample is `peak`.
void normalise(Buffer& b, float peak);

// 16-bit samples, clamped.
std::vector<std::int16_t> toPcm16(const Buffer& b);

}  // namespace px::synth
