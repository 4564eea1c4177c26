/*
 * Emits, moves and ages particles. Effects enrol with EffectsSystem in awake(), and its phase
 * calls simulate() once a frame on those active and enabled. play() only sets flags, so the burst
 * and the first particles appear in the next simulate() with a positive dt.
 */
#include "platform/fx/ParticleEffect.h"

#include "platform/core/Scene.h"
#include "platform/fx/EffectsSystem.h"

#include <algorithm>
#include <cmath>

namespace px {

void EffectsSystem::add(ParticleEffect& effect) { effects_.emplace_back(&effect); }

void EffectsSystem::effectsPhase(float dt) {
    // The count is taken up front, so an effect added while the loop runs waits for the next
    // frame; indexing stays valid if the vector grows.
    const size_t n = effects_.size();
    for (size_t i = 0; i < n; ++i) {
        ParticleEffect* e = effects_[i].get();
        if (!e || !e->isActiveAndEnabled() || e->gameObject().destroyed()) continue;
        guarded(e, "particle effect", [&] { e->simulate(dt); });
    }
    std::erase_if(effects_, [](const Ref<ParticleEffect>& r) { return !r; });
}

void EffectsSystem::sceneCleared() {
    effects_.clear();
    random_.setSeed(kSeed);
}

void ParticleEffect::awake() { effects().add(*this); }

void ParticleEffect::onEnable() {
    if (playOnAwake) play();
}

void ParticleEffect::onDisable() { clear(); }

void ParticleEffect::play() {
    // Ignored while still emitting; once emission has ended it starts a new run beside the
    // particles still alive.
    if (emitting_) return;
    playing_ = emitting_ = everPlayed_ = true;
    ++playCount_;
    burstDue_ = true;
    elapsed_ = 0;
    emitCarry_ = 0;
}

// Particles already out live on and keep ageing in simulate(); clear() drops them too.
void ParticleEffect::stop() { playing_ = emitting_ = burstDue_ = false; }

void ParticleEffect::clear() {
    stop();
    particles_.clear();
}

void ParticleEffect::emit(int count) {
    Random& rnd = effects().random();
    const Vec3 origin = transform().position();
    const Quat turn = transform().rotation();
    const float cosSpread = std::cos(std::clamp(spread, 0.0f, 180.0f) * kDeg2Rad);
    // The limit counts living particles and the excess is dropped, not deferred: with maxParticles
    // 100 and 95 alive, emit(20) adds 5.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        // Uniform over the cap of the sphere within `spread` of the object's up.
        float cosTheta = lerp(1.0f, cosSpread, rnd.value());
        float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
        float phi = rnd.range(0.0f, 360.0f) * kDeg2Rad;
        Vec3 dir = turn * Vec3{sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi)};
        Particle p;
        p.position = radius > 0 ? origin + rnd.insideUnitSphere() * radius : origin;
        p.velocity = dir * speed;
        // The floor keeps age / lifetime in simulate() from dividing by zero.
        p.lifetime = std::max(lifetime, 0.01f);
        p.size = size;
        p.color = startColor;
        particles_.push_back(p);
    }
}

void ParticleEffect::simulate(float dt) {
    if (dt <= 0) return;
    const float finalSize = endSize < 0 ? size : endSize;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
        float t = std::min(p.age / p.lifetime, 1.0f);
        p.color = lerp(startColor, endColor, t);
        p.size = lerp(size, finalSize, t);
    }
    // Expired particles go before anything is emitted, which frees their room under maxParticles.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (burstDue_) {
        burstDue_ = false;
        emit(burst);
    }
    // A looping cycle is never shorter than 0.01 s, so one step cannot wrap without end.
    const float cycle = loop ? std::max(duration, 0.01f) : std::max(duration, 0.0f);
    float left = dt;
    while (emitting_) {
        // A step is split where a cycle ends. With duration 1, elapsed_ 0.75 and dt 0.5, the first
        // pass covers 0.25; a looping effect then bursts again and covers the other 0.25.
        float span = std::min(left, cycle - elapsed_);
        // The fraction carries over: at rate 10 and dt 0.25, 2.5 emits 2 and keeps 0.5, so the
        // next step reaches 3.
        emitCarry_ += std::max(rate, 0.0f) * span;
        int count = static_cast<int>(emitCarry_);
        emitCarry_ -= static_cast<float>(count);
        emit(count);
        elapsed_ += span;
        left -= span;
        if (elapsed_ + 1e-6f < cycle) break;
        if (!loop) {
            emitting_ = false;
        } else {
            elapsed_ = 0;
            emit(burst);
            if (left <= 0) break;
        }
    }

    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
    // everPlayed_ spares an effect that has not been played yet; one ended by stop() still goes
    // once its last particle has died.
    if (destroyWhenDone && everPlayed_ && !playing_ && particles_.empty()) destroy(gameObject());
}


}  // namespace px
