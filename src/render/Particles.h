#pragma once
// Particles are a picture only: the renderer simulates them from each emitter's parameters, with its
// own random numbers, so drawing never touches the game's seeded random stream or its state.
#include "render/DrawList.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace render {

struct EmitterParams {
    float rate = 20;  // particles a second while playing
    int burst = 0;  // particles at once when play starts
    float duration = 1;  // seconds of emission per play; a looping emitter repeats it
    bool loop = false;
    float lifetime = 1;  // seconds a particle lives
    float speed = 2;  // world units a second, along the emitter's up within the spread cone
    float spread = 30;  // half-angle of the cone, degrees; 180 sends particles every way
    float gravity = 0;  // world units a second squared, downwards
    float startSize = 0.2f, endSize = 0.05f;
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 0};
    std::string sprite = "softCircle";
    bool additive = false;
};

struct EmitterItem {
    std::uint64_t id = 0;  // stable per emitter across frames (the component's handle)
    Mat4 world;  // particles start at its origin and fly along its up axis
    EmitterParams params;
    bool playing = false;
    // Changes each time play is called, so a replay restarts the emission even between two frames.
    std::uint32_t playCount = 0;
};

class ParticleSimulator {
public:
    // Advances every emitter by dt seconds and appends the living particles to `out`. Emitters missing
    // from the list are forgotten with their particles.
    void update(const std::vector<EmitterItem>& emitters, float dt, std::vector<ParticleItem>& out);
    size_t liveParticles() const;

private:
    struct Particle {
        Vec3 position, velocity;
        float age, lifetime, rotation;
    };
    struct State {
        std::vector<Particle> particles;
        std::uint32_t playCount = 0;
        float emitTime = 0;  // seconds into the current play
        float owed = 0;  // fractional particles carried to the next frame
        bool emitting = false;
    };
    void spawn(State& state, const EmitterItem& emitter);
    float random01();

    std::unordered_map<std::uint64_t, State> states_;
    std::uint32_t seed_ = 0x2545F491u;
};

}  // namespace render
