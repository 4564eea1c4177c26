// Particle effects: how many particles a play emits, how they move, age and fade, stopping, looping,
// one-shot effects that remove themselves, and runs that repeat exactly.
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/fx/ParticleEffect.h"
#include "support/Engine.h"

#include <gtest/gtest.h>

namespace {

constexpr float kSixteenth = 1.0f / 16;  // exact in binary, so rates add up without rounding

// Creates the object, empties its effect and returns a reference to the component. A lifetime of
// 100 seconds outlasts the runs that keep it, so the particle count there equals the number
// emitted, and zero spread sends particles straight along the object's up.
px::ParticleEffect& effect(const char* name = "Fx") {
    auto& fx = px::scene().createObject(name).addComponent<px::ParticleEffect>();
    // clear() has to end the running play as well as drop its particles: play() changes nothing
    // while an effect is emitting, so the play each test starts would otherwise be ignored.
    fx.clear();  // playOnAwake already started it; each test sets it up and plays it itself
    fx.lifetime = 100;
    fx.spread = 0;
    return fx;
}

TEST(ParticleEffect, APlayEmitsItsBurstAndItsRateForItsDuration) {
    struct Case {
        int burst;
        float rate;
        float duration;
        bool loop;
        float seconds;
        size_t expect;
    };
    // The looping case runs for 2.5 cycles of one second: two full ones give 3 + 4 each, and the
    // half cycle gives its burst of 3 plus 4 × 0.5 = 2, in total 19.
    std::vector<Case> cases = {
        {5, 10, 1, false, 2, 15},  // burst plus rate × duration, then nothing more
        {0, 10, 1, false, 0.5f, 5},
        {8, 0, 0, false, 1, 8},    // a burst alone
        {3, 4, 1, true, 2.5f, 3 + 4 + 3 + 4 + 3 + 2},  // every cycle bursts again
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "burst " << c.burst << " rate " << c.rate << " loop " << c.loop);
        // Each case starts from a fresh engine, so the reference from the previous round must not
        // be used past this point.
        test::resetEngine();
        auto& fx = effect();
        fx.burst = c.burst;
        fx.rate = c.rate;
        fx.duration = c.duration;
        fx.loop = c.loop;
        fx.play();
        // The division is exact, so the cast drops nothing: 2 seconds are 32 steps, half a second
        // is 8 and 2.5 seconds are 40.
        test::step(static_cast<int>(c.seconds / kSixteenth), kSixteenth);
        EXPECT_EQ(fx.particles().size(), c.expect);
    }
}

TEST(ParticleEffect, PlayingAgainWhileEmittingChangesNothing) {
    test::resetEngine();
    auto& fx = effect();
    fx.burst = 4;
    fx.rate = 0;
    // Read before playing and compared as a difference, since the play started on awake in
    // effect() may already have been counted.
    unsigned plays = fx.playCount();
    fx.play();
    fx.play();
    test::step();
    // The first two calls fall in the same frame, this one after the effect has been stepped. A
    // restart at either point would burst again and give 8 particles or more instead of 4.
    fx.play();
    test::step();
    EXPECT_EQ(fx.particles().size(), 4u);
    EXPECT_EQ(fx.playCount(), plays + 1);
}

TEST(ParticleEffect, ParticlesMoveFromTheObjectAlongItsUpAndFadeWithAge) {
    test::resetEngine();
    auto& fx = effect();
    fx.gameObject().transform().setPosition({1, 2, 3});
    fx.gameObject().transform().setEulerAngles({90, 0, 0});  // up now points along +Z
    fx.burst = 1;
    fx.rate = 0;
    fx.speed = 2;
    fx.lifetime = 1;
    fx.size = 0.4f;
    fx.endSize = 0;
    fx.startColor = {1, 0, 0, 1};
    fx.endColor = {1, 0, 0, 0};
    fx.play();
    // The first step only brings the particle into being with age zero; it starts to move and age
    // with the step after that.
    test::step(1, kSixteenth);  // born at the object
    ASSERT_EQ(fx.particles().size(), 1u);
    EXPECT_NEAR(fx.particles()[0].position.z, 3, 1e-5);
    // Eight steps are 0.5 seconds: at speed 2 the particle covers 1 unit, from z = 3 to 4, while
    // size and alpha are halfway, 0.4 to 0.2 and 1 to 0.5.
    test::step(8, kSixteenth);  // half its life
    // Read this reference only before the next step, which removes the particle it refers to.
    const px::Particle& p = fx.particles()[0];
    EXPECT_NEAR(p.position.x, 1, 1e-4);
    EXPECT_NEAR(p.position.y, 2, 1e-4);
    EXPECT_NEAR(p.position.z, 4, 1e-4);
    EXPECT_NEAR(p.color.a, 0.5f, 1e-5);
    EXPECT_NEAR(p.size, 0.2f, 1e-5);
    // With the birth step not counted, the age is now 16 × 1/16 = 1, equal to the lifetime. A
    // particle is therefore gone on reaching its lifetime, not one step later.
    test::step(8, kSixteenth);
    EXPECT_TRUE(fx.particles().empty()) << "gone at the end of its lifetime";
}

TEST(ParticleEffect, GravityPullsParticlesDown) {
    test::resetEngine();
    auto& fx = effect();
    fx.burst = 1;
    fx.rate = 0;
    fx.speed = 0;
    fx.gravity = 10;
    fx.play();
    // One step for the birth and 16 for the fall make one second, so the ideal drop is 10 / 2 = 5
    // units. The limit of 4 leaves room for the error of adding up the motion in steps.
    test::step(17, kSixteenth);
    EXPECT_LT(fx.particles()[0].position.y, -4.0f);
}

