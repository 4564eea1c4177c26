#pragma once
// Particle effects: blood, smoke, sparks, hearts. An effect emits particles from its object's position
// while it plays; the engine moves and ages them every frame (after the animators, with scaled time, in
// the order effects first woke) and the renderer draws what particles() holds. Particles live in world
// space: an effect that moves leaves its particles behind.
//
// A play lasts `duration` seconds of emission (a looping effect starts again at the end, bursting again),
// then the effect waits for its last particle to die; `destroyWhenDone` then destroys the object, which
// is how one-shot templates (blood, debris smoke) clean up after themselves.
#include "platform/content/Registry.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Random.h"

#include <vector>

namespace px {

struct Particle {
    Vec3 position;  // world
    Vec3 velocity;  // world units per second
    float age = 0;  // seconds
    float lifetime = 1;
    float size = 0.2f;  // world units across
    Color color;
};

class ParticleEffect : public Behaviour {
public:
    float duration = 1;        // seconds of emission per play (per cycle when looping)
    bool loop = false;
    bool playOnAwake = true;   // plays whenever the object becomes active
    bool destroyWhenDone = false;
    float rate = 10;           // particles per second while emitting
    int burst = 0;             // particles emitted at once at the start of each cycle
    int maxParticles = 200;    // emission pauses while this many are alive
    float lifetime = 1;        // seconds
    float speed = 2;           // world units per second at birth
    float spread = 30;         // degrees from the object's up; 180 sends particles every way
    float radius = 0;          // particles are born within this distance of the object
    float gravity = 0;         // world units per second squared, downwards
    float size = 0.2f;
    float endSize = -1;        // size at the end of a particle's life; negative keeps `size`
    Color startColor = Color::white();
    Color endColor{1, 1, 1, 0};

    static void describe(Fields<ParticleEffect>& f) {
        f.field("duration", &ParticleEffect::duration)
            .field("loop", &ParticleEffect::loop)
            .field("playOnAwake", &ParticleEffect::playOnAwake)
            .field("destroyWhenDone", &ParticleEffect::destroyWhenDone)
            .field("rate", &ParticleEffect::rate)
            .field("burst", &ParticleEffect::burst)
            .field("maxParticles", &ParticleEffect::maxParticles)
            .field("lifetime", &ParticleEffect::lifetime)
            .field("speed", &ParticleEffect::speed)
            .field("spread", &ParticleEffect::spread)
            .field("radius", &ParticleEffect::radius)
            .field("gravity", &ParticleEffect::gravity)
            .field("size", &ParticleEffect::size)
            .field("endSize", &ParticleEffect::endSize)
            .field("startColor", &ParticleEffect::startColor)
            .field("endColor", &ParticleEffect::endColor);
    }

    // Starts emitting. An effect that is still emitting goes on as it is; one that has stopped or
    // finished its emission starts a new play (its burst comes in the next simulation step).
    void play();
    // Stops emitting; the particles already out live to the end of their lifetime.
    void stop();
    // Stops emitting and removes every particle at once.
    void clear();
    // From play() until stop(), or until a play that does not loop has emitted its last particle and
    // that particle has died.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    // Playing or particles still alive.
    bool isAlive() const { return playing_ || !particles_.empty(); }
    // Counts the plays that started, so a reader can tell a replay from a play that goes on.
    unsigned playCount() const { return playCount_; }

    // What the renderer draws: the living particles, oldest first.
    const std::vector<Particle>& particles() const { return particles_; }

    // One step of dt seconds (the effects phase calls this; tests may too).
    void simulate(float dt);

    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    void emit(int count);

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    bool burstDue_ = false;
    bool everPlayed_ = false;
    float elapsed_ = 0;    // seconds into the current cycle
    float emitCarry_ = 0;  // fraction of a particle owed to the next step
    unsigned playCount_ = 0;
};

}  // namespace px
