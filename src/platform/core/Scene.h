#pragma once
// The scene: owns every object, runs the frame in its fixed order and the lifecycle of components.
//
// One frame: input events -> fixed steps (fixedUpdate of all, then the physics step and trigger
// callbacks, as many 0.02 s steps as scaled time allows) -> update -> routines whose wait is over ->
// tweens -> animators -> lateUpdate -> destruction of what was destroyed -> end of frame.
// Within a phase components run in creation order.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace px {

class Template;

// An engine room that takes part in the frame (physics, tweens, animators, UI, ...).
class System {
public:
    virtual ~System() = default;
    virtual void inputPhase() {}                 // start of the frame: pointer events
    virtual void physicsStep(float /*dt*/) {}     // after each round of fixedUpdate
    virtual void updatePhase(float /*dt*/) {}     // after update, before routines (navigation agents)
    virtual void tweenPhase(float /*dt*/) {}
    virtual void animatorPhase(float /*dt*/) {}
    virtual void endFrame() {}                   // after destruction
    virtual void sceneCleared() {}               // every object is gone (before a scene load)
    virtual void sceneLoaded() {}                // a scene file has been built and started
};

class Scene {
public:
    Scene();
    ~Scene();

    // A new empty object, active, at the top level or under a parent; its lifecycle starts at once.
    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    // Removes the object with its children at the end of the frame, or the first frame end after delay seconds.
    void destroy(GameObject& object, float delay = 0);

    // Lookups over active objects in creation order.
    GameObject* find(std::string_view name) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    // A path of names from the top level, "A/B/C", active or not; nullptr when missing.
    GameObject* findPath(std::string_view path) const;
    template <class T>
    Ref<T> findObjectOfType(bool includeInactive = false) const {
        for (auto& o : objects_) {
            if (o->destroyed_ || !o->adopted_ || (!includeInactive && !o->activeInHierarchy_)) continue;
            if (auto r = o->getComponent<T>()) return r;
        }
        return {};
    }
    template <class T>
    std::vector<Ref<T>> findObjectsOfType(bool includeInactive = false) const {
        std::vector<Ref<T>> out;
        for (auto& o : objects_) {
            if (o->destroyed_ || !o->adopted_ || (!includeInactive && !o->activeInHierarchy_)) continue;
            for (auto& r : o->getComponents<T>()) out.push_back(r);
        }
        return out;
    }
    const std::vector<GameObject*>& roots() const { return roots_; }
    // Every object in document order (depth first from the top level), active or not.
    void forEachObject(const std::function<void(GameObject&)>& fn) const;
    size_t objectCount() const { return objects_.size(); }

    // Loading. load() replaces the scene at once (outside a frame); requestLoad() does it at the end of
    // the current frame, as NextLevel and Restart need. Returns false with the message in error.
    bool load(const std::string& file, std::string* error = nullptr);
    void requestLoad(const std::string& file);
    void requestReload() { requestLoad(file_); }
    const std::string& file() const { return file_; }
    // Destroys everything now (onDisable and onDestroy run).
    void clear();

    // One frame of dt unscaled seconds.
    void frame(float dt);
    // onApplicationQuit on every active component.
    void quit();

    void addSystem(System* system, int order);
    void removeSystem(System* system);

    // Internal to the engine's rooms: the loader builds trees detached and then adopts them.
    GameObject& createDetached(std::string name, GameObject* parent);
    void adopt(GameObject& root);
    void discard(GameObject& root);  // drops a detached tree after a load failure
    void registerBehaviour(Behaviour& b);
    void activationChanged(GameObject& object);
    void reparent(GameObject& object, GameObject* parent);
    void behaviourEnabledChanged(Behaviour& b);
    void runRoutineStep(Behaviour& owner, Routine::Handle h);

private:
    void fixedPhase();
    void startPending();
    void runPhase(std::vector<Behaviour*>& list, unsigned phase);
    void runRoutines();
    void destroyPending();
    void destroyTrees(const std::vector<GameObject*>& roots);
    void callEnableState(GameObject& object);
    void linkChild(GameObject& object, GameObject* parent);

    std::vector<std::unique_ptr<GameObject>> objects_;  // creation order
    std::vector<GameObject*> roots_;
    std::vector<Behaviour*> fixed_, update_, late_, all_;
    std::vector<Ref<Behaviour>> pendingStart_;
    struct SystemEntry {
        System* system;
        int order;
    };
    std::vector<SystemEntry> systems_;
    long long nextOrder_ = 0;
    double fixedAccumulator_ = 0;
    bool destroyQueued_ = false;
    std::string file_;
    std::string pendingLoad_;
    bool loadRequested_ = false;
    bool inFrame_ = false;
};

Scene& scene();

// Builds a new object tree from a template at a world position and rotation (under parent when given).
// Throws ContentError when the template is broken; nothing of it stays in the scene then.
GameObject& instantiate(const Template& tmpl, Vec3 position, Quat rotation, GameObject* parent = nullptr);
GameObject& instantiate(const Template& tmpl, GameObject* parent = nullptr);
inline void destroy(GameObject& object, float delay = 0) { scene().destroy(object, delay); }

// Runs fn inside the callback guard: a missing reference, an index out of range or broken content stops
// it with one error line naming the object, the component and the callback. Returns false then.
bool guarded(Behaviour* component, const char* callback, const std::function<void()>& fn);

}  // namespace px
