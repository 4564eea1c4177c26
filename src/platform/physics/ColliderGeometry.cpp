#include "platform/physics/ColliderGeometry.h"

#include <algorithm>
#include <cmath>

namespace px {

namespace {
float axisOf(Vec3 v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }
}  // namespace

ColliderGeometry geometryOf(const Collider& c, Vec3 lossyScale) {
    const Vec3 s{std::fabs(lossyScale.x), std::fabs(lossyScale.y), std::fabs(lossyScale.z)};
    ColliderGeometry g;
    g.kind = c.kind();
    g.offset = scale(c.center, lossyScale);
    g.isTrigger = c.isTrigger;
    switch (c.kind()) {
        case ShapeKind::Box: {
            const Vec3 size = static_cast<const BoxCollider&>(c).size;
            g.halfExtents = scale(Vec3{std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)}, s) * 0.5f;
            break;
        }
        case ShapeKind::Sphere:
            g.radius = std::fabs(static_cast<const SphereCollider&>(c).radius) * std::max({s.x, s.y, s.z});
            break;
        case ShapeKind::Capsule: {
            const auto& cap = static_cast<const CapsuleCollider&>(c);
            g.axis = cap.direction >= 0 && cap.direction <= 2 ? cap.direction : 1;
            const float across = g.axis == 0 ? std::max(s.y, s.z) : g.axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
            g.radius = std::fabs(cap.radius) * across;
            const float length = std::fabs(cap.height) * axisOf(s, g.axis);
            g.halfSegment = std::max(0.0f, length * 0.5f - g.radius);
            break;
        }
    }
    return g;
}

bool touchesSphere(const ColliderGeometry& g, Vec3 position, Quat rotation, Vec3 centre, float radius) {
    const Vec3 volumeCentre = position + rotation * g.offset;
    const Vec3 local = rotation.inverse() * (centre - volumeCentre);
    switch (g.kind) {
        case ShapeKind::Box: {
            const Vec3 closest{std::clamp(local.x, -g.halfExtents.x, g.halfExtents.x),
                               std::clamp(local.y, -g.halfExtents.y, g.halfExtents.y),
                               std::clamp(local.z, -g.halfExtents.z, g.halfExtents.z)};
            return (local - closest).sqrLength() <= radius * radius;
        }
        case ShapeKind::Sphere: {
            const float reach = g.radius + radius;
            return local.sqrLength() <= reach * reach;
        }
        case ShapeKind::Capsule: {
            const float t = std::clamp(axisOf(local, g.axis), -g.halfSegment, g.halfSegment);
            const Vec3 onSegment = g.axis == 0 ? Vec3{t, 0, 0} : g.axis == 1 ? Vec3{0, t, 0} : Vec3{0, 0, t};
            const float reach = g.radius + radius;
            return (local - onSegment).sqrLength() <= reach * reach;
        }
    }
    return false;
}

}  // namespace px
