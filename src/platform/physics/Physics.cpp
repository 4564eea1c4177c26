#include "platform/physics/Physics.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ColliderGeometry.h"
#include "platform/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cassert>
#include <cmath>

namespace px {

namespace detail {

// One Bullet collision object: a static collider, a trigger, or a rigid body with its solid colliders
// as the children of a compound shape.
struct PhysicsEntry {
    enum class Kind { Static, Trigger, Body };
    Kind kind = Kind::Static;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btCollisionObject> object;  // a btRigidBody for bodies; none for a kinematic body without solids
    std::vector<Collider*> colliders;           // in child order; null once a collider has left
    std::vector<ColliderGeometry> geometry;     // per collider, as built
    std::vector<Vec3> childPositions;           // per collider, relative to the body's object, as built
    std::vector<Quat> childRotations;
    Rigidbody* body = nullptr;
    const void* rigidKey = nullptr;  // the body this volume moves with, compared only
    bool dynamic = false;
    int layer = 0;
    bool inWorld = false;
    size_t index = 0;  // in World::entries
    // The pose last pushed into the world or written back from it; a different pose means code moved it.
    Vec3 position{};
    Quat rotation{};
    std::uint64_t seen = 0;  // the collider's transform's change stamp when the pose was last read (not a body)
    const Transform* transform = nullptr;  // that collider's object's transform, read every step (not a body)
    // The pose of the last step that tested this volume's trigger pairs, and whether it stood there
    // in the step before too: a pair of volumes that both stood still keeps its last answer.
    mutable std::uint64_t testedStep = ~std::uint64_t{0};
    mutable Vec3 testedPosition{};
    mutable Quat testedRotation{};
    mutable bool stoodStill = false;
    // The pose the last step's collision detection saw (before the step moved dynamic bodies).
    Vec3 stepPosition{};
    Quat stepRotation{};
    // Body settings as built, and the velocities last written back.
    float mass = 0, drag = 0, angularDrag = 0;
    bool kinematic = false, gravity = true;
    int constraints = 0;
    Vec3 lastVelocity{}, lastAngular{};

