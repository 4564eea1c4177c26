#include "platform/physics/PhysicsWorld.h"

namespace px {

using namespace detail;

namespace {

// Contacts are worked out by Bullet only between solid volumes; trigger overlaps are tested exactly on
// the volumes after the step.
void solidContactsOnly(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    const PhysicsEntry* a = entryOf(pair.m_pProxy0);
    const PhysicsEntry* b = entryOf(pair.m_pProxy1);
    if (a->trigger() || b->trigger()) return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

}  // namespace

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    const PhysicsEntry* a = entryOf(p0);
    const PhysicsEntry* b = entryOf(p1);
    if (!a || !b || a->colliders.empty() || b->colliders.empty()) return false;
    if (a->rigidKey && a->rigidKey == b->rigidKey) return false;
    if (!((matrix[a->layer] >> b->layer) & 1u)) return false;
    if (a->trigger() || b->trigger()) return a->rigidKey || b->rigidKey;
    return (a->dynamic && a->solid()) || (b->dynamic && b->solid());
}

Physics::World::World(const std::uint32_t* matrix, Vec3 gravity) : filter(matrix) {
    // Triggers are kinematic objects that meet static ones on purpose.
    dispatcher.setDispatcherFlags(dispatcher.getDispatcherFlags() | btCollisionDispatcher::CD_STATIC_STATIC_REPORTED);
    dispatcher.setNearCallback(solidContactsOnly);
    dynamics.getPairCache()->setOverlapFilterCallback(&filter);
    dynamics.setGravity(toBt(gravity));
    // Bullet refreshes the bounds of active objects only. Volumes without a body of their own (static
    // colliders, triggers) rest, and get new bounds when they are moved (pushTransform).
    dynamics.setForceUpdateAllAabbs(false);
}

Physics::World::~World() {
    for (auto& e : entries) leave(*e);
}

PhysicsEntry& Physics::World::make() {
    entries.push_back(std::make_unique<PhysicsEntry>());
    entries.back()->index = entries.size() - 1;
    return *entries.back();
}

void Physics::World::join(PhysicsEntry& e) {
    if (e.inWorld || !e.object) return;
    e.object->setUserPointer(&e);
    if (auto* body = rigidOf(e)) dynamics.addRigidBody(body);
    else dynamics.addCollisionObject(e.object.get());
    e.inWorld = true;
}

void Physics::World::leave(PhysicsEntry& e) {
    if (!e.inWorld) return;
    dynamics.removeCollisionObject(e.object.get());
    e.inWorld = false;
}

void Physics::World::destroy(PhysicsEntry& e) {
    leave(e);
    for (Collider* c : e.colliders)
        if (c && c->entry_ == &e) c->entry_ = nullptr;
    if (e.body && e.body->entry_ == &e) e.body->entry_ = nullptr;
    const size_t i = e.index;
    std::swap(entries[i], entries.back());
    entries[i]->index = i;
    entries.pop_back();
}

}  // namespace px
