/*
 * World values are derived lazily from local ones. A setter stores local values and calls
 * changed(), which stamps the transform and marks it and its subtree stale; the next world read
 * runs refresh(), which pulls the parent's world values first. World-space setters turn their
 * argument into local values through the parent, so only local values are ever the source.
 */
#include "platform/core/Transform.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

#include <stdexcept>
#include <string>

namespace px {

Transform* Transform::parent() const { return owner_.parent_ ? &owner_.parent_->transform() : nullptr; }

namespace {
// Shared by all transforms, so two changes never get the same stamp, even on different transforms.
std::uint64_t lastStamp = 0;
Vec3 apply(Vec3 x, Vec3 y, Vec3 z, Vec3 v) { return x * v.x + y * v.y + z * v.z; }
}  // namespace

void Transform::changed() {
    stamp_ = ++lastStamp;
    // Everything below is stale already, and the watchers of all of them have heard of it: a transform
    // is only stale through a change made while it was fresh, and a watcher reads what it heard of.
    // (Stamps below are not bumped again; whoever keeps a copy of the world values read them when they
    // recorded a stamp, so one bump since is enough.)
    if (stale_) return;
    // Set before the children and watchers are told: a watcher that reads a child's world values
    // right away makes this transform refresh too, instead of handing down its old ones.
    stale_ = true;
    for (GameObject* child : owner_.children_) child->transform().changed();
    if (watcher_) watcher_->transformChanged(*this);
}

void Transform::refresh() const {
    World w;
    const Vec3 x = localRotation_ * Vec3{localScale_.x, 0, 0};
    const Vec3 y = localRotation_ * Vec3{0, localScale_.y, 0};
    const Vec3 z = localRotation_ * Vec3{0, 0, localScale_.z};
    if (const GameObject* parent = owner_.parent_) {
        const World& p = parent->transform().world();
        // With a parent at (1,0,0), unrotated and scaled by 2, a local (3,0,0) lands at 3 * 2 + 1
        // = 7 on x.
        w.position = apply(p.x, p.y, p.z, localPosition_) + p.position;
        w.rotation = p.rotation * localRotation_;
        w.scale = scale(p.scale, localScale_);
        w.x = apply(p.x, p.y, p.z, x);
        w.y = apply(p.x, p.y, p.z, y);
        w.z = apply(p.x, p.y, p.z, z);
    } else {
        w.position = localPosition_;
        w.rotation = localRotation_;
        w.scale = localScale_;
        w.x = x, w.y = y, w.z = z;
    }
    world_ = w;
    stale_ = false;
}

Vec3 Transform::transformPoint(Vec3 local) const { return rotation() * scale(local, lossyScale()) + position(); }

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    Vec3 d = rotation().inverse() * (world - position());
    Vec3 s = lossyScale();
    // An axis scaled to zero can't be undone, so it yields 0 rather than a division by zero.
    return {s.x != 0 ? d.x / s.x : 0, s.y != 0 ? d.y / s.y : 0, s.z != 0 ? d.z / s.z : 0};
}

void Transform::setPosition(Vec3 p) {
    if (Transform* par = parent()) localPosition_ = par->inverseTransformPoint(p);
    else localPosition_ = p;
    changed();
}

void Transform::setRotation(Quat q) {
    if (Transform* par = parent()) localRotation_ = (par->rotation().inverse() * q).normalized();
    else localRotation_ = q.normalized();
    changed();
}

void Transform::lookAt(Vec3 target, Vec3 worldUp) {
    Vec3 dir = target - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation stays as it is.
    if (dir.sqrLength() < 1e-12f) return;
    setRotation(Quat::lookRotation(dir, worldUp));
}

void Transform::setParent(Transform* parent, bool keepWorld) {
    // Read before reparent(), since afterwards these would be derived from the new parent.
    Vec3 p = position();
    Quat r = rotation();
    Vec3 s = lossyScale();
    owner_.scene().reparent(owner_, parent ? &parent->gameObject() : nullptr);
    if (!keepWorld) return;
    setPosition(p);
    setRotation(r);
    Vec3 ps = parent ? parent->lossyScale() : Vec3::one();
    // A world scale of 6 under a parent scale of 2 becomes 3 locally.
    localScale_ = {ps.x != 0 ? s.x / ps.x : s.x, ps.y != 0 ? s.y / ps.y : s.y, ps.z != 0 ? s.z / ps.z : s.z};
    changed();
}

int Transform::childCount() const { return static_cast<int>(owner_.children_.size()); }

Transform& Transform::child(int index) const { return owner_.child(index).transform(); }

Transform* Transform::find(std::string_view path) const {
    const GameObject* cur = &owner_;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        // The first child with the name wins and there is no backtracking: with two children "A",
        // "A/B" searches only the first. An empty path returns this transform.
        for (auto* c : cur->children_)
            if (c->name == part) { next = c; break; }
        if (!next) return nullptr;
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(&cur->transform());
}

}  // namespace px
