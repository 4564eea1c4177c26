/*
 * Turns forces into immediate velocity changes and passes sleep and wake requests to the physics
 * world. The body joins that world when enabled and leaves it when disabled; a sleep requested
 * while unregistered is remembered in a flag.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/core/Time.h"
#include "platform/physics/Physics.h"

#include <algorithm>

namespace px {

namespace {
std::uint64_t nextBodyId = 1;
}

Rigidbody::Rigidbody() : id_(nextBodyId++) {}

void Rigidbody::onEnable() { physics().add(*this); }
void Rigidbody::onDisable() { physics().remove(*this); }

void Rigidbody::addForce(Vec3 force, ForceMode mode) {
    if (isKinematic) return;
    const float m = std::max(mass, 1e-7f);
    const float dt = time().fixedDeltaTime;
    Vec3 change;
    switch (mode) {
        // With mass 2 and a step of 0.02 s, a force of 100 adds 100 * 0.02 / 2 = 1 to the
        // velocity.
        case ForceMode::Force: change = force * (dt / m); break;
        case ForceMode::Acceleration: change = force * dt; break;
        case ForceMode::Impulse: change = force / m; break;
        case ForceMode::VelocityChange: change = force; break;
    }
    if (constraints & RigidbodyConstraints::FreezePositionX) change.x = 0;
    if (constraints & RigidbodyConstraints::FreezePositionY) change.y = 0;
    if (constraints & RigidbodyConstraints::FreezePositionZ) change.z = 0;
    // A change that is zero, or frozen away on its axes, must not wake a sleeping body.
    if (change.sqrLength() == 0) return;
    velocity += change;
    wakeUp();
}

void Rigidbody::sleep() {
    velocity = {};
    angularVelocity = {};
    if (registered_) physics().sleep(*this);
    else sleepRequested_ = true;
}

void Rigidbody::wakeUp() {
    sleepRequested_ = false;
    if (registered_) physics().wake(*this);
    sleeping_ = false;
}

bool Rigidbody::isSleeping() const { return sleeping_ || sleepRequested_; }

}  // namespace px
