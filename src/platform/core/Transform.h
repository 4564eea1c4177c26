#pragma once
// Position, rotation and scale of a game object, local to its parent; world values are derived. The
// world values are kept once worked out, until this transform or one above it changes.
#include "platform/core/Math.h"

#include <cstdint>
#include <string_view>

namespace px {

class GameObject;
class Transform;

// Hears when a watched transform's world values may have changed (it or one above it was set, or its
// object moved to another parent), and when its object's layer was set. It hears once until the world
// values are read again, so whoever watches reads them when it deals with what it heard.
class TransformWatcher {
public:
    virtual void transformChanged(Transform& t) = 0;

protected:
    ~TransformWatcher() = default;
};

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    GameObject& gameObject() const { return owner_; }

    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) {
        localPosition_ = p;
        changed();
    }
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat q) {
        localRotation_ = q.normalized();
        changed();
    }
    Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(Vec3 e) {
        localRotation_ = Quat::euler(e);
        changed();
    }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) {
        localScale_ = s;
        changed();
    }

    Vec3 position() const { return world().position; }
    void setPosition(Vec3 p);
    // The local rotations from the top down, applied in turn.
    Quat rotation() const { return world().rotation; }
    void setRotation(Quat q);
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vec3 e) { setRotation(Quat::euler(e)); }
    // World scale, ignoring any skew from rotated parents.
    Vec3 lossyScale() const { return world().scale; }

    // A number that changes whenever the world values may have (this transform or one above it was
    // set, or the object moved to another parent): whoever keeps a copy of them compares it.
    std::uint64_t changeStamp() const { return stamp_; }

    Vec3 forward() const { return rotation() * Vec3{0, 0, 1}; }
    Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }
    Vec3 up() const { return rotation() * Vec3{0, 1, 0}; }

    // Turns the object so that forward points at the target.
    void lookAt(Vec3 target, Vec3 worldUp = {0, 1, 0});
    void translate(Vec3 worldDelta) { setPosition(position() + worldDelta); }
    void rotate(Vec3 eulerDegrees) { setLocalRotation(localRotation_ * Quat::euler(eulerDegrees)); }

    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    Vec3 transformDirection(Vec3 local) const { return rotation() * local; }

    // Parent changes: with keepWorld the object stays where it is in the world.
    Transform* parent() const;
    void setParent(Transform* parent, bool keepWorld = true);
    int childCount() const;
    // Throws std::out_of_range for a missing index (a broken set-up).
    Transform& child(int index) const;
    // A descendant by a path of names separated by '/'; nullptr when missing.
    Transform* find(std::string_view path) const;

    // The scene calls this when the object is given a parent (or none).
    void parentChanged() { changed(); }

    // One watcher at a time hears of this transform's changes (the physics world watches the transforms
    // of its colliders, so that a step looks only at what changed); each watch is ended by one unwatch.
    // Transforms nobody watches pay nothing for it.
    void watch(TransformWatcher& w) {
        watcher_ = &w;
        ++watches_;
        (void)world();  // read, so that the next change is heard
    }
    void unwatch() {
        if (watches_ > 0 && --watches_ == 0) watcher_ = nullptr;
    }
    // Something of the object that a watcher keeps a copy of has changed (GameObject::setLayer).
    void tellWatcher() {
        if (watcher_) watcher_->transformChanged(*this);
    }

private:
    struct World {
        Vec3 position;
        Quat rotation;
        Vec3 scale{1, 1, 1};
        // Local to world without the translation, columns of a 3 x 3 matrix: the rotations and the
        // scales in their order, so a child of a rotated, unevenly scaled parent lands where it should.
        Vec3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
    };
    const World& world() const {
        if (stale_) refresh();
        return world_;
    }
    void refresh() const;
    // Marks the world values of this transform and everything below it as needing a new look.
    void changed();

    GameObject& owner_;
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
    // Kept world values; stale_ set on a transform means it is set on every one below it.
    mutable World world_;
    mutable bool stale_ = true;
    std::uint64_t stamp_ = 0;
    TransformWatcher* watcher_ = nullptr;
    std::uint32_t watches_ = 0;
};

}  // namespace px
