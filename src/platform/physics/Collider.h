#pragma once
// Collision volumes: a box, a sphere or a capsule around the object's position (moved by `center`) that
// turns and scales with the object.
//
// A collider on an object with a Rigidbody (on itself or a parent) moves with that body; any other
// collider is static: code may move it, and the physics step picks up its new place before each step.
// A trigger (`isTrigger`) blocks nothing; it reports enter, stay and exit to the behaviours of both
// objects when it overlaps another collider and at least one of the two has a rigid body.
// Switching the component off (setEnabled(false)) or its object off takes it out of the world.
#include "platform/content/Registry.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

#include <cstdint>

namespace px {

class Rigidbody;
namespace detail {
struct PhysicsEntry;
}

enum class ShapeKind { Box, Sphere, Capsule };

class Collider : public Behaviour {
public:
    // The shape is kept behind setters, so that the physics world hears of a change and a step looks
    // only at the colliders that changed or moved.

    // Offset of the volume's centre from the object's position, in the object's local (scaled) space.
    const Vec3& center() const { return center_; }
    void setCenter(Vec3 c) {
        center_ = c;
        shapeChanged();
    }
    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool on) {
        isTrigger_ = on;
        shapeChanged();
    }
    // Sliding friction against other colliders; a contact uses the product of both sides' values
    // (0 slides freely along walls). A body of several colliders uses the first one's.
    float friction = 0.6f;

    ShapeKind kind() const { return kind_; }
    // Creation order across the program; trigger events and queries are ordered by it.
    std::uint64_t id() const { return id_; }
    // The switched-on Rigidbody this collider moves with (on its object or the nearest parent), or unset.
    Ref<Rigidbody> attachedRigidbody() const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

protected:
    explicit Collider(ShapeKind kind);
    // A field of the shape was set: the next step works the volume out again if it differs.
    void shapeChanged();

private:
    friend class Physics;
    Vec3 center_{};
    bool isTrigger_ = false;
    bool queued_ = false;                  // on the physics world's list of colliders to look at
    ShapeKind kind_;
    std::uint64_t id_;
    bool registered_ = false;              // in the physics world's list (switched on, object active)
    detail::PhysicsEntry* entry_ = nullptr;  // the Bullet object holding this volume, owned by the world
    int childIndex_ = 0;                     // its place in that object's compound shape
    Rigidbody* attached_ = nullptr;        // resolved by the world; cleared when that body leaves
    const GameObject* parentSeen_ = nullptr;
};

// A box of `size` (world units before the object's scale), centred on `center`.
class BoxCollider : public Collider {
public:
    BoxCollider() : Collider(ShapeKind::Box) {}
    const Vec3& size() const { return size_; }
    void setSize(Vec3 s) {
        size_ = s;
        shapeChanged();
    }

    static void describe(Fields<BoxCollider>& f) {
        f.field("center", &Collider::center, &Collider::setCenter)
            .field("size", &BoxCollider::size, &BoxCollider::setSize)
            .field("isTrigger", &Collider::isTrigger, &Collider::setTrigger)
            .field("friction", &Collider::friction);
    }

private:
    Vec3 size_{1, 1, 1};
};

// A sphere; the radius scales with the largest axis of the object's scale.
class SphereCollider : public Collider {
public:
    SphereCollider() : Collider(ShapeKind::Sphere) {}
    float radius() const { return radius_; }
    void setRadius(float r) {
        radius_ = r;
        shapeChanged();
    }

    static void describe(Fields<SphereCollider>& f) {
        f.field("center", &Collider::center, &Collider::setCenter)
            .field("radius", &SphereCollider::radius, &SphereCollider::setRadius)
            .field("isTrigger", &Collider::isTrigger, &Collider::setTrigger)
            .field("friction", &Collider::friction);
    }

private:
    float radius_ = 0.5f;
};

// A capsule along one local axis (`direction` 0 = X, 1 = Y, 2 = Z); `height` is the whole length,
// caps included, so a height below twice the radius makes a sphere. The radius scales with the larger
// of the two other axes of the object's scale, the height with the capsule's own axis.
class CapsuleCollider : public Collider {
public:
    CapsuleCollider() : Collider(ShapeKind::Capsule) {}
    float radius() const { return radius_; }
    void setRadius(float r) {
        radius_ = r;
        shapeChanged();
    }
    float height() const { return height_; }
    void setHeight(float h) {
        height_ = h;
        shapeChanged();
    }
    int direction() const { return direction_; }
    void setDirection(int axis) {
        direction_ = axis;
        shapeChanged();
    }

    static void describe(Fields<CapsuleCollider>& f) {
        f.field("center", &Collider::center, &Collider::setCenter)
            .field("radius", &CapsuleCollider::radius, &CapsuleCollider::setRadius)
            .field("height", &CapsuleCollider::height, &CapsuleCollider::setHeight)
            .field("direction", &CapsuleCollider::direction, &CapsuleCollider::setDirection)
            .field("isTrigger", &Collider::isTrigger, &Collider::setTrigger)
            .field("friction", &Collider::friction);
    }

private:
    float radius_ = 0.5f;
    float height_ = 2;
    int direction_ = 1;
};

}  // namespace px
