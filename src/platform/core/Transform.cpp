#include "platform/core/Transform.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

#include <stdexcept>
#include <string>

namespace px {

Transform* Transform::parent() const { return owner_.parent_ ? &owner_.parent_->transform() : nullptr; }

Vec3 Transform::position() const {
    Vec3 p = localPosition_;
    for (const GameObject* o = owner_.parent_; o; o = o->parent_) {
        const Transform& t = o->transform();
        p = t.localRotation_ * scale(p, t.localScale_) + t.localPosition_;
    }
    return p;
}

Quat Transform::rotation() const {
    Quat q = localRotation_;
    for (const GameObject* o = owner_.parent_; o; o = o->parent_) q = o->transform().localRotation_ * q;
    return q;
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (const GameObject* o = owner_.parent_; o; o = o->parent_) s = scale(s, o->transform().localScale_);
    return s;
}

Vec3 Transform::transformPoint(Vec3 local) const { return rotation() * scale(local, lossyScale()) + position(); }

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    Vec3 d = rotation().inverse() * (world - position());
    Vec3 s = lossyScale();
    return {s.x != 0 ? d.x / s.x : 0, s.y != 0 ? d.y / s.y : 0, s.z != 0 ? d.z / s.z : 0};
}

void Transform::setPosition(Vec3 p) {
    if (Transform* par = parent()) localPosition_ = par->inverseTransformPoint(p);
    else localPosition_ = p;
}

void Transform::setRotation(Quat q) {
    if (Transform* par = parent()) localRotation_ = (par->rotation().inverse() * q).normalized();
    else localRotation_ = q.normalized();
}

void Transform::lookAt(Vec3 target, Vec3 worldUp) {
    Vec3 dir = target - position();
    if (dir.sqrLength() < 1e-12f) return;
    setRotation(Quat::lookRotation(dir, worldUp));
}

void Transform::setParent(Transform* parent, bool keepWorld) {
    Vec3 p = position();
    Quat r = rotation();
    Vec3 s = lossyScale();
    owner_.scene().reparent(owner_, parent ? &parent->gameObject() : nullptr);
    if (!keepWorld) return;
    setPosition(p);
    setRotation(r);
    Vec3 ps = parent ? parent->lossyScale() : Vec3::one();
    localScale_ = {ps.x != 0 ? s.x / ps.x : s.x, ps.y != 0 ? s.y / ps.y : s.y, ps.z != 0 ? s.z / ps.z : s.z};
}

int Transform::childCount() const { return static_cast<int>(owner_.children_.size()); }

Transform& Transform::child(int index) const { return owner_.child(index).transform(); }

Transform* Transform::find(std::string_view path) const {
    const GameObject* cur = &owner_;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (auto* c : cur->children_)
            if (c->name == part) { next = c; break; }
        if (!next) return nullptr;
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(&cur->transform());
}

}  // namespace px
