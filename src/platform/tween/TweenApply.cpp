// Reading start values from a tween's target, per kind of tween.
#include "platform/tween/TweenWrite.h"

#include <cstddef>

namespace px::detail {
namespace {

// Fills three channels and leaves out[3] alone. Jump depends on that, since from[3] already holds
// its hop height when startTween stores the position.
void store(float* out, Vec3 v) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

void store(float* out, Color c) {
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
    out[3] = c.a;
}

// Turns the requested Euler angles in to[] into the end of the turn from from[].
void settleTurn(TweenRecord& r, RotateMode mode) {
    // The requested angles stay as they are, so from 0 to 720 blends through two whole turns.
    if (mode == RotateMode::Beyond360) return;
    // Needs from[] filled first. With from 350 and to 10 the wrapped difference is 20, so to
    // becomes 370 and the blend turns 20 degrees forward instead of 340 back.
    for (int i = 0; i < 3; ++i) r.to[i] = r.from[i] + deltaAngle(r.from[i], r.to[i]);
}

Vec3 lookEuler(Vec3 from, Vec3 position, Vec3 point, Axis axis) {
    Vec3 direction = point - position;
    // Closer than about 1e-6 units the point gives no usable direction; returning the current
    // angles makes the tween hold still.
    if (direction.sqrLength() < 1e-12f) return from;
    Vec3 look = Quat::lookRotation(direction).eulerAngles();
    switch (axis) {
    case Axis::None: return look;
    // Axes not allowed to turn repeat their start angle, so their blend has no change to make.
    case Axis::X: return {look.x, from.y, from.z};
    case Axis::Y: return {from.x, look.y, from.z};
    case Axis::Z: return {from.x, from.y, look.z};
    }
    return look;
}

}  // namespace

bool startTween(TweenRecord& r, const TweenExtras& extras, const char*& problem) {
    switch (r.kind) {
    case TweenKind::Position:
    case TweenKind::Jump: store(r.from, transformOf(r).position()); break;
    case TweenKind::LocalPosition: store(r.from, transformOf(r).localPosition()); break;
    case TweenKind::Scale: store(r.from, transformOf(r).localScale()); break;
    case TweenKind::Rotation:
        store(r.from, transformOf(r).eulerAngles());
        settleTurn(r, extras.rotateMode);
        break;
    case TweenKind::LocalRotation:
        store(r.from, transformOf(r).localEulerAngles());
        settleTurn(r, extras.rotateMode);
        break;
    case TweenKind::LookAt: {
        const Transform& t = transformOf(r);
        Vec3 from = t.eulerAngles();
        store(r.from, from);
        // The point is copied out of to[] before store overwrites it with the end angles.
        store(r.to, lookEuler(from, t.position(), Vec3{r.to[0], r.to[1], r.to[2]}, extras.axis));
        settleTurn(r, RotateMode::Shortest);
        break;
    }
    case TweenKind::MaterialColor: {
        auto& materials = static_cast<MeshRenderer*>(r.field)->materials;
        // An empty list refuses every index, and from[] is still untouched on failure.
        if (extras.materialIndex < 0 || static_cast<std::size_t>(extras.materialIndex) >= materials.size()) {
            problem = "material index out of range";
            return false;
        }
        store(r.from, materials[static_cast<std::size_t>(extras.materialIndex)]);
        break;
    }
    case TweenKind::SpriteColor:
    case TweenKind::ImageColor:
    // Reads all four channels whatever the mask says; blendInto later writes just the masked ones.
    case TweenKind::TextColor: store(r.from, *static_cast<const Color*>(r.field)); break;
    case TweenKind::Fill: r.from[0] = *static_cast<const float*>(r.field); break;
    case TweenKind::AnchoredPosition: {
        const Vec2 p = *static_cast<const Vec2*>(r.field);
        r.from[0] = p.x;
        r.from[1] = p.y;
        break;
    }
    }
    return true;
}

}  // namespace px::detail
