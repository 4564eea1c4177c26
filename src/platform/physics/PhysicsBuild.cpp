// Building the Bullet objects of changed colliders and bodies: a standing volume or trigger on its own,
// a rigid body with its solid colliders as the children of one compound shape.
#include "platform/physics/Physics.h"

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"

namespace px {

using namespace detail;

namespace {

std::unique_ptr<btCollisionShape> makeShape(const ColliderGeometry& g) {
    switch (g.kind) {
        case ShapeKind::Box: {
            const Vec3 h{std::max(g.halfExtents.x, kMinSize), std::max(g.halfExtents.y, kMinSize), std::max(g.halfExtents.z, kMinSize)};
            auto box = std::make_unique<btBoxShape>(toBt(h));
            // Bullet keeps the margin inside the box; thin boxes need a thinner one.
            const float thinnest = std::min({h.x, h.y, h.z});
            // With a margin of 0.04, a thinnest half extent of 0.05 is below 0.08, so the margin
            // becomes 0.025.
            if (thinnest < 2 * box->getMargin()) box->setMargin(thinnest * 0.5f);
            return box;
        }
        case ShapeKind::Sphere:
            return std::make_unique<btSphereShape>(std::max(g.radius, kMinSize));
        case ShapeKind::Capsule: {
            // Bullet's capsule height runs between the cap centres, without the caps: radius 0.5
            // and full height 2 give a halfSegment of 0.5 and h = 1.
            const float r = std::max(g.radius, kMinSize), h = 2 * g.halfSegment;
            if (g.axis == 0) return std::make_unique<btCapsuleShapeX>(r, h);
            if (g.axis == 2) return std::make_unique<btCapsuleShapeZ>(r, h);
            return std::make_unique<btCapsuleShape>(r, h);
        }
    }
    return nullptr;
}

}  // namespace

// Works in a fixed order, as each stage can queue work for the next: new attachments mark
// colliders, rebuilt colliders mark the bodies they leave or join, and only then are bodies built,
// once each however many of their colliders changed. The layer matrix comes last, when the entries
// are those the step will use.
void Physics::flush() {
    if (attachmentsDirty_) {
        attachmentsDirty_ = false;
        for (Collider* c : colliders_) {
            Rigidbody* rb = bodyOf(*c);
            if (rb == c->attached_) continue;
            // The old body is queued too, so that its compound is built again without this
            // collider.
            if (c->attached_) dirtyBodies_.push_back(c->attached_);
            c->attached_ = rb;
            dirtyColliders_.push_back(c);
        }
    }
    if (!dirtyColliders_.empty()) {
        // The list is emptied before the rebuilds, so anything queued meanwhile is kept for later.
        // It is sorted because unique drops only equal neighbours: ids 7, 3, 7 become 3, 7.
        auto dirty = std::move(dirtyColliders_);
        dirtyColliders_.clear();
        std::sort(dirty.begin(), dirty.end(), [](Collider* a, Collider* b) { return a->id() < b->id(); });
        dirty.erase(std::unique(dirty.begin(), dirty.end()), dirty.end());
        for (Collider* c : dirty) rebuildCollider(*c);
    }
    if (!dirtyBodies_.empty()) {
        auto dirty = std::move(dirtyBodies_);
        dirtyBodies_.clear();
        std::sort(dirty.begin(), dirty.end(), [](Rigidbody* a, Rigidbody* b) { return a->id() < b->id(); });
        dirty.erase(std::unique(dirty.begin(), dirty.end()), dirty.end());
        // colliders_ is in id order, so solids is too, and its first element, whose friction the
        // body takes, is the oldest collider.
        for (Rigidbody* rb : dirty) {
            std::vector<Collider*> solids;
            for (Collider* c : colliders_)
                if (c->attached_ == rb && !c->isTrigger()) solids.push_back(c);
            rebuildBody(*rb, solids);
        }
    }
    if (membershipDirty_) {
        membershipDirty_ = false;
        // Bullet filters pairs when they first meet; joining again applies the new matrix. Every pair
        // is tested anew.
        for (auto& e : world_->entries) {
            world_->leave(*e);
            world_->join(*e);
            e->testedStep = ~std::uint64_t{0};
        }
    }
}

// Takes the collider out of the volume it was built into: a child of a body leaves its place (the body
// is built again at the next flush), a volume of its own is destroyed.
void Physics::detachFromEntry(Collider& c) {
    if (PhysicsEntry* e = c.entry_) {
        if (e->kind == PhysicsEntry::Kind::Body) {
            // The slot is cleared, not erased, since the other children find theirs by
            // childIndex_: of A, B, C, C stays at 2 when B leaves.
            e->colliders[c.childIndex_] = nullptr;
            c.entry_ = nullptr;
            if (e->body) dirtyBodies_.push_back(e->body);
        } else {
            world_->destroy(*e);
        }
    }
}

// Ends in one of three ways: nothing for a collider that is switched off, a queued body for a
// solid one that has a body, or an entry of its own for a trigger or static volume.
void Physics::rebuildCollider(Collider& c) {
    detachFromEntry(c);
    if (!c.registered_) return;
    if (!c.isTrigger() && c.attached_) {
        // Solid volumes of a body are children of its compound shape.
        dirtyBodies_.push_back(c.attached_);
        return;
    }
    GameObject& o = c.gameObject();
    PhysicsEntry& e = world_->make();
    e.kind = c.isTrigger() ? PhysicsEntry::Kind::Trigger : PhysicsEntry::Kind::Static;
    e.colliders = {&c};
    e.geometry = {geometryOf(c, o.transform().lossyScale())};
    e.rigidKey = c.isTrigger() ? c.attached_ : nullptr;
    e.layer = layerOf(o);
    e.seen = o.transform().changeStamp();
    e.transform = &o.transform();
    e.position = e.stepPosition = o.transform().position();
    e.rotation = e.stepRotation = o.transform().rotation();
    e.shapes.push_back(makeShape(e.geometry[0]));
    e.object = std::make_unique<btCollisionObject>();
    e.object->setCollisionShape(e.shapes[0].get());
    // The Bullet object stands at the volume's centre, while e.position is the object's: at (10,
    // 0, 0) unrotated, center (1, 0, 0) and scale 2 put it at (12, 0, 0).
    e.object->setWorldTransform(poseOf(e.position + e.rotation * e.geometry[0].offset, e.rotation));
    e.object->setFriction(c.friction);
    if (c.isTrigger()) e.object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_KINEMATIC_OBJECT);
    else e.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    // At rest, so that Bullet does not recompute its bounds every step (World).
    e.object->forceActivationState(ISLAND_SLEEPING);
    c.entry_ = &e;
    c.childIndex_ = 0;
    world_->join(e);
}

