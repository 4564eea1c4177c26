// The renderer's particle simulation: bursts, steady rates, one-shot and looping emission, lifetimes,
// gravity, replays and forgotten emitters.
#ifdef PHALANX_HAS_RENDER

#include "render/Particles.h"

#include <gtest/gtest.h>

namespace {

using render::EmitterItem;
using render::ParticleItem;
using render::ParticleSimulator;

EmitterItem emitter(std::uint64_t id) {
    EmitterItem e;
    e.id = id;
    e.playing = true;
    e.playCount = 1;
    e.params.rate = 0;
    e.params.lifetime = 1;
    e.params.speed = 0;
    return e;
}

// Runs the simulator for `frames` steps of dt and returns the particles of the last one.
std::vector<ParticleItem> run(ParticleSimulator& sim, const std::vector<EmitterItem>& emitters, int frames, float dt = 0.05f) {
    std::vector<ParticleItem> out;
    for (int i = 0; i < frames; ++i) {
        out.clear();
        sim.update(emitters, dt, out);
    }
    return out;
}

TEST(Particles, EmissionFollowsBurstRateDurationAndLifetime) {
    struct Case {
        const char* what;
        int burst;
        float rate, duration, lifetime;
        bool loop;
        int frames;  // of 0.05 s
        size_t minAlive, maxAlive;
    };
    // Lifetimes vary by +-20 %, so counts near a lifetime's end have a range.
    const Case cases[] = {
        {"a burst appears at once", 12, 0, 1, 1, false, 1, 12, 12},
        {"a burst is gone after its lifetime", 12, 0, 1, 0.5f, false, 20, 0, 0},
        {"a steady rate emits rate x time", 0, 40, 10, 10, false, 20, 39, 41},
        {"a one-shot stops after its duration", 0, 40, 0.5f, 10, false, 40, 19, 21},
        {"a loop keeps emitting past its duration", 0, 40, 0.5f, 10, true, 40, 79, 81},
        {"old particles die while new ones come", 0, 100, 10, 0.5f, false, 40, 40, 60},
    };
    for (const Case& c : cases) {
        ParticleSimulator sim;
        EmitterItem e = emitter(1);
        e.params.burst = c.burst;
        e.params.rate = c.rate;
        e.params.duration = c.duration;
        e.params.lifetime = c.lifetime;
        e.params.loop = c.loop;
        auto out = run(sim, {e}, c.frames);
        EXPECT_GE(out.size(), c.minAlive) << c.what;
        EXPECT_LE(out.size(), c.maxAlive) << c.what;
    }
}

TEST(Particles, MoveAlongTheEmitterUpAndFallWithGravity) {
    ParticleSimulator sim;
    EmitterItem e = emitter(1);
    e.world = render::Mat4::translation({3, 1, 0});
    e.params.burst = 20;
    e.params.spread = 0;
    e.params.speed = 4;
    auto out = run(sim, {e}, 5);  // 0.25 s
    ASSERT_EQ(out.size(), 20u);
    for (const ParticleItem& p : out) {
        EXPECT_NEAR(p.position.x, 3, 1e-4f);
        EXPECT_GT(p.position.y, 1 + 0.7f);  // at least 0.75 x speed x 0.25 s upwards
    }

    ParticleSimulator falling;
    e.params.speed = 0;
    e.params.gravity = 10;
    out = run(falling, {e}, 4);  // 0.2 s, integrated per frame
    ASSERT_FALSE(out.empty());
    EXPECT_LT(out[0].position.y, 1 - 0.15f);
    EXPECT_GT(out[0].position.y, 1 - 0.35f);
}

TEST(Particles, SizeAndColourGoFromStartToEnd) {
    ParticleSimulator sim;
    EmitterItem e = emitter(1);
    e.params.burst = 1;
    e.params.lifetime = 100;  // so the particle's age share stays small and known
    e.params.startSize = 1;
    e.params.endSize = 0;
    e.params.startColor = {1, 0, 0, 1};
    e.params.endColor = {0, 0, 1, 0};
    auto first = run(sim, {e}, 1);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_GT(first[0].size, 0.99f);
    EXPECT_GT(first[0].color.r, 0.99f);
    std::vector<ParticleItem> later;
    sim.update({e}, 40, later);  // well past half of any lifetime in 80..120 s
    ASSERT_EQ(later.size(), 1u);
    EXPECT_LT(later[0].size, 0.65f);
    EXPECT_LT(later[0].color.r, 0.65f);
    EXPECT_GT(later[0].color.b, 0.35f);
}

TEST(Particles, PlayAgainRestartsAndMissingEmittersAreForgotten) {
    ParticleSimulator sim;
    EmitterItem e = emitter(7);
    e.params.burst = 5;
    e.params.lifetime = 10;
    EXPECT_EQ(run(sim, {e}, 3).size(), 5u);  // the same play: no second burst
    e.playCount = 2;
    EXPECT_EQ(run(sim, {e}, 1).size(), 10u);
    e.playing = false;
    e.playCount = 3;
    EXPECT_EQ(run(sim, {e}, 1).size(), 10u) << "stopping keeps living particles but starts nothing";
    EmitterItem other = emitter(8);
    run(sim, {other}, 1);
    EXPECT_EQ(sim.liveParticles(), 0u);
}

}  // namespace

#endif  // PHALANX_HAS_RENDER
