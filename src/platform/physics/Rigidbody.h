#pragma once
// A rigid body: the object's colliders (on itself and on children without a body of their own) move
// together as one body in the physics world.
//
// Dynamic bodies are moved by the physics step, which writes their position and rotation back to the
// object after each step; code that sets the object's transform teleports the body. Kinematic bodies
// (`isKinematic`) follow their object's transform, pushing dynamic bodies aside, and are never moved
// by the world. The public fields are read by the next physics step; `velocity` and `angularVelocity`
// are written back after each step, so they always show the body's current motion.
#include "platform/content/Registry.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

#include <cstdint>

namespace px {

namespace detail {
struct PhysicsEntry;
}

// Bits of Rigidbody::constraints; a frozen axis keeps its position or rotation under every force.
struct RigidbodyConstraints {
    enum : int {
        None = 0,
        FreezePositionX = 2,
        FreezePositionY = 4,
        FreezePositionZ = 8,
        FreezeRotationX = 16,
        FreezeRotationY = 32,
        FreezeRotationZ = 64,
        FreezePosition = 14,
        FreezeRotation = 112,
        FreezeAll = 126,
    };
};

enum class ForceMode {
    Force,           // mass × units/s², over one fixed step
    Acceleration,    // units/s², over one fixed step, whatever the mass
    Impulse,         // mass × units/s, at once: velocity changes by impulse / mass
    VelocityChange,  // units/s, at once, whatever the mass
};

class Rigidbody : public Behaviour {
public:
    float mass = 1;              // > 0; smaller values count as 1e-7
    bool isKinematic = false;
    bool useGravity = true;
    float drag = 0;              // fraction of linear velocity lost per second, 0..1
    float angularDrag = 0.05f;   // fraction of angular velocity lost per second, 0..1
    int constraints = RigidbodyConstraints::None;
    Vec3 velocity{};             // units per second
    Vec3 angularVelocity{};      // radians per second about each world axis

    // Changes the velocity at once by the given amount (see ForceMode) and wakes the body.
    // Frozen position axes are left alone; a kinematic body ignores forces.
    void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
    // Brings the body to rest until a force, a velocity change, a teleport or a touch wakes it.
    void sleep();
    void wakeUp();
    bool isSleeping() const;

    bool freezeRotation() const { return (constraints & RigidbodyConstraints::FreezeRotation) == RigidbodyConstraints::FreezeRotation; }
    void setFreezeRotation(bool on) {
        constraints = on ? constraints | RigidbodyConstraints::FreezeRotation : constraints & ~RigidbodyConstraints::FreezeRotation;
    }
    std::uint64_t id() const { return id_; }

    Rigidbody();
    void onEnable() override;
    void onDisable() override;

    static void describe(Fields<Rigidbody>& f) {
        f.field("mass", &Rigidbody::mass)
            .field("isKinematic", &Rigidbody::isKinematic)
            .field("useGravity", &Rigidbody::useGravity)
            .field("drag", &Rigidbody::drag)
            .field("angularDrag", &Rigidbody::angularDrag)
            .field("constraints", &Rigidbody::constraints)
            .field("velocity", &Rigidbody::velocity)
            .field("angularVelocity", &Rigidbody::angularVelocity);
    }

private:
    friend class Physics;
    std::uint64_t id_;
    bool registered_ = false;
    detail::PhysicsEntry* entry_ = nullptr;
    bool sleepRequested_ = false;  // sleep() before the body reached the world
    bool sleeping_ = false;        // as of the last step
};

}  // namespace px
