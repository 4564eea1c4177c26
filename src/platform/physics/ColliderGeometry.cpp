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
    g.offset = scale(c.center(), lossyScale);
    g.isTrigger = c.isTrigger();
    switch (c.kind()) {
        case ShapeKind::Box: {
            const Vec3 size = static_cast<const BoxCollider&>(c).size();
            g.halfExtents = scale(Vec3{std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)}, s) * 0.5f;
            break;
        }
        case ShapeKind::Sphere:
            g.radius = std::fabs(static_cast<const SphereCollider&>(c).radius()) * std::max({s.x, s.y, s.z});
            break;
        case ShapeKind::Capsule: {
            const auto& cap = static_cast<const CapsuleCollider&>(c);
            g.axis = cap.direction() >= 0 && cap.direction() <= 2 ? cap.direction() : 1;
            const float across = g.axis == 0 ? std::max(s.y, s.z) : g.axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
            g.radius = std::fabs(cap.radius()) * across;
            const float length = std::fabs(cap.height()) * axisOf(s, g.axis);
            g.halfSegment = std::max(0.0f, length * 0.5f - g.radius);
            break;
        }
    }
    return g;
}

bool touchesSphere(const ColliderGeometry& g, Vec3 position, Quat rotation, Vec3 centre, float radius) {
    const Vec3 volumeCentre = position + rotation * g.offset;
    // In the volume's own frame the box is aligned to the axes and the capsule lies along one of
    // them, so clamping is enough to find the closest point.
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
            // The closest point on the capsule's core segment; with halfSegment 0 it is the
            // centre, as for a sphere.
            const float t = std::clamp(axisOf(local, g.axis), -g.halfSegment, g.halfSegment);
            const Vec3 onSegment = g.axis == 0 ? Vec3{t, 0, 0} : g.axis == 1 ? Vec3{0, t, 0} : Vec3{0, 0, t};
            const float reach = g.radius + radius;
            return (local - onSegment).sqrLength() <= reach * reach;
        }
    }
    return false;
}

