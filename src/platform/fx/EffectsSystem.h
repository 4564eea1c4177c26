#pragma once
// Steps every particle effect after the animators, so that an effect played by a clip event emits in
// that frame.
#include "platform/core/Random.h"
#include "platform/core/Ref.h"

#include <cstdint>
#include <vector>

namespace px {

class ParticleEffect;

class EffectsSystem {
public:
    EffectsSystem() : random_(kSeed) {}
    void add(ParticleEffect& effect);
    void effectsPhase(float dt);
    void sceneCleared();
    // Particle effects draw their randomness from their own generator, so that how many particles
    // content asks for never changes the game's own random numbers. It starts from the same seed at
    // every scene load.
    Random& random() { return random_; }

private:
    static constexpr std::uint64_t kSeed = 0x5eed'ef7ec7ULL;
    std::vector<Ref<ParticleEffect>> effects_;
    Random random_;
};

// The current engine's effects.
EffectsSystem& effects();

}  // namespace px
