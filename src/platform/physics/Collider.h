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
    // Offset of the volume's centre from the object's position, in the object's local (scaled) space.
    Vec3 center{};
    bool isTrigger = false;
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

private:
    friend class Physics;
    ShapeKind kind_;
    std::uint64_t id_;
    bool registered_ = false;              // in the physics world's list (switched on, object active)
    detail::PhysicsEntry* entry_ = nullptr;  // the Bullet object holding this volume, owned by the world
    int childIndex_ = 0;                     // its place in that object's compound shape
    Rigidbody* attached_ = nullptr;        // resolved by the world; cleared when that body leaves
    const GameObject* parentSeen_ = nullptr;
    // The shape as the world last found it still fitting what it built: the fields that make it, the
    // object's layer and the change stamps of the object's transform (and of its body's, for a part of
    // a body). While all of them match, the step need not work the shape out again.
    struct ShapeSeen {
        Vec3 center{}, size{};
        float radius = 0, height = 0;
        int direction = 0, layer = 0;
        bool isTrigger = false;
        std::uint64_t stamp = 0, bodyStamp = 0;
        bool operator==(const ShapeSeen&) const = default;
    };
    ShapeSeen shapeSeen_;
    bool shapeSeenSet_ = false;
};

// A box of `size` (world units before the object's scale), centred on `center`.
class BoxCollider : public Collider {
public:
    Vec3 size{1, 1, 1};
    BoxCollider() : Collider(ShapeKind::Box) {}

    static void describe(Fields<BoxCollider>& f) {
        f.field("center", &Collider::center)
            .field("size", &BoxCollider::size)
            .field("isTrigger", &Collider::isTrigger)
            .field("friction", &Collider::friction);
    }
};

// A sphere; the radius scales with the largest axis of the object's scale.
class SphereCollider : public Collider {
public:
    float radius = 0.5f;
    SphereCollider() : Collider(ShapeKind::Sphere) {}

    static void describe(Fields<SphereCollider>& f) {
        f.field("center", &Collider::center)
            .field("radius", &SphereCollider::radius)
            .field("isTrigger", &Collider::isTrigger)
            .field("friction", &Collider::friction);
    }
};

// A capsule along one local axis (`direction` 0 = X, 1 = Y, 2 = Z); `height` is the whole length,
// caps included, so a height below twice the radius makes a sphere. The radius scales with the larger
// of the two other axes of the object's scale, the height with the capsule's own axis.
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2;
    int direction = 1;
    CapsuleCollider() : Collider(ShapeKind::Capsule) {}

    static void describe(Fields<CapsuleCollider>& f) {
        f.field("center", &Collider::center)
            .field("radius", &CapsuleCollider::radius)
            .field("height", &CapsuleCollider::height)
            .field("direction", &CapsuleCollider::direction)
            .field("isTrigger", &Collider::isTrigger)
            .field("friction", &Collider::friction);
    }
};

}  // namespace px
