// Keeping the world in step with the scene: finding the colliders and bodies whose settings changed,
// pushing the poses of moved volumes and kinematic bodies before a step, and writing the dynamic bodies'
// poses and velocities back to their objects after it.
#include "platform/physics/Physics.h"

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

namespace px {

using namespace detail;

namespace {

// Angular velocity (radians per second) that turns `from` into `to` over dt.
Vec3 turnRate(Quat from, Quat to, float dt) {
    Quat d = (to * from.inverse()).normalized();
    if (d.w < 0) d = {-d.x, -d.y, -d.z, -d.w};
    const float s = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (s < 1e-7f || dt <= 0) return {};
    const float angle = 2 * std::atan2(s, d.w);
    return Vec3{d.x, d.y, d.z} * (angle / (s * dt));
}

}  // namespace

void Physics::checkChanges() {
    // Only colliders whose shape was set, whose object's layer was set, or whose transform (or one above
    // it) changed are on the list; each is worked out again only where its volume no longer fits.
    for (Collider* c : checks_) {
        c->queued_ = false;
        check(*c);
    }
    checks_.clear();
    // Bodies are few, and their settings plain fields: each step compares them.
    for (Rigidbody* rb : bodies_) {
        const PhysicsEntry* e = rb->entry_;
        if (!e) continue;
        if (e->mass != rb->mass || e->kinematic != rb->isKinematic || e->gravity != rb->useGravity || e->drag != rb->drag ||
            e->angularDrag != rb->angularDrag || e->constraints != rb->constraints || e->layer != layerOf(rb->gameObject()))
            dirtyBodies_.push_back(rb);
    }
}

void Physics::check(Collider& c) {
    GameObject& o = c.gameObject();
    const Transform& t = o.transform();
    // Reading the world values now means the transform's next change is heard again.
    const Vec3 lossyScale = t.lossyScale();
    if (o.parent() != c.parentSeen_) {
        c.parentSeen_ = o.parent();
        attachmentsDirty_ = true;
    }
    PhysicsEntry* e = c.entry_;
    if (!e) return;
    if (e->kind == PhysicsEntry::Kind::Body && c.isTrigger()) {
        dirtyColliders_.push_back(&c);  // it leaves the body and stands as a trigger
        return;
    }
    const ColliderGeometry g = geometryOf(c, lossyScale);
    if (e->kind != PhysicsEntry::Kind::Body) {
        if (!(g == e->geometry[0]) || layerOf(o) != e->layer) dirtyColliders_.push_back(&c);
        else moved_.push_back(&c);
        return;
    }
    if (!(g == e->geometry[c.childIndex_])) {
        dirtyBodies_.push_back(e->body);
        return;
    }
    const GameObject& bodyObject = e->body->gameObject();
    if (&o == &bodyObject) return;
    const Quat inv = bodyObject.transform().rotation().inverse();
    const Vec3 relPos = inv * (t.position() - bodyObject.transform().position());
    const Quat relRot = inv * t.rotation();
    if (!(relPos == e->childPositions[c.childIndex_]) || !same(relRot, e->childRotations[c.childIndex_])) dirtyBodies_.push_back(e->body);
}

void Physics::pushTransforms(float dt) {
    for (Rigidbody* rb : bodies_)
        if (rb->entry_) pushTransform(*rb->entry_, dt);
    // Moved standing volumes and triggers, in the order of the world's entries, as Bullet would meet them
    // if every entry were visited: their new bounds enter its pair cache in that order.
    // (One that the rebuilds just made part of a body moves with it.)
    moved_.erase(std::remove_if(moved_.begin(), moved_.end(),
                                [](const Collider* c) { return !c->entry_ || c->entry_->kind == PhysicsEntry::Kind::Body; }),
                 moved_.end());
    std::sort(moved_.begin(), moved_.end(), [](const Collider* a, const Collider* b) { return a->entry_->index < b->entry_->index; });
    for (Collider* c : moved_) pushTransform(*c->entry_, dt);
    moved_.clear();
}

void Physics::pushTransform(detail::PhysicsEntry& e, float dt) {
    if (e.kind != PhysicsEntry::Kind::Body) {
        const Transform& t = *e.transform;
        // Most volumes stand still: nothing to read or push.
        if (t.changeStamp() == e.seen) {
            e.stepPosition = e.position;
            e.stepRotation = e.rotation;
            return;
        }
        e.seen = t.changeStamp();
        const Vec3 p = t.position();
        const Quat q = t.rotation();
        e.stepPosition = p;
        e.stepRotation = q;
        if (p == e.position && same(q, e.rotation)) return;
        e.position = p;
        e.rotation = q;
        e.object->setWorldTransform(poseOf(p + q * e.geometry[0].offset, q));
        if (e.inWorld) world_->dynamics.updateSingleAabb(e.object.get());
        return;
    }
    Rigidbody& rb = *e.body;
    const Transform& t = rb.transform();
    const Vec3 p = t.position();
    const Quat q = t.rotation();
    auto* body = rigidOf(e);
    if (e.kinematic) {
        rb.velocity = dt > 0 ? (p - e.position) / dt : Vec3{};
        rb.angularVelocity = turnRate(e.rotation, q, dt);
        e.lastVelocity = rb.velocity;
        e.lastAngular = rb.angularVelocity;
        if (!(p == e.position && same(q, e.rotation)) && body) body->setWorldTransform(poseOf(p, q));
        e.position = e.stepPosition = p;
        e.rotation = e.stepRotation = q;
        return;
    }
    if (!(p == e.position && same(q, e.rotation))) {
        // Code moved a dynamic body's object: the body jumps there.
        body->setWorldTransform(poseOf(p, q));
        body->setInterpolationWorldTransform(poseOf(p, q));
        body->activate(true);
        rb.sleeping_ = false;
        e.position = p;
        e.rotation = q;
    }
    if (!(rb.velocity == e.lastVelocity) || !(rb.angularVelocity == e.lastAngular)) {
        const Vec3 v = scale(rb.velocity, linearFactor(e.constraints));
        const Vec3 w = scale(rb.angularVelocity, angularFactor(e.constraints));
        body->setLinearVelocity(toBt(v));
        body->setAngularVelocity(toBt(w));
        if (v.sqrLength() > 0 || w.sqrLength() > 0) {
            body->activate(true);
            rb.sleeping_ = false;
        }
    }
    e.stepPosition = e.position;
    e.stepRotation = e.rotation;
}

void Physics::writeBack() {
    for (Rigidbody* rb : bodies_) {
        if (!rb->entry_ || !rb->entry_->dynamic) continue;
        PhysicsEntry& e = *rb->entry_;
        auto* body = rigidOf(e);
        rb->sleeping_ = body->getActivationState() == ISLAND_SLEEPING;
        rb->velocity = fromBt(body->getLinearVelocity());
        rb->angularVelocity = fromBt(body->getAngularVelocity());
        e.lastVelocity = rb->velocity;
        e.lastAngular = rb->angularVelocity;
        const btTransform& w = body->getWorldTransform();
        const Vec3 p = fromBt(w.getOrigin());
        const Quat q = fromBt(w.getRotation());
        if (p == e.position && same(q, e.rotation)) continue;
        Transform& t = rb->transform();
        t.setPosition(p);
        t.setRotation(q);
        // What the transform gives back, so that rounding is not taken for a move by code.
        e.position = t.position();
        e.rotation = t.rotation();
        if (!(e.position == p) || !same(e.rotation, q)) body->setWorldTransform(poseOf(e.position, e.rotation));
    }
}

}  // namespace px
