// Reading start values from a tween's target and writing its value back, per kind of tween.
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/gfx/MeshRenderer.h"
#include "platform/tween/TweenRecord.h"
#include "platform/ui/Widgets.h"

#include <cstddef>

namespace px::detail {
namespace {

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

// A position, rotation or scale: the written channels replace those of `current`.
Vec3 blended(const TweenRecord& r, float blend, Vec3 current) {
    if (r.channels & kChannelX) current.x = blendValue(r.from[0], r.to[0], blend);
    if (r.channels & kChannelY) current.y = blendValue(r.from[1], r.to[1], blend);
    if (r.channels & kChannelZ) current.z = blendValue(r.from[2], r.to[2], blend);
    return current;
}

void blendInto(const TweenRecord& r, float blend, Color& c) {
    if (r.channels & kChannelX) c.r = blendValue(r.from[0], r.to[0], blend);
    if (r.channels & kChannelY) c.g = blendValue(r.from[1], r.to[1], blend);
    if (r.channels & kChannelZ) c.b = blendValue(r.from[2], r.to[2], blend);
    if (r.channels & kChannelW) c.a = blendValue(r.from[3], r.to[3], blend);
}

// Turns the requested Euler angles in to[] into the end of the turn from from[].
void settleTurn(TweenRecord& r, RotateMode mode) {
    if (mode == RotateMode::Beyond360) return;
    for (int i = 0; i < 3; ++i) r.to[i] = r.from[i] + deltaAngle(r.from[i], r.to[i]);
}

Vec3 lookEuler(Vec3 from, Vec3 position, Vec3 point, Axis axis) {
    Vec3 direction = point - position;
    if (direction.sqrLength() < 1e-12f) return from;
    Vec3 look = Quat::lookRotation(direction).eulerAngles();
    switch (axis) {
    case Axis::None: return look;
    case Axis::X: return {look.x, from.y, from.z};
    case Axis::Y: return {from.x, look.y, from.z};
    case Axis::Z: return {from.x, from.y, look.z};
    }
    return look;
}

Color* colorOf(TweenKind kind, Object& component) {
    switch (kind) {
    case TweenKind::SpriteColor: return &static_cast<SpriteRenderer&>(component).color;
    case TweenKind::ImageColor: return &static_cast<Image&>(component).color;
    case TweenKind::TextColor: return &static_cast<Text&>(component).color;
    default: return nullptr;
    }
}

}  // namespace

bool startTween(TweenRecord& r, const TweenExtras& extras, Object& target, const char*& problem) {
    switch (r.kind) {
    case TweenKind::Position:
    case TweenKind::Jump: store(r.from, static_cast<GameObject&>(target).transform().position()); break;
    case TweenKind::LocalPosition: store(r.from, static_cast<GameObject&>(target).transform().localPosition()); break;
    case TweenKind::Scale: store(r.from, static_cast<GameObject&>(target).transform().localScale()); break;
    case TweenKind::Rotation:
        store(r.from, static_cast<GameObject&>(target).transform().eulerAngles());
        settleTurn(r, extras.rotateMode);
        break;
    case TweenKind::LocalRotation:
        store(r.from, static_cast<GameObject&>(target).transform().localEulerAngles());
        settleTurn(r, extras.rotateMode);
        break;
    case TweenKind::LookAt: {
        const Transform& t = static_cast<GameObject&>(target).transform();
        Vec3 from = t.eulerAngles();
        store(r.from, from);
        store(r.to, lookEuler(from, t.position(), Vec3{r.to[0], r.to[1], r.to[2]}, extras.axis));
        settleTurn(r, RotateMode::Shortest);
        break;
    }
    case TweenKind::MaterialColor: {
        auto& materials = static_cast<MeshRenderer&>(target).materials;
        if (extras.materialIndex < 0 || static_cast<std::size_t>(extras.materialIndex) >= materials.size()) {
            problem = "material index out of range";
            return false;
        }
        store(r.from, materials[static_cast<std::size_t>(extras.materialIndex)]);
        break;
    }
    case TweenKind::SpriteColor:
    case TweenKind::ImageColor:
    case TweenKind::TextColor: store(r.from, *colorOf(r.kind, target)); break;
    case TweenKind::Fill: r.from[0] = static_cast<Image&>(target).fillAmount; break;
    case TweenKind::AnchoredPosition: {
        Vec2 p = static_cast<RectTransform&>(target).anchoredPosition;
        r.from[0] = p.x;
        r.from[1] = p.y;
        break;
    }
    }
    return true;
}

void applyTween(const TweenRecord& r, float time, float blend, Object& target, int materialIndex) {
    switch (r.kind) {
    case TweenKind::Position: {
        Transform& t = static_cast<GameObject&>(target).transform();
        t.setPosition(blended(r, blend, r.channels == kChannelsXYZ ? Vec3{} : t.position()));
        break;
    }
    case TweenKind::LocalPosition: {
        Transform& t = static_cast<GameObject&>(target).transform();
        t.setLocalPosition(blended(r, blend, r.channels == kChannelsXYZ ? Vec3{} : t.localPosition()));
        break;
    }
    case TweenKind::Jump: {
        Vec3 p = blended(r, blend, Vec3{});
        p.y += jumpHeight(time, r.from[3], static_cast<int>(r.to[3]));
        static_cast<GameObject&>(target).transform().setPosition(p);
        break;
    }
    case TweenKind::Rotation:
    case TweenKind::LookAt: static_cast<GameObject&>(target).transform().setEulerAngles(blended(r, blend, Vec3{})); break;
    case TweenKind::LocalRotation:
        static_cast<GameObject&>(target).transform().setLocalEulerAngles(blended(r, blend, Vec3{}));
        break;
    case TweenKind::Scale: static_cast<GameObject&>(target).transform().setLocalScale(blended(r, blend, Vec3{})); break;
    case TweenKind::MaterialColor: {
        auto& materials = static_cast<MeshRenderer&>(target).materials;
        // The list may have shrunk since the tween started; then there is nothing left to colour.
        if (materialIndex >= 0 && static_cast<std::size_t>(materialIndex) < materials.size())
            blendInto(r, blend, materials[static_cast<std::size_t>(materialIndex)]);
        break;
    }
    case TweenKind::SpriteColor:
    case TweenKind::ImageColor:
    case TweenKind::TextColor: blendInto(r, blend, *colorOf(r.kind, target)); break;
    case TweenKind::Fill: static_cast<Image&>(target).fillAmount = blendValue(r.from[0], r.to[0], blend); break;
    case TweenKind::AnchoredPosition: {
        auto& rect = static_cast<RectTransform&>(target);
        Vec3 p = blended(r, blend, Vec3{rect.anchoredPosition.x, rect.anchoredPosition.y, 0});
        rect.anchoredPosition = {p.x, p.y};
        break;
    }
    }
}

}  // namespace px::detail
