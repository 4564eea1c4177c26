// Particles as the renderer draws them: exactly the particles the engine's effects simulated, where,
// how big and in what colour the engine left them. Building the draw list moves nothing, a moved effect
// leaves its particles behind, and a one-shot effect's particles go with its object.
#include "platform/core/Scene.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/gfx/MeshRenderer.h"
#include "render/SceneDrawList.h"
#include "support/Engine.h"

#include <gtest/gtest.h>

namespace {

px::ParticleEffect& sparks(px::Vec3 at) {
    px::scene().createObject("MainCamera").addComponent<px::Camera>();
    auto& o = px::scene().createObject("Sparks");
    o.transform().setPosition(at);
    auto& fx = o.addComponent<px::ParticleEffect>();
    fx.burst = 12;
    fx.rate = 20;
    fx.lifetime = 0.5f;
    fx.speed = 3;
    fx.spread = 60;
    fx.gravity = 9;
    fx.size = 0.4f;
    fx.endSize = 0.1f;
    fx.startColor = {1, 0.5f, 0, 1};
    fx.endColor = {1, 0, 0, 0};
    return fx;
}

void expectDrawnAsSimulated(const render::DrawList& list, const px::ParticleEffect& fx) {
    const auto& simulated = fx.particles();
    ASSERT_EQ(list.particles.size(), simulated.size());
    for (size_t i = 0; i < simulated.size(); ++i) {
        const render::ParticleItem& drawn = list.particles[i];
        const px::Particle& p = simulated[i];
        EXPECT_EQ(drawn.position.x, p.position.x);
        EXPECT_EQ(drawn.position.y, p.position.y);
        EXPECT_EQ(drawn.position.z, p.position.z);
        EXPECT_EQ(drawn.size, p.size);
        EXPECT_EQ(drawn.color.g, p.color.g);
        EXPECT_EQ(drawn.color.a, p.color.a);
    }
}

TEST(Particles, TheDrawListHoldsWhatTheEngineSimulated) {
    test::resetEngine();
    auto& fx = sparks({2, 1, 3});
    render::SceneDrawList walker;
    test::step(10);
    ASSERT_GT(fx.particles().size(), 12u) << "the burst and some of the rate";
    expectDrawnAsSimulated(walker.build(), fx);
    // Drawing twice, with no frame between, moves and ages nothing.
    std::vector<px::Particle> before = fx.particles();
    expectDrawnAsSimulated(walker.build(), fx);
    ASSERT_EQ(fx.particles().size(), before.size());
    EXPECT_EQ(fx.particles().back().position.y, before.back().position.y);
    // Later frames: aged, fallen, faded, still exactly as simulated.
    test::step(20);
    expectDrawnAsSimulated(walker.build(), fx);
    fx.stop();
    test::step(40);
    EXPECT_TRUE(walker.build().particles.empty()) << "every particle has lived its half second";
}

TEST(Particles, AMovedEffectLeavesItsParticlesBehind) {
    test::resetEngine();
    auto& fx = sparks({0, 0, 0});
    fx.rate = 0;
    fx.gravity = 0;
    fx.speed = 0;
    fx.lifetime = 10;
    test::step(2);
    fx.transform().setPosition({5, 0, 0});
    fx.transform().setEulerAngles({0, 90, 0});
    render::SceneDrawList walker;
    const render::DrawList& list = walker.build();
    ASSERT_EQ(list.particles.size(), 12u);
    for (const auto& p : list.particles) EXPECT_NEAR(p.position.x, 0, 1e-5f) << "drawn where they were born";
}

TEST(Particles, AOneShotEffectGoesWithItsParticles) {
    test::resetEngine();
    auto& fx = sparks({0, 0, 0});
    fx.rate = 0;
    fx.duration = 0;
    fx.destroyWhenDone = true;
    render::SceneDrawList walker;
    test::step();
    EXPECT_EQ(walker.build().particles.size(), 12u);
    test::step(60);
    EXPECT_EQ(px::scene().find("Sparks"), nullptr);
    EXPECT_TRUE(walker.build().particles.empty());
}

}  // namespace
