/*
 * Keeps the books on which colliders and bodies are switched on and runs the fixed step over them.
 * Switching and shape changes mostly just mark work: pointers go into the dirty and check lists,
 * and the next physicsStep does the rebuilding, the simulation and the trigger events in that
 * order. The lists hold raw pointers, so remove must take a leaving collider or body out of them.
 * The Bullet world is made on first use and dropped when a scene is cleared.
 */
#include "platform/physics/Physics.h"

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cassert>

namespace px {

using namespace detail;

namespace {

// Keeps the list sorted by id without duplicates, so walks over it go in creation order: inserting
// id 5 into 3, 7 gives 3, 5, 7.
template <class T>
void insertById(std::vector<T*>& list, T* item) {
    auto it = std::lower_bound(list.begin(), list.end(), item, [](T* a, T* b) { return a->id() < b->id(); });
    if (it == list.end() || *it != item) list.insert(it, item);
}
template <class T>
void eraseItem(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

}  // namespace

// Walks from the collider's own object up to the root; a switched-off Rigidbody is passed over, so
// a parent's body can take its place.
Rigidbody* Physics::bodyOf(const Collider& c) {
    for (const GameObject* o = &c.gameObject(); o; o = o->parent())
        for (auto& comp : o->components())
            if (auto* rb = componentCast<Rigidbody>(comp.get()); rb && rb->registered_) return rb;
    return nullptr;
}

// Only the addresses are stored: world_ is declared before gravity_ and matrix_, so their values
// must not be read here.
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
    // Bullet's world skips sleeping bodies when its gravity changes, so the loop sets it on each
    // dynamic body that uses gravity.
    for (auto& e : world_->entries)
        if (auto* body = rigidOf(*e); body && e->dynamic && e->gravity) body->setGravity(toBt(g));
}

void Physics::setLayerCollision(int a, int b, bool collide) {
    assert(a >= 0 && a < 32 && b >= 0 && b < 32);
    // Both rows change together, so layersCollide may read just one: (3, 5, false) clears bit 5 in
    // row 3 and bit 3 in row 5.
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
    c.transform().watch(*this);
    insertById(colliders_, &c);
    attachmentsDirty_ = true;
    dirtyColliders_.push_back(&c);
}

void Physics::remove(Collider& c) {
    if (!c.registered_) return;
    c.registered_ = false;
    c.transform().unwatch();
    eraseItem(colliders_, &c);
    eraseItem(dirtyColliders_, &c);
    if (c.queued_) {
        c.queued_ = false;
        eraseItem(checks_, &c);
    }
    detachFromEntry(c);
    c.attached_ = nullptr;
    endPairsOf(c);
}

// The events are moved to a local list first, so callbacks that queue new exits do not disturb the
// hand-out; the stable partition keeps their order.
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
    // No collider may keep a pointer to the leaving body; the next flush looks for one on a
    // parent, or builds the solids as static volumes.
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

void Physics::colliderChanged(Collider& c) {
    if (c.queued_) return;
    c.queued_ = true;
    checks_.push_back(&c);
}

void Physics::transformChanged(Transform& t) {
    for (auto& comp : t.gameObject().components())
        if (auto* c = componentCast<Collider>(comp.get()); c && c->registered_) colliderChanged(*c);
}

void Physics::sleep(Rigidbody& rb) {
    PhysicsEntry* e = rb.entry_;
    auto* body = e ? rigidOf(*e) : nullptr;
    // Without a built dynamic body the wish is only noted; rebuildBody carries it out once it
    // builds one, unless wake clears it first.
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

// --- the step -------------------------------------------------------------------------------------------

void Physics::physicsStep(float dt) {
    checkChanges();
    flush();
    pushTransforms(dt);
    // With 0 substeps Bullet advances once by exactly dt and carries no remainder: 0.02 gives one
    // step of 0.02.
    world_->dynamics.stepSimulation(dt, 0);
    writeBack();
    triggerEvents();
}

void Physics::sceneCleared() {
    // Every component has left through onDisable; what remains is this scene's bookkeeping.
    assert(colliders_.empty() && bodies_.empty());
    for (Collider* c : colliders_) c->entry_ = nullptr, c->registered_ = false, c->attached_ = nullptr;
    for (Rigidbody* rb : bodies_) rb->entry_ = nullptr, rb->registered_ = false;
    colliders_.clear();
    bodies_.clear();
    checks_.clear();
    moved_.clear();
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
