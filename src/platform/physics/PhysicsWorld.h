#pragma once
// Inside the physics world, shared by its source files only: the Bullet objects that hold the scene's
// volumes, the world that owns them, and the small conversions between our maths and Bullet's.
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ColliderGeometry.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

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

constexpr float kMinSize = 1e-3f;
constexpr float kMinMass = 1e-7f;
constexpr float kSleepLinear = 0.1f;   // units per second
constexpr float kSleepAngular = 0.1f;  // radians per second

inline btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion toBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Vec3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat fromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform poseOf(Vec3 p, Quat q) { return btTransform(toBt(q), toBt(p)); }
// Bullet's upcast reads the object, so a body entry without one needs the check first.
inline btRigidBody* rigidOf(const PhysicsEntry& e) { return e.object ? btRigidBody::upcast(e.object.get()) : nullptr; }
inline bool same(Quat a, Quat b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }
inline int layerOf(const GameObject& o) { return o.layer() >= 0 && o.layer() < 32 ? o.layer() : 0; }

inline Vec3 linearFactor(int constraints) {
    return {constraints & RigidbodyConstraints::FreezePositionX ? 0.0f : 1.0f,
            constraints & RigidbodyConstraints::FreezePositionY ? 0.0f : 1.0f,
            constraints & RigidbodyConstraints::FreezePositionZ ? 0.0f : 1.0f};
}
inline Vec3 angularFactor(int constraints) {
    return {constraints & RigidbodyConstraints::FreezeRotationX ? 0.0f : 1.0f,
            constraints & RigidbodyConstraints::FreezeRotationY ? 0.0f : 1.0f,
            constraints & RigidbodyConstraints::FreezeRotationZ ? 0.0f : 1.0f};
}

inline const PhysicsEntry* entryOf(const btBroadphaseProxy* proxy) {
    return static_cast<const PhysicsEntry*>(static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserPointer());
}

// Decides which pairs of volumes Bullet looks at: the layer matrix, never a body against itself, trigger
// pairs only where a rigid body takes part, and solid pairs only where one side is dynamic.
struct PairFilter : btOverlapFilterCallback {
    const std::uint32_t* matrix;
    explicit PairFilter(const std::uint32_t* m) : matrix(m) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

// The pairs of Bullet's pair cache where a trigger takes part, kept as Bullet adds and removes them
// (it tells of every pair it keeps and every one it drops), so that a step's trigger test walks these
// alone, not the solid pairs too. In no particular order: the step sorts what it finds.
struct TriggerPairs : btOverlappingPairCallback {
    std::vector<std::pair<btBroadphaseProxy*, btBroadphaseProxy*>> pairs;

    btBroadphasePair* addOverlappingPair(btBroadphaseProxy* p0, btBroadphaseProxy* p1) override {
        if (entryOf(p0)->trigger() || entryOf(p1)->trigger()) pairs.emplace_back(p0, p1);
        return nullptr;
    }
    void* removeOverlappingPair(btBroadphaseProxy* p0, btBroadphaseProxy* p1, btDispatcher*) override {
        for (size_t i = 0; i < pairs.size(); ++i)
            if ((pairs[i].first == p0 && pairs[i].second == p1) || (pairs[i].first == p1 && pairs[i].second == p0)) {
                pairs[i] = pairs.back();
                pairs.pop_back();
                break;
            }
        return nullptr;
    }
    void removeOverlappingPairsContainingProxy(btBroadphaseProxy* p, btDispatcher*) override {
        std::erase_if(pairs, [p](const auto& q) { return q.first == p || q.second == p; });
    }
};

// Bullet's world, with the passes it makes over every collision object in a step (bounds of awake
// objects, kinematic state, simulation islands) made over its rigid bodies only. The level's other
// objects are volumes without a body of their own (static colliders, triggers): they rest from the
// moment they are built, and Bullet wakes an object flagged static or kinematic only when told to,
// which nothing does for them; resting, static or kinematic, they get no new bounds, save no kinematic
// state and take no part in an island, so those passes only read them and set the same island marks
// again (set once when they join). The bodies are visited in the order of the world's object array, as
// Bullet's own passes go: new bounds enter its pair cache in the order they are set, and an island's
// bodies are found by their place in that array.
class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    // Bullet's addRigidBody and addCollisionObject, and removeCollisionObject, with this world's list kept.
    void join(btCollisionObject& o);
    void leave(btCollisionObject& o);

    void updateAabbs() override;

protected:
    void saveKinematicState(btScalar timeStep) override;
    void calculateSimulationIslands() override;

private:
    // The rigid bodies in the world, in the order of its object array (sorted again after a change, as
    // removing any object moves the last one into its place).
    const std::vector<btRigidBody*>& bodiesInOrder();
    std::vector<btRigidBody*> bodies_;
    bool sorted_ = true;
};

}  // namespace detail

// The Bullet world and the entries it holds.
struct Physics::World {
    detail::TriggerPairs triggerPairs;  // first, so that it outlives Bullet's objects, which tell it of removals
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    detail::DynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &configuration};
    detail::PairFilter filter;
    std::vector<std::unique_ptr<detail::PhysicsEntry>> entries;

    World(const std::uint32_t* matrix, Vec3 gravity);
    ~World();

    detail::PhysicsEntry& make();
    void join(detail::PhysicsEntry& e);
    void leave(detail::PhysicsEntry& e);
    void destroy(detail::PhysicsEntry& e);
};

}  // namespace px