// Builds the body from scratch out of the component's fields; velocities come from there, and
// sleep is carried over from the old entry, so it must be read before that is destroyed.
void Physics::rebuildBody(Rigidbody& rb, const std::vector<Collider*>& solids) {
    bool wasSleeping = false;
    if (PhysicsEntry* old = rb.entry_) {
        if (auto* body = rigidOf(*old)) wasSleeping = body->getActivationState() == ISLAND_SLEEPING;
        world_->destroy(*old);
    }
    if (!rb.registered_) return;
    const Transform& t = rb.transform();
    const Vec3 P = t.position();
    const Quat R = t.rotation();
    const Quat invR = R.inverse();

    PhysicsEntry& e = world_->make();
    e.kind = PhysicsEntry::Kind::Body;
    e.body = &rb;
    e.rigidKey = &rb;
    e.dynamic = !rb.isKinematic;
    e.layer = layerOf(rb.gameObject());
    e.position = P;
    e.rotation = R;
    e.mass = rb.mass;
    e.kinematic = rb.isKinematic;
    e.gravity = rb.useGravity;
    e.drag = rb.drag;
    e.angularDrag = rb.angularDrag;
    e.constraints = rb.constraints;
    e.lastVelocity = rb.velocity;
    e.lastAngular = rb.angularVelocity;
    rb.entry_ = &e;

    e.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(solids.size()));
    for (Collider* c : solids) {
        const Transform& ct = c->transform();
        const ColliderGeometry g = geometryOf(*c, ct.lossyScale());
        // Child poses are relative to the body but in world units, as geometryOf has applied the
        // scale: with the body at (5, 0, 0) turned 180 degrees about Y, a child at (7, 0, 0) gets
        // relPos (-2, 0, 0).
        const Vec3 relPos = invR * (ct.position() - P);
        const Quat relRot = (invR * ct.rotation()).normalized();
        e.shapes.push_back(makeShape(g));
        e.compound->addChildShape(poseOf(relPos + relRot * g.offset, relRot), e.shapes.back().get());
        c->entry_ = &e;
        c->childIndex_ = static_cast<int>(e.colliders.size());
        e.colliders.push_back(c);
        e.geometry.push_back(g);
        e.childPositions.push_back(relPos);
        e.childRotations.push_back(relRot);
    }
    // A kinematic body without solid volumes has nothing to push; its triggers stand on their own.
    if (rb.isKinematic && solids.empty()) return;

    // Bullet treats mass 0 as immovable, so a dynamic body gets at least kMinMass.
    const float mass = rb.isKinematic ? 0.0f : std::max(rb.mass, kMinMass);
    btVector3 inertia(0, 0, 0);
    if (!rb.isKinematic) {
        // An empty compound has no extent to work inertia out from; mass 2 gives 0.2 on each axis,
        // so the body can still turn.
        if (solids.empty()) inertia = btVector3(1, 1, 1) * (mass * 0.1f);
        else e.compound->calculateLocalInertia(mass, inertia);
    }
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, e.compound.get(), inertia);
    info.m_startWorldTransform = poseOf(P, R);
    info.m_friction = solids.empty() ? 0.6f : solids[0]->friction;
    info.m_restitution = 0;
    info.m_linearDamping = std::clamp(rb.drag, 0.0f, 1.0f);
    info.m_angularDamping = std::clamp(rb.angularDrag, 0.0f, 1.0f);
    info.m_linearSleepingThreshold = kSleepLinear;
    info.m_angularSleepingThreshold = kSleepAngular;
    auto body = std::make_unique<btRigidBody>(info);
    if (rb.isKinematic) {
        body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body->setActivationState(DISABLE_DEACTIVATION);
    } else {
        const Vec3 lf = linearFactor(rb.constraints), af = angularFactor(rb.constraints);
        body->setLinearFactor(toBt(lf));
        body->setAngularFactor(toBt(af));
        body->setLinearVelocity(toBt(scale(rb.velocity, lf)));
        body->setAngularVelocity(toBt(scale(rb.angularVelocity, af)));
        // Set before join, because Bullet gives a body the world's gravity as it is added unless
        // this flag is there.
        if (!rb.useGravity) body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    }
    e.object = std::move(body);
    world_->join(e);
    auto* added = rigidOf(e);
    // Set after join, as adding a body to the world can replace its gravity.
    if (!rb.isKinematic) added->setGravity(rb.useGravity ? toBt(gravity_) : btVector3(0, 0, 0));
    // e.object is set by now, so sleep acts on the new body instead of noting the request again;
    // it also zeroes the velocities given above.
    if (!rb.isKinematic && (wasSleeping || rb.sleepRequested_)) {
        rb.sleepRequested_ = false;
        sleep(rb);
    }
}

}  // namespace px
