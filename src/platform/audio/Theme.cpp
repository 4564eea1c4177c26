// The music: eight bars in A minor at 100 beats a minute, a lyre's arpeggios over a plucked bass, a
// soft pad and a frame drum, with a flute tune in the second half. The last bar (E major) leads back
// into the first, and the reverb's tail is folded onto the start, so the loop has no seam.
#include "platform/audio/Recipes.h"

#include <array>
#include <cstddef>

namespace px::recipes {

using namespace synth;

namespace {

constexpr float kBeat = 0.6f;
constexpr int kBars = 8;
constexpr float kBar = 4 * kBeat;
constexpr float kLoopSeconds = kBars * kBar;
constexpr float kRoomSeconds = 1.5f;

struct Chord {
    float bass;
    std::array<float, 3> triad;
};

// Am F C G | Am F G E
constexpr std::array<Chord, kBars> kChords{{
    {45, {57, 60, 64}}, {41, {53, 57, 60}}, {48, {55, 60, 64}}, {43, {55, 59, 62}},
    {45, {57, 60, 64}}, {41, {53, 57, 60}}, {43, {55, 59, 62}}, {40, {56, 59, 64}},
}};

struct Note {
    float midi;
    float beat;    // from the start of the loop
    float beats;
};

// The flute, over bars five to eight.
constexpr std::array<Note, 16> kTune{{
    {76, 16, 1.5f}, {74, 17.5f, 0.5f}, {72, 18, 1}, {69, 19, 1},
    {72, 20, 1}, {74, 21, 1}, {76, 22, 2},
    {74, 24, 1.5f}, {72, 25.5f, 0.5f}, {71, 26, 1}, {67, 27, 1},
    {68, 28, 1}, {71, 29, 1}, {76, 30, 1.5f}, {74, 31.5f, 0.25f}, {72, 31.75f, 0.25f},
}};

Buffer doum(std::uint32_t seed) {
    Buffer b = tone({Wave::Sine, 95, 55, 0.32f, 0.002f, 0.08f, 0.55f});
    Buffer skin = noise(0.08f, seed, 0.001f, 0.02f, 0.2f);
    lowpass(skin, 400);
    mix(b, skin, 0);
    return b;
}

Buffer tek(std::uint32_t seed) {
    Buffer b = noise(0.06f, seed, 0.0005f, 0.012f, 0.28f);
    bandpass(b, 3200, 1.0f);
    mix(b, tone({Wave::Sine, 420, 380, 0.04f, 0.0005f, 0.01f, 0.12f}), 0);
    return b;
}

Buffer flute(float hz, float seconds) {
    Tone t{Wave::Sine, hz, 0, seconds + 0.15f, 0.06f, 0, 0.22f};
    t.vibratoHz = 5;
    t.vibratoDepth = 0.006f;
    Buffer b = tone(t);
    t.wave = Wave::Triangle;
    t.hz *= 2;
    t.gain = 0.03f;
    mix(b, tone(t), 0);
    Buffer breath = noise(t.seconds, static_cast<std::uint32_t>(hz), 0.04f, 0.08f, 0.025f);
    bandpass(breath, hz * 2, 2);
    mix(b, breath, 0);
    fade(b, 0, 0.12f);
    return b;
}

}  // namespace

Buffer theme() {
    Buffer b;
    std::uint32_t seed = 1000;
    for (int bar = 0; bar < kBars; ++bar) {
        const Chord& c = kChords[static_cast<std::size_t>(bar)];
        const float start = kBar * static_cast<float>(bar);

        // Lyre: up and down the chord in eighths.
        const float tones[] = {c.triad[0], c.triad[1], c.triad[2], c.triad[0] + 12};
        constexpr int kPattern[] = {0, 1, 2, 3, 2, 1, 2, 3};
        for (int i = 0; i < 8; ++i)
            mix(b, pluck(noteHz(tones[kPattern[i]]), 0.9f, ++seed, 0.4f, i == 0 ? 0.36f : 0.28f), start + kBeat * 0.5f * static_cast<float>(i));

        // Bass on the first and third beats.
        mix(b, pluck(noteHz(c.bass), 1.3f, ++seed, 0.2f, 0.6f), start);
        mix(b, pluck(noteHz(c.bass + 12), 1.0f, ++seed, 0.2f, 0.35f), start + 2 * kBeat);

        // Pad: the chord held softly through the bar.
        Buffer pad;
        for (float n : c.triad) mix(pad, tone({Wave::Triangle, noteHz(n), 0, kBar + 0.3f, 0.4f, 0, 0.07f}), 0);
        lowpass(pad, 1100);
        fade(pad, 0, 0.4f);
        mix(b, pad, start);

        // Frame drum: doum . tek doum . tek tek .
        constexpr int kDoums[] = {0, 3};
        constexpr int kTeks[] = {2, 5, 6};
        for (int e : kDoums) mix(b, doum(++seed), start + kBeat * 0.5f * static_cast<float>(e));
        for (int e : kTeks) mix(b, tek(++seed), start + kBeat * 0.5f * static_cast<float>(e));
    }
    for (const Note& n : kTune) mix(b, flute(noteHz(n.midi), n.beats * kBeat), n.beat * kBeat);

    // Kept soft at the top: it is heard for minutes on end.
    lowpass(b, 4500);
    room(b, 0.18f, kRoomSeconds);
    // Fold what rings past the loop's end onto its start, so each repeat hears the last one's tail.
    const std::size_t loop = static_cast<std::size_t>(sampleCount(kLoopSeconds));
    if (b.size() < loop) b.resize(loop, 0.0f);
    for (std::size_t i = loop; i < b.size(); ++i) b[i - loop] += b[i];
    b.resize(loop);
    normalise(b, 0.8f);
    return b;
}

}  // namespace px::recipes