    bool trigger() const { return kind == Kind::Trigger; }
    // Whether the volume stands where it stood in the step before this one (the first ask in a step decides).
    bool stillAt(std::uint64_t step) const {
        if (testedStep != step) {
            stoodStill = testedStep + 1 == step && stepPosition == testedPosition && stepRotation.x == testedRotation.x &&
                         stepRotation.y == testedRotation.y && stepRotation.z == testedRotation.z && stepRotation.w == testedRotation.w;
            testedStep = step;
            testedPosition = stepPosition;
            testedRotation = stepRotation;
        }
        return stoodStill;
    }
    bool solid() const { return kind != Kind::Trigger && !colliders.empty(); }
    // Where the object of collider `child` stood for the last step's collision detection.
    void childPose(size_t child, Vec3& p, Quat& q) const {
        if (kind != Kind::Body) {
            p = stepPosition, q = stepRotation;
            return;
        }
        p = stepPosition + stepRotation * childPositions[child];
        q = stepRotation * childRotations[child];
    }
};

}  // namespace detail

using detail::PhysicsEntry;

namespace {

constexpr float kMinSize = 1e-3f;
constexpr float kMinMass = 1e-7f;
constexpr float kSleepLinear = 0.1f;   // units per second
constexpr float kSleepAngular = 0.1f;  // radians per second

btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
btQuaternion toBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
Vec3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
Quat fromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
btTransform poseOf(Vec3 p, Quat q) { return btTransform(toBt(q), toBt(p)); }
// Bullet's upcast reads the object, so a body entry without one needs the check first.
btRigidBody* rigidOf(const PhysicsEntry& e) { return e.object ? btRigidBody::upcast(e.object.get()) : nullptr; }
bool same(Quat a, Quat b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

std::unique_ptr<btCollisionShape> makeShape(const ColliderGeometry& g) {
    switch (g.kind) {
        case ShapeKind::Box: {
            const Vec3 h{std::max(g.halfExtents.x, kMinSize), std::max(g.halfExtents.y, kMinSize), std::max(g.halfExtents.z, kMinSize)};
            auto box = std::make_unique<btBoxShape>(toBt(h));
            // Bullet keeps the margin inside the box; thin boxes need a thinner one.
            const float thinnest = std::min({h.x, h.y, h.z});
            if (thinnest < 2 * box->getMargin()) box->setMargin(thinnest * 0.5f);
            return box;
        }
        case ShapeKind::Sphere:
            return std::make_unique<btSphereShape>(std::max(g.radius, kMinSize));
        case ShapeKind::Capsule: {
            const float r = std::max(g.radius, kMinSize), h = 2 * g.halfSegment;
            if (g.axis == 0) return std::make_unique<btCapsuleShapeX>(r, h);
            if (g.axis == 2) return std::make_unique<btCapsuleShapeZ>(r, h);
            return std::make_unique<btCapsuleShape>(r, h);
        }
    }
    return nullptr;
}

Vec3 linearFactor(int constraints) {
    return {constraints & RigidbodyConstraints::FreezePositionX ? 0.0f : 1.0f,
            constraints & RigidbodyConstraints::FreezePositionY ? 0.0f : 1.0f,
            constraints & RigidbodyConstraints::FreezePositionZ ? 0.0f : 1.0f};
}
Vec3 angularFactor(int constraints) {
    return {constraints & RigidbodyConstraints::FreezeRotationX ? 0.0f : 1.0f,
            constraints & RigidbodyConstraints::FreezeRotationY ? 0.0f : 1.0f,
            constraints & RigidbodyConstraints::FreezeRotationZ ? 0.0f : 1.0f};
}

int layerOf(const GameObject& o) { return o.layer >= 0 && o.layer < 32 ? o.layer : 0; }

// Angular velocity (radians per second) that turns `from` into `to` over dt.
Vec3 turnRate(Quat from, Quat to, float dt) {
    Quat d = (to * from.inverse()).normalized();
    if (d.w < 0) d = {-d.x, -d.y, -d.z, -d.w};
    const float s = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (s < 1e-7f || dt <= 0) return {};
    const float angle = 2 * std::atan2(s, d.w);
    return Vec3{d.x, d.y, d.z} * (angle / (s * dt));
}

template <class T>
void insertById(std::vector<T*>& list, T* item) {
    auto it = std::lower_bound(list.begin(), list.end(), item, [](T* a, T* b) { return a->id() < b->id(); });
    if (it == list.end() || *it != item) list.insert(it, item);
}
template <class T>
void eraseItem(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

const PhysicsEntry* entryOf(const btBroadphaseProxy* proxy) {
    return static_cast<const PhysicsEntry*>(static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserPointer());
}

// Contacts are worked out by Bullet only between solid volumes; trigger overlaps are tested exactly on
// the volumes after the step.
void solidContactsOnly(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    const PhysicsEntry* a = entryOf(pair.m_pProxy0);
    const PhysicsEntry* b = entryOf(pair.m_pProxy1);
    if (a->trigger() || b->trigger()) return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// Decides which pairs of volumes Bullet looks at: the layer matrix, never a body against itself, trigger
// pairs only where a rigid body takes part, and solid pairs only where one side is dynamic.
struct PairFilter : btOverlapFilterCallback {
    const std::uint32_t* matrix;
    explicit PairFilter(const std::uint32_t* m) : matrix(m) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const PhysicsEntry* a = entryOf(p0);
        const PhysicsEntry* b = entryOf(p1);
        if (!a || !b || a->colliders.empty() || b->colliders.empty()) return false;
        if (a->rigidKey && a->rigidKey == b->rigidKey) return false;
        if (!((matrix[a->layer] >> b->layer) & 1u)) return false;
        if (a->trigger() || b->trigger()) return a->rigidKey || b->rigidKey;
        return (a->dynamic && a->solid()) || (b->dynamic && b->solid());
    }
};

}  // namespace

struct Physics::World {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &configuration};
    PairFilter filter;
    std::vector<std::unique_ptr<PhysicsEntry>> entries;

    explicit World(const std::uint32_t* matrix, Vec3 gravity) : filter(matrix) {
        // Triggers are kinematic objects that meet static ones on purpose.
        dispatcher.setDispatcherFlags(dispatcher.getDispatcherFlags() | btCollisionDispatcher::CD_STATIC_STATIC_REPORTED);
        dispatcher.setNearCallback(solidContactsOnly);
        dynamics.getPairCache()->setOverlapFilterCallback(&filter);
        dynamics.setGravity(toBt(gravity));
        // Bullet refreshes the bounds of active objects only. Volumes without a body of their own (static
        // colliders, triggers) rest, and get new bounds when they are moved (pushTransform).
        dynamics.setForceUpdateAllAabbs(false);
    }
    ~World() {
        for (auto& e : entries) leave(*e);
    }

    PhysicsEntry& make() {
        entries.push_back(std::make_unique<PhysicsEntry>());
        entries.back()->index = entries.size() - 1;
        return *entries.back();
    }
    void join(PhysicsEntry& e) {
        if (e.inWorld || !e.object) return;
        e.object->setUserPointer(&e);
        if (auto* body = rigidOf(e)) dynamics.addRigidBody(body);
        else dynamics.addCollisionObject(e.object.get());
        e.inWorld = true;
    }
    void leave(PhysicsEntry& e) {
        if (!e.inWorld) return;
        dynamics.removeCollisionObject(e.object.get());
        e.inWorld = false;
    }
    void destroy(PhysicsEntry& e) {
        leave(e);
        for (Collider* c : e.colliders)
            if (c && c->entry_ == &e) c->entry_ = nullptr;
        if (e.body && e.body->entry_ == &e) e.body->entry_ = nullptr;
        const size_t i = e.index;
        std::swap(entries[i], entries.back());
        entries[i]->index = i;
        entries.pop_back();
    }
};

Rigidbody* Physics::bodyOf(const Collider& c) {
    for (const GameObject* o = &c.gameObject(); o; o = o->parent())
        for (auto& comp : o->components())
            if (auto* rb = componentCast<Rigidbody>(comp.get()); rb && rb->registered_) return rb;
    return nullptr;
}

Physics::LazyWorld::LazyWorld(const std::uint32_t* matrix, const Vec3* gravity) : matrix_(matrix), gravity_(gravity) {}
Physics::LazyWorld::~LazyWorld() = default;

Physics::World* Physics::LazyWorld::make() {
    world_ = std::make_unique<World>(matrix_, *gravity_);
    return world_.get();
}

void Physics::LazyWorld::reset() { world_.reset(); }

Physics::Physics() { resetLayerCollisions(); }

Physics::~Physics() = default;

void Physics::setGravity(Vec3 g) {
    gravity_ = g;
    world_->dynamics.setGravity(toBt(g));
    for (auto& e : world_->entries)
        if (auto* body = rigidOf(*e); body && e->dynamic && e->gravity) body->setGravity(toBt(g));
}

void Physics::setLayerCollision(int a, int b, bool collide) {
    assert(a >= 0 && a < 32 && b >= 0 && b < 32);
    if (collide) {
        matrix_[a] |= 1u << b;
        matrix_[b] |= 1u << a;
    } else {
        matrix_[a] &= ~(1u << b);
        matrix_[b] &= ~(1u << a);
    }
    membershipDirty_ = true;
}

bool Physics::layersCollide(int a, int b) const {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
    return (matrix_[a] >> b) & 1u;
}

void Physics::resetLayerCollisions() {
    std::fill(std::begin(matrix_), std::end(matrix_), kAllLayers);
    membershipDirty_ = true;
}

// --- registration -----------------------------------------------------------------------------------

void Physics::add(Collider& c) {
    if (c.registered_) return;
    c.registered_ = true;
    c.parentSeen_ = c.gameObject().parent();
    insertById(colliders_, &c);
    attachmentsDirty_ = true;
    dirtyColliders_.push_back(&c);
}

void Physics::remove(Collider& c) {
    if (!c.registered_) return;
    c.registered_ = false;
    eraseItem(colliders_, &c);
    eraseItem(dirtyColliders_, &c);
    if (PhysicsEntry* e = c.entry_) {
        if (e->kind == PhysicsEntry::Kind::Body) {
            e->colliders[c.childIndex_] = nullptr;
            c.entry_ = nullptr;
            if (e->body) dirtyBodies_.push_back(e->body);
        } else {
            world_->destroy(*e);
        }
    }
    c.attached_ = nullptr;
    endPairsOf(c);
}

void Physics::forget(Collider& c) {
    std::vector<Event> mine;
    auto rest = std::stable_partition(pendingExits_.begin(), pendingExits_.end(),
                                      [&](const Event& e) { return e.a != c.id() && e.b != c.id(); });
    mine.assign(rest, pendingExits_.end());
    pendingExits_.erase(rest, pendingExits_.end());
    handOut(mine);
}

void Physics::add(Rigidbody& rb) {
    if (rb.registered_) return;
    rb.registered_ = true;
    insertById(bodies_, &rb);
    attachmentsDirty_ = true;
    dirtyBodies_.push_back(&rb);
}

void Physics::remove(Rigidbody& rb) {
    if (!rb.registered_) return;
    rb.registered_ = false;
    eraseItem(bodies_, &rb);
    eraseItem(dirtyBodies_, &rb);
    if (rb.entry_) world_->destroy(*rb.entry_);
    for (Collider* c : colliders_)
        if (c->attached_ == &rb) {
            c->attached_ = nullptr;
            dirtyColliders_.push_back(c);
        }
    attachmentsDirty_ = true;
}

void Physics::wake(Rigidbody& rb) {
    rb.sleepRequested_ = false;
    rb.sleeping_ = false;
    if (PhysicsEntry* e = rb.entry_; e && e->object && e->dynamic) e->object->activate(true);
}

void Physics::sleep(Rigidbody& rb) {
    PhysicsEntry* e = rb.entry_;
    auto* body = e ? rigidOf(*e) : nullptr;
    if (!body || !e->dynamic) {
        rb.sleepRequested_ = true;
        return;
    }
    body->setLinearVelocity(btVector3(0, 0, 0));
    body->setAngularVelocity(btVector3(0, 0, 0));
    body->setActivationState(ISLAND_SLEEPING);
    e->lastVelocity = e->lastAngular = {};
    rb.sleeping_ = true;
}

// --- keeping the world in step with the scene ---------------------------------------------------------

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

void Physics::flush() {
    if (attachmentsDirty_) {
        attachmentsDirty_ = false;
        for (Collider* c : colliders_) {
            Rigidbody* rb = bodyOf(*c);
            if (rb == c->attached_) continue;
            if (c->attached_) dirtyBodies_.push_back(c->attached_);
            c->attached_ = rb;
            dirtyColliders_.push_back(c);
        }
    }
    if (!dirtyColliders_.empty()) {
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
        for (Rigidbody* rb : dirty) {
            std::vector<Collider*> solids;
            for (Collider* c : colliders_)
                if (c->attached_ == rb && !c->isTrigger) solids.push_back(c);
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

void Physics::rebuildCollider(Collider& c) {
    if (PhysicsEntry* e = c.entry_) {
        if (e->kind == PhysicsEntry::Kind::Body) {
            e->colliders[c.childIndex_] = nullptr;
            c.entry_ = nullptr;
            if (e->body) dirtyBodies_.push_back(e->body);
        } else {
            world_->destroy(*e);
        }
    }
    if (!c.registered_) return;
    if (!c.isTrigger && c.attached_) {
        // Solid volumes of a body are children of its compound shape.
        dirtyBodies_.push_back(c.attached_);
        return;
    }
    GameObject& o = c.gameObject();
    PhysicsEntry& e = world_->make();
    e.kind = c.isTrigger ? PhysicsEntry::Kind::Trigger : PhysicsEntry::Kind::Static;
    e.colliders = {&c};
    e.geometry = {geometryOf(c, o.transform().lossyScale())};
    e.rigidKey = c.isTrigger ? c.attached_ : nullptr;
    e.layer = layerOf(o);
    e.seen = o.transform().changeStamp();
    e.transform = &o.transform();
    e.position = o.transform().position();
    e.rotation = o.transform().rotation();
    e.shapes.push_back(makeShape(e.geometry[0]));
    e.object = std::make_unique<btCollisionObject>();
    e.object->setCollisionShape(e.shapes[0].get());
    e.object->setWorldTransform(poseOf(e.position + e.rotation * e.geometry[0].offset, e.rotation));
    e.object->setFriction(c.friction);
    if (c.isTrigger) e.object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_KINEMATIC_OBJECT);
    else e.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    // At rest, so that Bullet does not recompute its bounds every step (World).
    e.object->forceActivationState(ISLAND_SLEEPING);
    c.entry_ = &e;
    c.childIndex_ = 0;
    world_->join(e);
}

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

    const float mass = rb.isKinematic ? 0.0f : std::max(rb.mass, kMinMass);
    btVector3 inertia(0, 0, 0);
    if (!rb.isKinematic) {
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
        if (!rb.useGravity) body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    }
    e.object = std::move(body);
    world_->join(e);
    auto* added = rigidOf(e);
    if (!rb.isKinematic) added->setGravity(rb.useGravity ? toBt(gravity_) : btVector3(0, 0, 0));
    if (!rb.isKinematic && (wasSleeping || rb.sleepRequested_)) {
        rb.sleepRequested_ = false;
        sleep(rb);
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

// --- stepping and trigger events ------------------------------------------------------------------------

void Physics::physicsStep(float dt) {
    scanForChanges();
    flush();
    pushTransforms(dt);
    world_->dynamics.stepSimulation(dt, 0);
    writeBack();

    // The exits of colliders switched off since the last step come first.
    std::vector<Event>& events = stepEvents_;
    events.assign(pendingExits_.begin(), pendingExits_.end());
    pendingExits_.clear();
    std::vector<Pair>& now = stepPairs_;
    overlappingPairs(now);
    std::vector<Event>& enters = stepEnters_;
    std::vector<Event>& stays = stepStays_;
    enters.clear();
    stays.clear();
    auto before = [](const Pair& x, const Pair& y) { return x.a != y.a ? x.a < y.a : x.b < y.b; };
    size_t i = 0, j = 0;
    while (i < pairs_.size() || j < now.size()) {
        if (j == now.size() || (i < pairs_.size() && before(pairs_[i], now[j]))) {
            const Pair& p = pairs_[i++];
            if (p.entered) events.push_back({EventKind::Exit, p.a, p.b, p.first, p.second});
        } else if (i == pairs_.size() || before(now[j], pairs_[i])) {
            const Pair& p = now[j++];
            enters.push_back({EventKind::Enter, p.a, p.b, p.first, p.second});
        } else {
            Pair& p = now[j++];
            p.entered = pairs_[i++].entered;
            (p.entered ? stays : enters).push_back({p.entered ? EventKind::Stay : EventKind::Enter, p.a, p.b, p.first, p.second});
        }
    }
    // The last step's pairs are done with: their room takes the next step's.
    pairs_.swap(now);
    events.insert(events.end(), enters.begin(), enters.end());
    events.insert(events.end(), stays.begin(), stays.end());
    handOut(events);
}

void Physics::overlappingPairs(std::vector<Pair>& out) {
    out.clear();
    // Bullet's pairs are the volumes whose bounds met in the step; the exact test decides.
    const btBroadphasePairArray& candidates = world_->broadphase.getOverlappingPairCache()->getOverlappingPairArray();
    ++testStep_;
    for (int i = 0; i < candidates.size(); ++i) {
        const PhysicsEntry* ea = entryOf(candidates[i].m_pProxy0);
        const PhysicsEntry* eb = entryOf(candidates[i].m_pProxy1);
        if (!ea->trigger() && !eb->trigger()) continue;
        // Two volumes that stood still since the last step overlap as they did then (a pair missing from
        // the last step's list did not, or its bounds did not meet).
        const bool still = ea->stillAt(testStep_) & eb->stillAt(testStep_);
        for (size_t ia = 0; ia < ea->colliders.size(); ++ia) {
            Collider* ca = ea->colliders[ia];
            if (!ca) continue;
            Vec3 pa, pb;
            Quat qa, qb;
            ea->childPose(ia, pa, qa);
            for (size_t ib = 0; ib < eb->colliders.size(); ++ib) {
                Collider* cb = eb->colliders[ib];
                if (!cb) continue;
                Collider* first = ca->id() < cb->id() ? ca : cb;
                Collider* second = first == ca ? cb : ca;
                if (still) {
                    if (!overlappedLastStep(first->id(), second->id())) continue;
                } else {
                    eb->childPose(ib, pb, qb);
                    if (!overlaps(ea->geometry[ia], pa, qa, eb->geometry[ib], pb, qb)) continue;
                }
                out.push_back({first->id(), second->id(), Ref<Collider>(first), Ref<Collider>(second)});
            }
        }
    }
    std::sort(out.begin(), out.end(), [](const Pair& x, const Pair& y) { return x.a != y.a ? x.a < y.a : x.b < y.b; });
    out.erase(std::unique(out.begin(), out.end(), [](const Pair& x, const Pair& y) { return x.a == y.a && x.b == y.b; }),
              out.end());
}

bool Physics::overlappedLastStep(std::uint64_t a, std::uint64_t b) const {
    auto it = std::lower_bound(pairs_.begin(), pairs_.end(), std::pair{a, b},
                               [](const Pair& p, const std::pair<std::uint64_t, std::uint64_t>& k) {
                                   return p.a != k.first ? p.a < k.first : p.b < k.second;
                               });
    return it != pairs_.end() && it->a == a && it->b == b;
}

Physics::Pair* Physics::findPair(std::uint64_t a, std::uint64_t b) {
    auto it = std::lower_bound(pairs_.begin(), pairs_.end(), std::pair{a, b},
                               [](const Pair& p, const std::pair<std::uint64_t, std::uint64_t>& k) {
                                   return p.a != k.first ? p.a < k.first : p.b < k.second;
                               });
    return it != pairs_.end() && it->a == a && it->b == b ? &*it : nullptr;
}

void Physics::endPairsOf(const Collider& c) {
    auto ended = std::stable_partition(pairs_.begin(), pairs_.end(),
                                       [&](const Pair& p) { return p.a != c.id() && p.b != c.id(); });
    for (auto it = ended; it != pairs_.end(); ++it)
        if (it->entered) pendingExits_.push_back({EventKind::Exit, it->a, it->b, it->first, it->second});
    pairs_.erase(ended, pairs_.end());
}

void Physics::handOut(std::vector<Event>& events) {
    const bool outer = !handingOut_;
    handingOut_ = true;
    for (const Event& e : events) deliver(e);
    if (outer) handingOut_ = false;
}

namespace {
void callSide(Collider& own, Collider& other, int kind) {
    GameObject& o = own.gameObject();
    if (o.destroyed() || !o.activeInHierarchy()) return;
    static const char* const names[] = {"onTriggerEnter", "onTriggerStay", "onTriggerExit"};
    // Components added by a callback hear from the next event on.
    const size_t n = o.components().size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = o.components()[i].get();
        if (!b->isActiveAndEnabled() || o.destroyed()) continue;
        guarded(b, names[kind], [&] {
            if (kind == 0) b->onTriggerEnter(other);
            else if (kind == 1) b->onTriggerStay(other);
            else b->onTriggerExit(other);
        });
    }
}
}  // namespace

void Physics::deliver(const Event& e) {
    Collider* a = e.first.get();
    Collider* b = e.second.get();
    if (!a || !b) return;
    if (e.kind != EventKind::Exit) {
        Pair* p = findPair(e.a, e.b);
        if (!p) return;  // ended by an earlier callback of this hand-out
        p->entered = true;
    }
    const int kind = static_cast<int>(e.kind);
    callSide(*a, *b, kind);
    if (e.first.get() && e.second.get()) callSide(*b, *a, kind);
}

std::vector<Ref<Collider>> Physics::overlapSphere(Vec3 centre, float radius, std::uint32_t layerMask) {
    std::vector<Ref<Collider>> out;
    for (Collider* c : colliders_) {
        const GameObject& o = c->gameObject();
        if (!((layerMask >> layerOf(o)) & 1u)) continue;
        const Transform& t = o.transform();
        if (touchesSphere(geometryOf(*c, t.lossyScale()), t.position(), t.rotation(), centre, radius)) out.emplace_back(c);
    }
    return out;
}

void Physics::sceneCleared() {
    // Every component has left through onDisable; what remains is this scene's bookkeeping.
    assert(colliders_.empty() && bodies_.empty());
    for (Collider* c : colliders_) c->entry_ = nullptr, c->registered_ = false, c->attached_ = nullptr;
    for (Rigidbody* rb : bodies_) rb->entry_ = nullptr, rb->registered_ = false;
    colliders_.clear();
    bodies_.clear();
    dirtyColliders_.clear();
    dirtyBodies_.clear();
    pairs_.clear();
    pendingExits_.clear();
    attachmentsDirty_ = false;
    gravity_ = {0, -9.81f, 0};
    resetLayerCollisions();
    membershipDirty_ = false;
    // A fresh world, so that every scene starts from the same state.
    world_.reset();
}

}  // namespace px