namespace {

Vec3 axisVector(int axis) { return axis == 0 ? Vec3{1, 0, 0} : axis == 1 ? Vec3{0, 1, 0} : Vec3{0, 0, 1}; }

// A volume in world space: a box, or a segment swept by a radius (a sphere has a segment of length 0).
struct Placed {
    bool box = false;
    Vec3 centre;
    Quat rotation;
    Vec3 halfExtents;  // box
    Vec3 a, b;         // segment ends
    float radius = 0;
};

Placed place(const ColliderGeometry& g, Vec3 position, Quat rotation) {
    Placed p;
    p.centre = position + rotation * g.offset;
    p.rotation = rotation;
    if (g.kind == ShapeKind::Box) {
        p.box = true;
        p.halfExtents = g.halfExtents;
        return p;
    }
    // A sphere gets two equal ends, which segmentSegmentSq() and segmentBoxSq() both accept as a
    // segment without length.
    const Vec3 half = g.kind == ShapeKind::Capsule ? rotation * (axisVector(g.axis) * g.halfSegment) : Vec3{};
    p.a = p.centre - half;
    p.b = p.centre + half;
    p.radius = g.radius;
    return p;
}

// Squared distance between segments p1-q1 and p2-q2 (closest points by clamped parameters).
float segmentSegmentSq(Vec3 p1, Vec3 q1, Vec3 p2, Vec3 q2) {
    const Vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    // The parameters s and t run from 0 to 1 along each segment. a and e are the squared lengths,
    // and one near 0 marks a point, which must not be divided by.
    const float a = dot(d1, d1), e = dot(d2, d2), f = dot(d2, r);
    float s = 0, t = 0;
    constexpr float eps = 1e-12f;
    if (a <= eps && e <= eps) return r.sqrLength();
    if (a <= eps) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = dot(d1, r);
        if (e <= eps) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = dot(d1, d2), denom = a * e - b * b;
            // A denom near 0 means parallel segments, where many pairs of points are equally
            // close; s = 0 is then as good a start as another. When t leaves its range below, it
            // is clamped and s is worked out again for that end.
            s = denom > eps ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    return ((p1 + d1 * s) - (p2 + d2 * t)).sqrLength();
}

// Squared distance from a point in the box's frame to a box of half extents h, 0 inside it. Point
// (3, 0, 0) and h (1, 1, 1) give dx = 2 and a result of 4.
float pointBoxSq(Vec3 local, Vec3 h) {
    const float dx = std::max(std::fabs(local.x) - h.x, 0.0f), dy = std::max(std::fabs(local.y) - h.y, 0.0f),
                dz = std::max(std::fabs(local.z) - h.z, 0.0f);
    return dx * dx + dy * dy + dz * dz;
}

// Whether a segment swept by a radius touches a box: the squared distance between the segment and the box
// against the radius squared. The distance to a convex volume is convex along the segment, so a
// golden-section search finds its minimum. The answer is known early, and is the same as the full search's:
// a sampled point already within reach (the search keeps the smaller of its two points, so its least
// value only falls), or the segment lying beyond reach of the box along one of the box's own axes, by a
// margin well above rounding (then every point the search would sample is too).
bool segmentTouchesBox(Vec3 a, Vec3 b, const Placed& box, float radius) {
    const float reach = radius * radius;
    const Quat inv = box.rotation.inverse();
    const Vec3 la = inv * (a - box.centre), lb = inv * (b - box.centre);
    const Vec3 h = box.halfExtents;
    auto beyond = [radius](float p, float q, float half) {
        const float gap = std::max(std::min(p, q) - half, -std::max(p, q) - half);
        return gap > radius + 1e-4f * (1 + std::fabs(p) + std::fabs(q) + half + radius);
    };
    if (beyond(la.x, lb.x, h.x) || beyond(la.y, lb.y, h.y) || beyond(la.z, lb.z, h.z)) return false;
    const Vec3 d = lb - la;
    auto at = [&](float t) { return pointBoxSq(la + d * t, h); };
    float best = std::min(at(0), at(1));
    if (d.sqrLength() < 1e-12f || best <= reach) return best <= reach;
    constexpr float phi = 0.6180339887f;
    float lo = 0, hi = 1, x1 = hi - phi * (hi - lo), x2 = lo + phi * (hi - lo), f1 = at(x1), f2 = at(x2);
    for (int i = 0; i < 40 && f1 > reach && f2 > reach; ++i) {
        if (f1 < f2) {
            hi = x2, x2 = x1, f2 = f1;
            x1 = hi - phi * (hi - lo), f1 = at(x1);
        } else {
            lo = x1, x1 = x2, f1 = f2;
            x2 = lo + phi * (hi - lo), f2 = at(x2);
        }
    }
    return std::min({best, f1, f2}) <= reach;
}

// Separating axis test of two boxes.
bool boxesOverlap(const Placed& p, const Placed& q) {
    const Vec3 pa[3] = {p.rotation * Vec3{1, 0, 0}, p.rotation * Vec3{0, 1, 0}, p.rotation * Vec3{0, 0, 1}};
    const Vec3 qa[3] = {q.rotation * Vec3{1, 0, 0}, q.rotation * Vec3{0, 1, 0}, q.rotation * Vec3{0, 0, 1}};
    const float ph[3] = {p.halfExtents.x, p.halfExtents.y, p.halfExtents.z};
    const float qh[3] = {q.halfExtents.x, q.halfExtents.y, q.halfExtents.z};
    const Vec3 between = q.centre - p.centre;
    auto separated = [&](Vec3 axis) {
        if (axis.sqrLength() < 1e-10f) return false;  // parallel edges: covered by the face axes
        float rp = 0, rq = 0;
        for (int i = 0; i < 3; ++i) {
            // Half the length of each box's shadow on the axis. The boxes are apart if the
            // centres' distance along it exceeds both halves together; both sides grow with the
            // axis length, so it need not be normalized.
            rp += ph[i] * std::fabs(dot(pa[i], axis));
            rq += qh[i] * std::fabs(dot(qa[i], axis));
        }
        return std::fabs(dot(between, axis)) > rp + rq;
    };
    for (int i = 0; i < 3; ++i)
        if (separated(pa[i]) || separated(qa[i])) return false;
    // Face axes alone miss boxes that are apart only edge to edge, which the cross products of
    // their edges find.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (separated(cross(pa[i], qa[j]))) return false;
    return true;
}

}  // namespace

bool overlaps(const ColliderGeometry& ga, Vec3 positionA, Quat rotationA, const ColliderGeometry& gb, Vec3 positionB,
              Quat rotationB) {
    const Placed a = place(ga, positionA, rotationA), b = place(gb, positionB, rotationB);
    if (a.box && b.box) return boxesOverlap(a, b);
    if (a.box || b.box) {
        const Placed& box = a.box ? a : b;
        const Placed& swept = a.box ? b : a;
        return segmentTouchesBox(swept.a, swept.b, box, swept.radius);
    }
    const float reach = a.radius + b.radius;
    return segmentSegmentSq(a.a, a.b, b.a, b.b) <= reach * reach;
}

}  // namespace px
