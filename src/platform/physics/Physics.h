#pragma once
// The physics world (Bullet behind this header): rigid bodies, colliders, trigger events, sphere
// queries and the layer collision matrix.
//
// Each fixed step, after every fixedUpdate: changed colliders and bodies are rebuilt, the transforms of
// moved static colliders and triggers and of kinematic bodies are pushed into the world, the world
// advances one fixed step (Bullet finds the pairs whose bounds meet and resolves solid contacts),
// dynamic bodies are written back to their objects, trigger pairs are tested exactly on the volumes where they stood for
// the step's collision detection (touching counts), and then trigger events are handed out:
// first the exits of colliders switched off since the last step, then this step's exits, enters and
// stays, each group ordered by the pair's collider creation order (lower id first), and within a pair
// first to the behaviours of the lower id's object, then to the other's. Events go to the switched-on
// behaviours of each collider's own object, each call inside the callback guard.
//
// Changes made while events are handed out (switching colliders or objects off, destroying, adding
// colliders) are safe: a pair that ended during the hand-out gets no further enter or stay, and its exit
// comes with the next step. A destroyed collider's exits are handed out when it is destroyed, while it
// still exists.
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace px {

class Collider;
class Rigidbody;
namespace detail {
struct PhysicsEntry;
}

constexpr std::uint32_t kAllLayers = 0xffffffffu;

class Physics final : private TransformWatcher {
public:
    Physics();
    ~Physics();
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    // Units per second squared; (0, -9.81, 0) unless the scene's PhysicsSettings says otherwise.
    Vec3 gravity() const { return gravity_; }
    void setGravity(Vec3 g);

    // Which layers (0 to 31) touch and trigger each other; every pair is on after a scene is cleared.
    void setLayerCollision(int a, int b, bool collide);
    bool layersCollide(int a, int b) const;
    void resetLayerCollisions();

    // Every switched-on collider (triggers included) whose volume touches the sphere and whose object's
    // layer is in layerMask (bit n for layer n), in collider creation order. Uses the transforms as they
    // are now, so objects moved since the last step are found where they stand.
    std::vector<Ref<Collider>> overlapSphere(Vec3 centre, float radius, std::uint32_t layerMask = kAllLayers);

    // Trigger pairs overlapping as of the last step.
    size_t triggerPairCount() const { return pairs_.size(); }

    // One fixed step of the world and its trigger events (after every fixedUpdate of that step).
    void physicsStep(float dt);
    void sceneCleared();

    // The switched-on rigid body a collider moves with: on its object or the nearest parent.
    static Rigidbody* bodyOf(const Collider& c);

    // Called by the components as they are switched on and off.
    void add(Collider& c);
    void remove(Collider& c);
    void forget(Collider& c);  // the collider is being destroyed: hand out its waiting exits now
    void add(Rigidbody& rb);
    void remove(Rigidbody& rb);
    void wake(Rigidbody& rb);
    void sleep(Rigidbody& rb);
    // A switched-on collider's shape field was set: the next step looks at it.
    void colliderChanged(Collider& c);

private:
    struct World;
    struct Pair {
        std::uint64_t a, b;  // collider ids, a < b
        Ref<Collider> first, second;
        bool entered = false;  // its enter has been handed out, so its end brings an exit
    };
    enum class EventKind { Enter, Stay, Exit };
    struct Event {
        EventKind kind;
        std::uint64_t a, b;
        Ref<Collider> first, second;
    };

    // The transform of switched-on colliders moved, or their object's layer was set.
    void transformChanged(Transform& t) override;
    // Looks at the colliders that changed or moved since the last step, and at every body's settings.
    void checkChanges();
    void check(Collider& c);
    void flush();
    void rebuildCollider(Collider& c);
    void detachFromEntry(Collider& c);
    void rebuildBody(Rigidbody& rb, const std::vector<Collider*>& solids);
    void pushTransforms(float dt);
    void pushTransform(detail::PhysicsEntry& e, float dt);
    void writeBack();
    // This step's trigger pairs compared with the last step's, and the events handed out.
    void triggerEvents();
    // This step's overlapping trigger pairs, by (a, b), into out.
    void overlappingPairs(std::vector<Pair>& out);
    void handOut(std::vector<Event>& events);
    void deliver(const Event& e);
    Pair* findPair(std::uint64_t a, std::uint64_t b);
    bool overlappedLastStep(std::uint64_t a, std::uint64_t b) const;
    void endPairsOf(const Collider& c);

    // The Bullet world, made when first reached: clearing a scene drops it, so a scene load in a new
    // engine, or the engine's own end, sets up none in vain (its pools are megabytes to lay out).
    class LazyWorld {
    public:
        LazyWorld(const std::uint32_t* matrix, const Vec3* gravity);
        ~LazyWorld();
        World* operator->() { return world_ ? world_.get() : make(); }
        void reset();

    private:
        World* make();
        std::unique_ptr<World> world_;
        const std::uint32_t* matrix_;
        const Vec3* gravity_;
    };
    LazyWorld world_{matrix_, &gravity_};
    Vec3 gravity_{0, -9.81f, 0};
    std::uint32_t matrix_[32];
    std::vector<Collider*> colliders_;   // switched on, by id
    std::vector<Rigidbody*> bodies_;     // switched on, by id
    std::vector<Collider*> checks_;      // changed or moved since the last step (Collider::queued_)
    std::vector<Collider*> moved_;       // standing volumes and triggers among them: their pose is pushed
    std::vector<Collider*> dirtyColliders_;
    std::vector<Rigidbody*> dirtyBodies_;
    bool attachmentsDirty_ = false;
    bool membershipDirty_ = false;       // the layer matrix changed: pairs are filtered again
    std::vector<Pair> pairs_;            // overlapping trigger pairs, by (a, b)
    std::vector<Event> pendingExits_;    // from colliders switched off since the last step
    // A step's working lists, kept so that a step reuses their room instead of allocating.
    std::vector<Pair> stepPairs_;
    std::vector<Event> stepEvents_, stepEnters_, stepStays_;
    std::uint64_t testStep_ = 0;         // counts the steps that tested trigger pairs
    bool handingOut_ = false;
};

// The current engine's physics world.
Physics& physics();

}  // namespace px
