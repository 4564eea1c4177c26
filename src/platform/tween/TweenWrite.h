#pragma once
// Writing a tween's value into its target, per kind of tween. Internal to src/platform/tween; inline
// because the tween phase calls it for every running tween in every frame, and with the kind's switch
// in view the compiler keeps the common step free of calls.
#include "platform/core/Transform.h"
#include "platform/gfx/MeshRenderer.h"
#include "platform/tween/TweenRecord.h"

#include <cstddef>

namespace px::detail {

// A position, rotation or scale: the written channels replace those of `current`.
inline Vec3 blended(const TweenRecord& r, float blend, Vec3 current) {
    if (r.channels & kChannelX) current.x = blendValue(r.from[0], r.to[0], blend);
    if (r.channels & kChannelY) current.y = blendValue(r.from[1], r.to[1], blend);
    if (r.channels & kChannelZ) current.z = blendValue(r.from[2], r.to[2], blend);
    return current;
}

inline void blendInto(const TweenRecord& r, float blend, Color& c) {
    if (r.channels & kChannelX) c.r = blendValue(r.from[0], r.to[0], blend);
    if (r.channels & kChannelY) c.g = blendValue(r.from[1], r.to[1], blend);
    if (r.channels & kChannelZ) c.b = blendValue(r.from[2], r.to[2], blend);
    if (r.channels & kChannelW) c.a = blendValue(r.from[3], r.to[3], blend);
}

inline Transform& transformOf(const TweenRecord& r) { return *static_cast<Transform*>(r.field); }

// Writes the value for a moment of the tween into the target: `time` is the time fraction within the
// cycle (TweenSample::time) and `blend` the eased progress (blendOf), 0 at the start value and 1 at
// the end value.
[[gnu::always_inline]] inline void applyTween(const TweenRecord& r, float time, float blend, int materialIndex) {
    switch (r.kind) {
    case TweenKind::Position: {
        Transform& t = transformOf(r);
        t.setPosition(blended(r, blend, r.channels == kChannelsXYZ ? Vec3{} : t.position()));
        break;
    }
    case TweenKind::LocalPosition: {
        Transform& t = transformOf(r);
        t.setLocalPosition(blended(r, blend, r.channels == kChannelsXYZ ? Vec3{} : t.localPosition()));
        break;
    }
    case TweenKind::Jump: {
        Vec3 p = blended(r, blend, Vec3{});
        p.y += jumpHeight(time, r.from[3], static_cast<int>(r.to[3]));
        transformOf(r).setPosition(p);
        break;
    }
    case TweenKind::Rotation:
    case TweenKind::LookAt: transformOf(r).setEulerAngles(blended(r, blend, Vec3{})); break;
    case TweenKind::LocalRotation: transformOf(r).setLocalEulerAngles(blended(r, blend, Vec3{})); break;
    case TweenKind::Scale: transformOf(r).setLocalScale(blended(r, blend, Vec3{})); break;
    case TweenKind::MaterialColor: {
        auto& materials = static_cast<MeshRenderer*>(r.field)->materials;
        // The list may have shrunk since the tween started; then there is nothing left to colour.
        if (materialIndex >= 0 && static_cast<std::size_t>(materialIndex) < materials.size())
            blendInto(r, blend, materials[static_cast<std::size_t>(materialIndex)]);
        break;
    }
    case TweenKind::SpriteColor:
    case TweenKind::ImageColor:
    case TweenKind::TextColor: blendInto(r, blend, *static_cast<Color*>(r.field)); break;
    case TweenKind::Fill: *static_cast<float*>(r.field) = blendValue(r.from[0], r.to[0], blend); break;
    case TweenKind::AnchoredPosition: {
        auto& anchored = *static_cast<Vec2*>(r.field);
        Vec3 p = blended(r, blend, Vec3{anchored.x, anchored.y, 0});
        anchored = {p.x, p.y};
        break;
    }
    }
}

}  // namespace px::detail
