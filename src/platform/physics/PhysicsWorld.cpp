/*
 * Runs Bullet's world for the scene: which volumes may pair up, how objects enter and leave, and
 * the per-step passes over rigid bodies. Physics::World owns the entries and joins or removes
 * their objects through DynamicsWorld, which keeps its own list of rigid bodies beside Bullet's
 * object array. When bounds meet, PairFilter accepts or refuses the pair, and the near callback
 * then makes contacts for solid pairs alone. All of this finds the PhysicsEntry through the
 * object's user pointer, so that is set before an object joins.
 */
#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

namespace px {

using namespace detail;

namespace {

// Contacts are worked out by Bullet only between solid volumes; trigger overlaps are tested exactly on
// the volumes after the step.
void solidContactsOnly(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    const PhysicsEntry* a = entryOf(pair.m_pProxy0);
    const PhysicsEntry* b = entryOf(pair.m_pProxy1);
    // The pair itself stays in the cache and in triggerPairs; it just gets no contact points, so a
    // trigger never pushes anything.
    if (a->trigger() || b->trigger()) return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

}  // namespace

void DynamicsWorld::join(btCollisionObject& o) {
    if (btRigidBody* body = btRigidBody::upcast(&o)) {
        addRigidBody(body);
        bodies_.push_back(body);
    } else {
        addCollisionObject(&o);
        // The marks Bullet's island pass leaves on an object that takes no part in an island.
        o.setIslandTag(-1);
        o.setCompanionId(-2);
        o.setHitFraction(1);
    }
    sorted_ = false;
}

void DynamicsWorld::leave(btCollisionObject& o) {
    // The body must be in the list, since erasing at end() is undefined; World::leave ensures this
    // by checking inWorld first.
    if (btRigidBody* body = btRigidBody::upcast(&o)) bodies_.erase(std::find(bodies_.begin(), bodies_.end(), body));
    removeCollisionObject(&o);
    sorted_ = false;
}

const std::vector<btRigidBody*>& DynamicsWorld::bodiesInOrder() {
    if (!sorted_) {
        std::sort(bodies_.begin(), bodies_.end(),
                  [](const btRigidBody* a, const btRigidBody* b) { return a->getWorldArrayIndex() < b->getWorldArrayIndex(); });
        sorted_ = true;
    }
    return bodies_;
}

void DynamicsWorld::updateAabbs() {
    if (getForceUpdateAllAabbs()) {
        btDiscreteDynamicsWorld::updateAabbs();
        return;
    }
    for (btRigidBody* body : bodiesInOrder())
        if (body->isActive()) updateSingleAabb(body);
}

void DynamicsWorld::saveKinematicState(btScalar timeStep) {
    // Each body is saved independently of the others, so the unsorted list will do here.
    for (btRigidBody* body : bodies_)
        if (body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject()) body->saveKinematicState(timeStep);
}

void DynamicsWorld::calculateSimulationIslands() {
    // Bullet's island pass: number the objects that take part (dynamic bodies) in the array's order,
    // unite those that touch (pairs, predictive contacts, constraints), then mark each with its island.
    btSimulationIslandManager& islands = *getSimulationIslandManager();
    const std::vector<btRigidBody*>& bodies = bodiesInOrder();
    int n = 0;
    for (btRigidBody* body : bodies) {
        // The tag is the body's index in the union-find, so the numbers must run from 0 without
        // gaps.
        if (!body->isStaticOrKinematicObject()) body->setIslandTag(n++);
        body->setCompanionId(-1);
        body->setHitFraction(1);
    }
    islands.initUnionFind(n);
    islands.findUnions(getDispatcher(), this);
    btUnionFind& unions = islands.getUnionFind();
    for (int i = 0; i < m_predictiveManifolds.size(); ++i) {
        const btCollisionObject* a = m_predictiveManifolds[i]->getBody0();
        const btCollisionObject* b = m_predictiveManifolds[i]->getBody1();
        // Uniting through a static or kinematic object would join everything resting on one floor
        // into a single island, and such objects have no number of their own.
        if (a && !a->isStaticOrKinematicObject() && b && !b->isStaticOrKinematicObject()) unions.unite(a->getIslandTag(), b->getIslandTag());
    }
    for (int i = 0; i < m_constraints.size(); ++i) {
        const btTypedConstraint* c = m_constraints[i];
        if (!c->isEnabled()) continue;
        const btRigidBody& a = c->getRigidBodyA();
        const btRigidBody& b = c->getRigidBodyB();
        if (!a.isStaticOrKinematicObject() && !b.isStaticOrKinematicObject()) unions.unite(a.getIslandTag(), b.getIslandTag());
    }
    // Counts again exactly as the first loop did, so n is each dynamic body's own element. With a
    // dynamic body in array slot 3, a kinematic one in 5 and a dynamic one in 8, the elements are
    // 0 and 1.
    n = 0;
    for (btRigidBody* body : bodies) {
        if (body->isStaticOrKinematicObject()) {
            body->setIslandTag(-1);
            body->setCompanionId(-2);
            continue;
        }
        body->setIslandTag(unions.find(n));
        // Bullet later reads this size field as the body's place in the object array (3 and 8
        // above). Uniting adds sizes up, so this has to wait until every union is made.
        unions.getElement(n).m_sz = body->getWorldArrayIndex();
        body->setCompanionId(-1);
        ++n;
    }
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    const PhysicsEntry* a = entryOf(p0);
    const PhysicsEntry* b = entryOf(p1);
    if (!a || !b || a->colliders.empty() || b->colliders.empty()) return false;
    if (a->rigidKey && a->rigidKey == b->rigidKey) return false;
    // Layers 9 and 12 test bit 12 of matrix[9]. Only one side's row is read, so the matrix must be
    // symmetric for the answer not to depend on the proxies' order.
    if (!((matrix[a->layer] >> b->layer) & 1u)) return false;
    if (a->trigger() || b->trigger()) return a->rigidKey || b->rigidKey;
    return (a->dynamic && a->solid()) || (b->dynamic && b->solid());
}

Physics::World::World(const std::uint32_t* matrix, Vec3 gravity) : filter(matrix) {
    // Triggers are kinematic objects that meet static ones on purpose.
    dispatcher.setDispatcherFlags(dispatcher.getDispatcherFlags() | btCollisionDispatcher::CD_STATIC_STATIC_REPORTED);
    dispatcher.setNearCallback(solidContactsOnly);
    dynamics.getPairCache()->setOverlapFilterCallback(&filter);
    dynamics.getPairCache()->setInternalGhostPairCallback(&triggerPairs);
    dynamics.setGravity(toBt(gravity));
    // Bullet refreshes the bounds of active objects only. Volumes without a body of their own (static
    // colliders, triggers) rest, and get new bounds when they are moved (pushTransform).
    dynamics.setForceUpdateAllAabbs(false);
}

Physics::World::~World() {
    // Objects leave while the dispatcher and broadphase still exist; the entries are destroyed
    // before the dynamics world, which would otherwise be left holding freed objects.
    for (auto& e : entries) leave(*e);
}

// The reference stays good as the vector grows, because each entry has its own allocation.
PhysicsEntry& Physics::World::make() {
    entries.push_back(std::make_unique<PhysicsEntry>());
    entries.back()->index = entries.size() - 1;
    return *entries.back();
}

void Physics::World::join(PhysicsEntry& e) {
    // A kinematic body without solids has no object; it stays out, and leave then does nothing for
    // it.
    if (e.inWorld || !e.object) return;
    e.object->setUserPointer(&e);
    // Adding an object can run the pair filter at once, so the entry's layer, colliders and
    // rigidKey must be filled in by now.
    dynamics.join(*e.object);
    e.inWorld = true;
}

void Physics::World::leave(PhysicsEntry& e) {
    if (!e.inWorld) return;
    dynamics.leave(*e.object);
    e.inWorld = false;
}

void Physics::World::destroy(PhysicsEntry& e) {
    leave(e);
    for (Collider* c : e.colliders)
        if (c && c->entry_ == &e) c->entry_ = nullptr;
    if (e.body && e.body->entry_ == &e) e.body->entry_ = nullptr;
    const size_t i = e.index;
    // The last entry fills the gap: destroying index 1 of 5 moves entry 4 to slot 1 and renumbers
    // it. The pop frees e, so the reference is dead afterwards.
    std::swap(entries[i], entries.back());
    entries[i]->index = i;
    entries.pop_back();
}

}  // namespace px