TEST(ParticleEffect, StopEndsEmissionAndTheParticlesLiveOut) {
    test::resetEngine();
    auto& fx = effect();
    // Rate 16 gives one particle per step, and a lifetime of 0.5 seconds is 8 steps, so births and
    // deaths balance long before the 16 steps are over.
    fx.rate = 16;
    fx.loop = true;
    fx.lifetime = 0.5f;
    unsigned plays = fx.playCount();
    fx.play();
    test::step(16, kSixteenth);
    EXPECT_TRUE(fx.isPlaying());
    size_t alive = fx.particles().size();
    EXPECT_GT(alive, 0u);
    fx.stop();
    EXPECT_FALSE(fx.isPlaying());
    // isPlaying() tells of emission, while isAlive() stays true as long as particles are left.
    EXPECT_TRUE(fx.isAlive());
    test::step(1, kSixteenth);
    EXPECT_LT(fx.particles().size(), alive) << "no new ones, the old ones age";
    // Together with the step above this makes 9 steps since stop(), one more than the 8 that the
    // youngest particle can live.
    test::step(8, kSixteenth);
    EXPECT_FALSE(fx.isAlive());
    fx.play();
    test::step(1, kSixteenth);
    EXPECT_EQ(fx.particles().size(), 1u) << "a stopped effect plays again";
    EXPECT_EQ(fx.playCount(), plays + 2);
}

TEST(ParticleEffect, AOneShotEffectRemovesItsObjectOnceItsLastParticleHasDied) {
    test::resetEngine();
    auto& obj = px::scene().createObject("Blood");
    // The object is off while the component is added and set up, because playOnAwake would
    // otherwise start the effect with its default values.
    obj.setActive(false);
    auto& fx = obj.addComponent<px::ParticleEffect>();
    fx.burst = 6;
    fx.rate = 0;
    fx.duration = 0.2f;
    fx.lifetime = 0.5f;
    fx.destroyWhenDone = true;
    obj.setActive(true);  // plays on awake, as a template instance does
    // The Ref turns false once the object is destroyed. The plain references obj and fx give no
    // such sign, so the test asks the Ref before it touches fx again.
    px::Ref<px::GameObject> blood(&obj);
    // After 7 steps the burst, born in the first, is 6/16 = 0.375 seconds old and still alive. Two
    // more steps bring it to 0.5, its lifetime, and the object goes with it.
    test::step(7, kSixteenth);
    ASSERT_TRUE(blood);
    EXPECT_FALSE(fx.particles().empty());
    test::step(2, kSixteenth);
    EXPECT_FALSE(blood);
}

TEST(ParticleEffect, AnEffectThatNeverPlayedOrStillLoopsStays) {
    test::resetEngine();
    auto& idle = px::scene().createObject("Waiting");
    idle.setActive(false);
    auto& waiting = idle.addComponent<px::ParticleEffect>();
    waiting.playOnAwake = false;
    // destroyWhenDone acts after a play has finished. An effect that has not played yet has no
    // particles either, but must not be taken for a finished one.
    waiting.destroyWhenDone = true;
    idle.setActive(true);
    auto& looping = px::scene().createObject("Looping").addComponent<px::ParticleEffect>();
    looping.loop = true;
    looping.destroyWhenDone = true;
    // Short enough for the last particles to die within the ten steps that follow stop().
    looping.lifetime = 0.1f;
    px::Ref<px::GameObject> a(&waiting.gameObject()), b(&looping.gameObject());
    test::step(120);
    EXPECT_TRUE(a);
    EXPECT_TRUE(b);
    looping.stop();
    test::step(10);
    EXPECT_FALSE(b);
}

TEST(ParticleEffect, SwitchingTheObjectOffClearsItAndOnPlaysItAgain) {
    test::resetEngine();
    // Made without effect(), because here the play started on awake is the one under test.
    auto& fx = px::scene().createObject("Heal").addComponent<px::ParticleEffect>();
    fx.lifetime = 5;
    test::step(30);
    EXPECT_FALSE(fx.particles().empty());
    fx.gameObject().setActive(false);
    // No step lies between the switch and these checks, so clearing and replaying must happen
    // inside setActive() itself.
    EXPECT_TRUE(fx.particles().empty());
    EXPECT_FALSE(fx.isPlaying());
    fx.gameObject().setActive(true);
    EXPECT_TRUE(fx.isPlaying());
}

TEST(ParticleEffect, TheSameRunGivesTheSameParticlesAndLeavesTheGamesRandomNumbersAlone) {
    // Returns a copy of the particles, as the next run resets the engine that holds the effect.
    auto run = [] {
        test::resetEngine(7);
        auto& fx = effect();
        fx.spread = 180;
        fx.radius = 0.5f;
        fx.burst = 20;
        fx.play();
        test::step(10);
        return fx.particles();
    };
    auto first = run();
    // The first number drawn after a run. Had the effect taken its spread from the game's
    // generator, this would differ from the first number after seeding with 7, which the end of
    // the test draws for comparison.
    std::uint64_t gameNumber = px::random().next();
    auto second = run();
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i].position, second[i].position) << i;
    // Guards the comparison above: with spread and radius set, particles must differ within a run,
    // or two equal runs would prove nothing.
    EXPECT_NE(first[0].position, first[1].position);
    px::random().setSeed(7);
    EXPECT_EQ(px::random().next(), gameNumber);
}

TEST(ParticleEffect, EmissionPausesAtTheCap) {
    test::resetEngine();
    auto& fx = effect();
    fx.burst = 50;
    // The burst of 50 is cut to 30. The long lifetime set in effect() means that no particle dies
    // and makes room.
    fx.maxParticles = 30;
    fx.play();
    test::step();
    EXPECT_EQ(fx.particles().size(), 30u);
}

}  // namespace
