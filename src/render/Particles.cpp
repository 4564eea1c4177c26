/*
 * Simulates particles per emitter across frames and emits a drawable list. Each update() matches
 * emitters to stored state by id, starts or stops emission, spawns, moves, removes the expired and
 * appends the rest to the caller's list. Emitters absent from a call lose their state at its end.
 */
#include "render/Particles.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace render {

namespace {

Color lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

float ParticleSimulator::random01() {
    // xorshift32: cheap, and separate from the game's random numbers.
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    // The top 24 bits fit a float exactly, so the result is at least 0 and always below 1.
    return static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSimulator::spawn(State& state, const EmitterItem& emitter) {
    const EmitterParams& p = emitter.params;
    // A direction inside the cone around +Y, then turned into the emitter's frame.
    float cosMax = std::cos(std::clamp(p.spread, 0.0f, 180.0f) * kDegToRad);
    // Picking the cosine evenly, not the angle, spreads directions evenly over the cone instead of
    // crowding its axis. A spread of 180 gives cosMax = -1 and covers the whole sphere.
    float cosTheta = 1 - random01() * (1 - cosMax);
    float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
    float phi = random01() * 2 * kPi;
    Vec3 local{sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi)};
    // Normalizing removes the emitter's scale, so it does not alter the speed.
    Vec3 dir = emitter.world.transformDirection(local).normalized();
    // Speed varies by 25% and lifetime by 20% either way: a speed of 2 becomes 1.5 to 2.5.
    state.particles.push_back({emitter.world.column(3), dir * (p.speed * (0.75f + 0.5f * random01())), 0,
                               p.lifetime * (0.8f + 0.4f * random01()), random01() * 360});
}

void ParticleSimulator::update(const std::vector<EmitterItem>& emitters, float dt, std::vector<ParticleItem>& out) {
    std::unordered_set<std::uint64_t> seen;
    for (const EmitterItem& e : emitters) {
        seen.insert(e.id);
        State& s = states_[e.id];
        const EmitterParams& p = e.params;
        // A fresh state holds count 0, so a first play must carry a different count to start.
        if (e.playing && e.playCount != s.playCount) {
            s.playCount = e.playCount;
            s.emitting = true;
            s.emitTime = 0;
            s.owed = 0;
            for (int i = 0; i < p.burst; ++i) spawn(s, e);
        }
        // Stopping ends emission only; living particles carry on below.
        if (!e.playing) s.emitting = false;
        if (s.emitting && dt > 0) {
            float span = dt;
            // Only the part of the step inside the duration emits: with duration 1, emitTime 0.95
            // and dt 0.1, span is 0.05.
            if (!p.loop) span = std::max(0.0f, std::min(dt, p.duration - s.emitTime));
            s.emitTime += dt;
            if (!p.loop && s.emitTime >= p.duration) s.emitting = false;
            s.owed += p.rate * span;
            // A cap keeps a mistyped rate from flooding the frame.
            int count = std::min(static_cast<int>(s.owed), 2000);
            // Keeps the fraction, so a rate of 20 at 60 fps owes a third of a particle per frame
            // and spawns about one every third frame.
            s.owed -= static_cast<float>(count);
            for (int i = 0; i < count; ++i) spawn(s, e);
        }
        Vec3 gravity{0, -p.gravity, 0};
        for (Particle& q : s.particles) {
            q.age += dt;
            // Velocity is updated before position, so this step's gravity already affects the
            // move. Particles spawned in this call move too.
            q.velocity = q.velocity + gravity * dt;
            q.position = q.position + q.velocity * dt;
        }
        // Removal comes before output, so expired particles are not drawn.
        std::erase_if(s.particles, [](const Particle& q) { return q.age >= q.lifetime; });
        for (const Particle& q : s.particles) {
            float t = q.lifetime > 0 ? q.age / q.lifetime : 1;
            out.push_back({q.position, p.startSize + (p.endSize - p.startSize) * t, q.rotation, lerp(p.startColor, p.endColor, t),
                           p.sprite, p.additive});
        }
    }
    // An emitter that returns later starts from a fresh state.
    std::erase_if(states_, [&](const auto& kv) { return !seen.count(kv.first); });
}

size_t ParticleSimulator::liveParticles() const {
    size_t n = 0;
    for (const auto& [id, s] : states_) n += s.particles.size();
    return n;
}

}  // namespace render
