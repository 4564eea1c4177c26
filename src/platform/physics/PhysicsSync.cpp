// Keeping the world in step with the scene: finding the colliders and bodies whose settings changed,
// pushing the poses of moved volumes and kinematic bodies before a step, and writing the dynamic bodies'
// poses and velocities back to their objects after it.
#include "platform/physics/Physics.h"

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"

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

void Physics::scanForChanges() {
    // Shape fields are plain fields that code may set at any time, so each step compares them; only a
    // collider whose fields, layer or transform (or its body's) changed has its volume worked out again.
    auto seenNow = [](const Collider& c, const GameObject& o, std::uint64_t bodyStamp) {
        Collider::ShapeSeen s;
        s.center = c.center;
        s.isTrigger = c.isTrigger;
        s.layer = o.layer;
        s.stamp = o.transform().changeStamp();
        s.bodyStamp = bodyStamp;
        switch (c.kind()) {
            case ShapeKind::Box: s.size = static_cast<const BoxCollider&>(c).size; break;
            case ShapeKind::Sphere: s.radius = static_cast<const SphereCollider&>(c).radius; break;
            case ShapeKind::Capsule: {
                const auto& cap = static_cast<const CapsuleCollider&>(c);
                s.radius = cap.radius;
                s.height = cap.height;
                s.direction = cap.direction;
                break;
            }
        }
        return s;
    };
    for (Collider* c : colliders_) {
        GameObject& o = c->gameObject();
        if (o.parent() != c->parentSeen_) {
            c->parentSeen_ = o.parent();
            attachmentsDirty_ = true;
        }
        PhysicsEntry* e = c->entry_;
        if (!e) continue;
        if (e->kind == PhysicsEntry::Kind::Body && c->isTrigger) {
            dirtyColliders_.push_back(c);  // it leaves the body and stands as a trigger
            continue;
        }
        const Collider::ShapeSeen seen = seenNow(*c, o, e->kind == PhysicsEntry::Kind::Body ? e->body->transform().changeStamp() : 0);
        if (c->shapeSeenSet_ && seen == c->shapeSeen_) continue;
        const ColliderGeometry g = geometryOf(*c, o.transform().lossyScale());
        if (e->kind == PhysicsEntry::Kind::Body) {
            if (!(g == e->geometry[c->childIndex_])) {
                dirtyBodies_.push_back(e->body);
                continue;
            }
            const GameObject& bodyObject = e->body->gameObject();
            if (&o != &bodyObject) {
                const Quat inv = bodyObject.transform().rotation().inverse();
                const Vec3 relPos = inv * (o.transform().position() - bodyObject.transform().position());
                const Quat relRot = inv * o.transform().rotation();
                if (!(relPos == e->childPositions[c->childIndex_]) || !same(relRot, e->childRotations[c->childIndex_])) {
                    dirtyBodies_.push_back(e->body);
                    continue;
                }
            }
        } else if (!(g == e->geometry[0]) || layerOf(o) != e->layer) {
            dirtyColliders_.push_back(c);
            continue;
        }
        c->shapeSeen_ = seen;
        c->shapeSeenSet_ = true;
    }
    for (Rigidbody* rb : bodies_) {
        const PhysicsEntry* e = rb->entry_;
        if (!e) continue;
        if (e->mass != rb->mass || e->kinematic != rb->isKinematic || e->gravity != rb->useGravity || e->drag != rb->drag ||
            e->angularDrag != rb->angularDrag || e->constraints != rb->constraints || e->layer != layerOf(rb->gameObject()))
            dirtyBodies_.push_back(rb);
    }
}

void Physics::pushTransforms(float dt) {
    for (auto& ep : world_->entries) pushTransform(*ep, dt);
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
    for (auto& ep : world_->entries) {
        PhysicsEntry& e = *ep;
        if (e.kind != PhysicsEntry::Kind::Body || !e.dynamic) continue;
        auto* body = rigidOf(e);
        Rigidbody& rb = *e.body;
        rb.sleeping_ = body->getActivationState() == ISLAND_SLEEPING;
        rb.velocity = fromBt(body->getLinearVelocity());
        rb.angularVelocity = fromBt(body->getAngularVelocity());
        e.lastVelocity = rb.velocity;
        e.lastAngular = rb.angularVelocity;
        const btTransform& w = body->getWorldTransform();
        const Vec3 p = fromBt(w.getOrigin());
        const Quat q = fromBt(w.getRotation());
        if (p == e.position && same(q, e.rotation)) continue;
        Transform& t = rb.transform();
        t.setPosition(p);
        t.setRotation(q);
        // What the transform gives back, so that rounding is not taken for a move by code.
        e.position = t.position();
        e.rotation = t.rotation();
        if (!(e.position == p) || !same(e.rotation, q)) body->setWorldTransform(poseOf(e.position, e.rotation));
    }
}

}  // namespace px
