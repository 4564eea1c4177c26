// The game's sound effects. Short and bright for what happens often (pickups, ticks, hits), fuller for
// the moments that matter (a building, a rank, a wall coming down, the win).
#include "platform/audio/Recipes.h"
#include "platform/core/Random.h"

#include <algorithm>

namespace px::recipes {

using namespace synth;

namespace {

// Two slightly detuned saws under a closing lowpass: a small brass section.
Buffer brass(float hz, float seconds, float gain, float attack = 0.03f) {
    Tone t{Wave::Saw, hz, 0, seconds, attack, 0, gain};
    t.vibratoHz = 5.5f;
    t.vibratoDepth = 0.003f;
    Buffer b = tone(t);
    // Only pitch and vibrato rate change for the second saw: 440 Hz pairs with about 442.6, which
    // beats roughly 2.6 times a second, and the unequal vibratos keep the two from moving in step.
    t.hz *= 1.006f;
    t.vibratoHz = 4.7f;
    mix(b, tone(t), 0);
    // The cutoff follows the note, 1800 down to 600 Hz for a 200 Hz one, so high and low notes
    // keep the same colour.
    sweepLowpass(b, hz * 9, hz * 3, 0.9f);
    // Capped at 40% of the note, so a 0.16 s note fades over 0.064 s and keeps its body.
    fade(b, 0, std::min(0.12f, seconds * 0.4f));
    return b;
}

// A small bell: near-harmonic partials, so it rings in tune.
Buffer bell(float hz, float seconds, float decay, float gain) { return metal(hz, {1.0f, 2.0f, 3.01f, 4.2f}, seconds, decay, gain); }

// Stones and splinters: short lowpassed noise bursts scattered over `span` seconds, denser at first.
Buffer rubble(int count, float span, std::uint32_t seed, float brightHz) {
    Random rng(seed);
    Buffer out;
    for (int i = 0; i < count; ++i) {
        const float u = rng.value();
        // Squaring pulls the grains forward: u = 0.5 lands at a quarter of the span, so about half
        // of them fall in that first quarter.
        const float at = span * u * u;
        // Each grain has its own noise seed, 79, 96 and so on for seed 62, or they would repeat
        // one another's noise. Later grains are quieter, down to 0.4 of their level at u = 1.
        Buffer grain = noise(rng.range(0.02f, 0.07f), seed + 17u * static_cast<std::uint32_t>(i + 1), 0.001f, 0.012f,
                             rng.range(0.3f, 1.0f) * (1.0f - 0.6f * u));
        lowpass(grain, rng.range(0.5f, 1.0f) * brightHz, 1.2f);
        mix(out, grain, at);
    }
    return out;
}

Buffer thud(float fromHz, float toHz, float seconds, float decay, float gain) {
    return tone({Wave::Sine, fromHz, toHz, seconds, 0.002f, decay, gain});
}

// The swell and its tail scale with the length, so short and long ones have the same shape. fromHz
// below toHz rises, as in spearThrow(); above it falls, as in arrowVolley().
Buffer whoosh(float seconds, std::uint32_t seed, float fromHz, float toHz, float q, float gain) {
    Buffer b = noise(seconds, seed, seconds * 0.35f, seconds * 0.3f, gain);
    sweepBandpass(b, fromHz, toHz, q);
    fade(b, 0, seconds * 0.3f);
    return b;
}

}  // namespace

Buffer shieldPickup() {
    // The ratios put partials at about 740, 1717, 3145 and 4906 Hz, off the harmonic series, which
    // makes a clank rather than a bell.
    Buffer b = metal(740, {1.0f, 2.32f, 4.25f, 6.63f}, 0.32f, 0.11f);
    Buffer tick = noise(0.012f, 11, 0.0005f, 0.003f, 0.5f);
    highpass(tick, 3000);
    mix(b, tick, 0);
    return b;
}

Buffer shieldPay() {
    Buffer b = tone({Wave::Sine, 2300, 1900, 0.06f, 0.001f, 0.012f, 1});
    mix(b, tone({Wave::Triangle, 950, 900, 0.05f, 0.001f, 0.01f, 0.35f}), 0);
    return b;
}

Buffer buildComplete() {
    Buffer b = thud(120, 46, 0.5f, 0.13f, 1);
    Buffer dust = noise(0.3f, 21, 0.002f, 0.06f, 0.6f);
    lowpass(dust, 650);
    mix(b, dust, 0);
    mix(b, tone({Wave::Triangle, 330, 250, 0.09f, 0.001f, 0.02f, 0.5f}), 0);
    // A little rising chime says "done" above the thud.
    mix(b, pluck(noteHz(79), 0.5f, 22, 0.7f, 0.35f), 0.11f);
    mix(b, pluck(noteHz(84), 0.6f, 23, 0.7f, 0.35f), 0.19f);
    room(b, 0.15f, 0.3f);
    return b;
}

Buffer unitReady() {
    Buffer b = tone({Wave::Sine, 520, 880, 0.09f, 0.002f, 0.03f, 1});
    mix(b, bell(noteHz(88), 0.25f, 0.06f, 0.25f), 0.03f);
    return b;
}

Buffer rankUp() {
    Buffer b;
    const float notes[] = {67, 72, 76};
    // Starts 0.13 s apart with 0.16 s notes, so each overlaps the next by 0.03 s; the held chord
    // enters at 0.39 s, the next beat of the same count.
    for (int i = 0; i < 3; ++i) mix(b, brass(noteHz(notes[i]), 0.16f, 0.5f, 0.015f), 0.13f * static_cast<float>(i));
    // The held top with its chord underneath.
    mix(b, brass(noteHz(79), 0.75f, 0.55f), 0.39f);
    mix(b, brass(noteHz(72), 0.75f, 0.3f), 0.39f);
    mix(b, brass(noteHz(60), 0.75f, 0.3f), 0.39f);
    mix(b, bell(noteHz(91), 0.8f, 0.2f, 0.15f), 0.39f);
    saturate(b, 1.2f);
    room(b, 0.25f, 0.6f);
    return b;
}

Buffer upgrade() {
    Buffer b;
    const float notes[] = {84, 88, 91, 96};
    for (int i = 0; i < 4; ++i) mix(b, bell(noteHz(notes[i]), 0.5f, 0.12f, 0.5f), 0.06f * static_cast<float>(i));
    mix(b, whoosh(0.4f, 31, 800, 5000, 1.5f, 0.35f), 0);
    room(b, 0.3f, 0.5f);
    return b;
}

Buffer attackHorn() {
    Buffer b = brass(138, 1.1f, 0.7f, 0.12f);
    // The glide up into pitch at the start is what makes it a horn and not an organ.
    Tone rise{Wave::Saw, 130, 147, 1.1f, 0.12f, 0, 0.35f};
    rise.vibratoHz = 5;
    rise.vibratoDepth = 0.004f;
    mix(b, tone(rise), 0);
    mix(b, brass(noteHz(57), 1.1f, 0.25f, 0.15f), 0);
    // Filters the summed layers; 900 Hz passes about the first six harmonics of the 138 Hz note.
    lowpass(b, 900, 1.1f);
    fade(b, 0, 0.3f);
    saturate(b, 1.4f);
    room(b, 0.3f, 0.7f);
    return b;
}

Buffer swordHit() {
    Buffer b = metal(1800, {1.0f, 1.47f, 2.09f, 2.56f, 3.23f}, 0.28f, 0.08f);
    Buffer scrape = noise(0.04f, 41, 0.0005f, 0.008f, 0.8f);
    highpass(scrape, 2500);
    mix(b, scrape, 0);
    mix(b, thud(220, 140, 0.07f, 0.02f, 0.5f), 0);
    lowpass(b, 9000);
    return b;
}

Buffer spearThrow() { return whoosh(0.34f, 51, 450, 1800, 2.0f, 1); }

Buffer wallHit() {
    Buffer b = thud(95, 60, 0.22f, 0.05f, 1);
    Buffer knock = noise(0.18f, 61, 0.001f, 0.035f, 0.8f);
    lowpass(knock, 900, 1.2f);
    mix(b, knock, 0);
    // Starts 20 ms late so the blow is heard before the chips.
    mix(b, rubble(5, 0.12f, 62, 2500), 0.02f, 0.5f);
    return b;
}

Buffer wallFall() {
    Buffer b = thud(70, 34, 0.9f, 0.28f, 0.9f);
    Buffer rumble = noise(1.2f, 71, 0.01f, 0.38f, 0.7f);
    lowpass(rumble, 700);
    mix(b, rumble, 0);
    mix(b, rubble(28, 1.0f, 72, 2600), 0.02f, 0.8f);
    saturate(b, 1.3f);
    room(b, 0.2f, 0.5f);
    return b;
}

Buffer death() {
    Buffer voice = tone({Wave::Saw, 175, 95, 0.26f, 0.01f, 0.1f, 1});
    bandpass(voice, 650, 1.4f);
    lowpass(voice, 1400);
    // The thud joins after the filters, as the bandpass around 650 Hz would thin out its 110 to 58
    // Hz body.
    Buffer b = voice;
    mix(b, thud(110, 58, 0.16f, 0.04f, 0.35f), 0.06f);
    return b;
}

Buffer catapultRelease() {
    Buffer b = pluck(82, 0.6f, 81, 0.3f, 0.9f);
    mix(b, tone({Wave::Triangle, 180, 120, 0.13f, 0.001f, 0.03f, 0.8f}), 0);
    mix(b, whoosh(0.45f, 82, 300, 900, 1.5f, 0.5f), 0.05f);
    lowpass(b, 5000);
    return b;
}

Buffer catapultImpact() {
    Buffer b = thud(85, 30, 0.7f, 0.18f, 1);
    Buffer burst = noise(0.5f, 91, 0.001f, 0.1f, 0.8f);
    lowpass(burst, 1200);
    mix(b, burst, 0);
    mix(b, rubble(16, 0.6f, 92, 3000), 0.03f, 0.6f);
    saturate(b, 1.6f);
    room(b, 0.2f, 0.5f);
    return b;
}

Buffer arrowVolley() {
    // Fixed seed, and the draws are taken in sequence, so adding or removing one changes the
    // arrows after it.
    Random rng(101);
    Buffer b;
    // A few bows loose first, then the arrows hiss past, each falling in pitch as it goes by.
    for (int i = 0; i < 3; ++i)
        mix(b, pluck(rng.range(200.0f, 260.0f), 0.15f, 102 + static_cast<std::uint32_t>(i), 0.8f, 0.35f), 0.03f * static_cast<float>(i));
    // Arrows start between 0.05 and 0.5 s and last at most 0.22 s, so the volley is over by 0.72
    // s.
    for (int i = 0; i < 14; ++i) {
        const float from = rng.range(2200.0f, 3000.0f);
        mix(b, whoosh(rng.range(0.14f, 0.22f), 110 + static_cast<std::uint32_t>(i), from, from * 0.5f, 3, rng.range(0.5f, 1.0f)),
            0.05f + rng.range(0.0f, 0.45f));
    }
    return b;
}

Buffer cageOpen() {
    Buffer b = metal(600, {1.0f, 2.7f, 5.1f}, 0.12f, 0.02f);
    Tone creak{Wave::Saw, 520, 380, 0.45f, 0.03f, 0, 0.35f};
    creak.vibratoHz = 18;
    creak.vibratoDepth = 0.03f;
    Buffer squeak = tone(creak);
    bandpass(squeak, 1100, 4);
    fade(squeak, 0.05f, 0.1f);
    // Runs from 0.08 to 0.53 s, so the creak is over just before the clank and thud at 0.55 s.
    mix(b, squeak, 0.08f);
    mix(b, metal(300, {1.0f, 2.3f, 3.9f}, 0.45f, 0.1f, 0.8f), 0.55f);
    mix(b, thud(100, 60, 0.2f, 0.05f, 0.6f), 0.55f);
    room(b, 0.2f, 0.4f);
    return b;
}

Buffer win() {
    Buffer b;
    const float run[] = {67, 72, 76, 79};
    for (int i = 0; i < 4; ++i) mix(b, pluck(noteHz(run[i]), 0.5f, 121 + static_cast<std::uint32_t>(i), 0.7f, 0.6f), 0.11f * static_cast<float>(i));
    // The run's last note came at 0.33 s; this waits 0.17 s instead of 0.11, then the even 0.11 s
    // steps lead to the landing at 0.72 s.
    mix(b, pluck(noteHz(76), 0.4f, 125, 0.7f, 0.6f), 0.5f);
    mix(b, pluck(noteHz(79), 0.4f, 126, 0.7f, 0.6f), 0.61f);
    // The landing: a held C with its chord, a bell on top and the bass below.
    mix(b, brass(noteHz(84), 1.1f, 0.4f), 0.72f);
    mix(b, brass(noteHz(79), 1.1f, 0.25f), 0.72f);
    mix(b, bell(noteHz(96), 1.2f, 0.3f, 0.2f), 0.72f);
    const float chord[] = {48, 60, 64, 67};
    // Starts 0.015 s apart from the lowest note up, like a strum, the last at 0.765 s.
    for (int i = 0; i < 4; ++i) mix(b, pluck(noteHz(chord[i]), 1.3f, 130 + static_cast<std::uint32_t>(i), 0.5f, 0.45f), 0.72f + 0.015f * static_cast<float>(i));
    saturate(b, 1.1f);
    lowpass(b, 7000);
    room(b, 0.3f, 0.8f);
    return b;
}

Buffer click() {
    Buffer b = tone({Wave::Sine, 1500, 1300, 0.035f, 0.0005f, 0.008f, 1});
    // Gone after 12 ms, it only sharpens the front of the 35 ms sine.
    mix(b, tone({Wave::Triangle, 3000, 0, 0.012f, 0.0005f, 0.003f, 0.3f}), 0);
    return b;
}

}  // namespace px::recipes
