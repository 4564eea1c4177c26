#pragma once
// The game's sounds by name, each made by the synthesiser from its own recipe. The names are what
// game code passes to px::audio().play() and loopMusic().
#include "platform/audio/Synth.h"

#include <span>
#include <string_view>

namespace px {

struct SoundInfo {
    std::string_view name;
    float volume;          // its level at play volume 1, so the mix is balanced
    float pitchVariation;  // each play's pitch wanders up to this fraction either way (0.05: 5 %)
    int maxVoices;         // how many of it may sound at once; a new one cuts the oldest
    bool loops;            // music: its end runs into its start
    synth::Buffer (*recipe)();
};

// Every effect and the music, in a fixed order.
std::span<const SoundInfo> soundCatalogue();
// nullptr for a name that is not one of the game's sounds.
const SoundInfo* findSound(std::string_view name);
// The sound's samples, mono at synth::kSampleRate, ready to play: the loudest sample at the same level
// for every sound (its volume sets the balance); an effect also without offset from zero or a click at
// either end, music untouched at its ends so that its loop stays seamless.
synth::Buffer renderSound(const SoundInfo& sound);

}  // namespace px
