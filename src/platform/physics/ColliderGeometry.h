#pragma once
// A collider's volume in world units: its kind and sizes after the object's scale, and where its centre
// sits relative to the object. The physics world builds Bullet shapes from it and answers sphere
// queries with it; comparing two of them tells whether a shape must be rebuilt.
#include "platform/core/Math.h"
#include "platform/physics/Collider.h"

namespace px {

struct ColliderGeometry {
    ShapeKind kind = ShapeKind::Box;
    Vec3 halfExtents{};     // box
    float radius = 0;       // sphere and capsule
    float halfSegment = 0;  // capsule: half the distance between the centres of its caps
    int axis = 1;           // capsule: 0 = X, 1 = Y, 2 = Z
    Vec3 offset{};          // centre in the object's rotated frame (center times the object's scale)
    bool isTrigger = false;

    bool operator==(const ColliderGeometry&) const = default;
};

// The collider's geometry for an object of the given world scale.
ColliderGeometry geometryOf(const Collider& c, Vec3 lossyScale);

// Whether the volume, for an object at position and rotation, touches the sphere (contact counts).
bool touchesSphere(const ColliderGeometry& g, Vec3 position, Quat rotation, Vec3 centre, float radius);

// Whether two volumes, each for an object at the given position and rotation, overlap or touch.
bool overlaps(const ColliderGeometry& a, Vec3 positionA, Quat rotationA, const ColliderGeometry& b, Vec3 positionB,
              Quat rotationB);

}  // namespace px
