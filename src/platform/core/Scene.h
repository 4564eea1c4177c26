#pragma once
// The scene: owns every object and runs the lifecycle of components: awake, onEnable, start, the
// per-frame phases in creation order, routines, destruction. The engine (platform/engine/Engine.h)
// calls its phases in the frame's order.
#include "platform/core/Behaviour.h"
#include "platform/core/FunctionRef.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

#include <functional>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace px {

class Template;

// Hears of the scene's life as a whole; the engine passes it on to its systems.
class SceneListener {
public:
    virtual ~SceneListener() = default;
    virtual void sceneCleared() = 0;  // every object is gone (also before a scene load)
    virtual void sceneLoaded() = 0;   // a scene file has been built and started
};

class Scene {
public:
    explicit Scene(SceneListener& listener);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // A new empty object, active, at the top level or under a parent; its lifecycle starts at once.
    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    // Removes the object with its children at the end of the frame, or the first frame end after delay seconds.
    void destroy(GameObject& object, float delay = 0);

    // Lookups over active objects in creation order.
    GameObject* find(std::string_view name) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    // Every object that carries the tag, active or not, in creation order. The scene keeps these lists
    // as objects are made, retagged and destroyed; the reference stays valid as long as the scene,
    // and the list changes only when one of those happens.
    const std::vector<GameObject*>& tagged(std::string_view tag) const;
    // Changes whenever objects are made, destroyed, switched on or off, moved to another parent or
    // retagged, or get a component: a caller that keeps what it found in the scene looks again only
    // when it moved. No two scenes of a process, nor two states of one, share a stamp.
    std::uint64_t structureStamp() const { return structureStamp_; }
    // Every active object in creation order, for a caller that looks for several things in one pass.
    void forEachActive(FunctionRef<void(GameObject&)> fn) const;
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

    // onApplicationQuit on every active component.
    void quit();

    // The scene's phases of a frame, called by the engine in the frame's order. Each runs the components
    // that override it, in creation order, each call inside the callback guard.
    void beginFrame() { inFrame_ = true; }
    void startPending();      // start of components that are about to get their first update
    void runFixedUpdate();
    void runUpdate();
    void runRoutines();       // routines whose wait is over
    void runLateUpdate();
    void destroyPending();    // objects whose destruction is due
    // Ends the frame: a scene load asked for during it happens now.
    void endFrame();

    // Internal to the engine's rooms: the loader builds trees detached and then adopts them.
    GameObject& createDetached(std::string name, GameObject* parent);
    void adopt(GameObject& root);
    void discard(GameObject& root);  // drops a detached tree after a load failure
    void registerBehaviour(Behaviour& b);
    void activationChanged(GameObject& object);
    void reparent(GameObject& object, GameObject* parent);
    void behaviourEnabledChanged(Behaviour& b);
    void runRoutineStep(Behaviour& owner, Routine::Handle h);
    void routineStarted(Behaviour& b);  // b has a routine: the routine phase visits it
    void retagged(GameObject& object, const std::string& before);

private:
    void runPhase(std::vector<Behaviour*>& list, unsigned phase);
    void destroyTrees(const std::vector<GameObject*>& roots);
    void callEnableState(GameObject& object);
    void linkChild(GameObject& object, GameObject* parent);
    void structureChanged();

    // Hashes a tag given as any string, so that a lookup by std::string_view makes no string.
    struct TagHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view tag) const { return std::hash<std::string_view>{}(tag); }
    };

    std::vector<std::unique_ptr<GameObject>> objects_;  // creation order
    std::unordered_map<std::string, std::vector<GameObject*>, TagHash, std::equal_to<>> tagged_;
    std::uint64_t nextSequence_ = 0;
    std::uint64_t structureStamp_ = 0;
    std::vector<GameObject*> roots_;
    std::vector<Behaviour*> fixed_, update_, late_, all_;
    std::vector<Behaviour*> routineOwners_;  // components that have routines, in creation order
    bool routineOwnersChanged_ = false;
    std::vector<Routine::Handle> routineSnapshot_;
    std::vector<Ref<Behaviour>> pendingStart_;
    SceneListener& listener_;
    long long nextOrder_ = 0;
    // Objects whose destruction is asked for, in creation order, so the frame's end visits only them.
    std::vector<GameObject*> destroyAsked_;
    std::vector<GameObject*> destroyDue_;  // reused from frame to frame
    std::string file_;
    std::string pendingLoad_;
    bool loadRequested_ = false;
    bool inFrame_ = false;
};

// The current engine's scene.
Scene& scene();

// Builds a new object tree from a template at a world position and rotation (under parent when given).
// Throws ContentError when the template is broken; nothing of it stays in the scene then.
GameObject& instantiate(const Template& tmpl, Vec3 position, Quat rotation, GameObject* parent = nullptr);
GameObject& instantiate(const Template& tmpl, GameObject* parent = nullptr);
inline void destroy(GameObject& object, float delay = 0) { scene().destroy(object, delay); }

// Runs fn inside the callback guard: a missing reference, an index out of range or broken content stops
// it with one error line naming the object, the component and the callback. Returns false then.
bool guarded(Behaviour* component, const char* callback, FunctionRef<void()> fn);
// The same for a callback about another object than the component's own (a tween's target): the line
// names that object too.
bool guarded(Behaviour* component, const char* callback, const GameObject* subject, FunctionRef<void()> fn);
// The component whose callback is running now (inside the guard or a frame phase), or nullptr.
Behaviour* runningComponent();

}  // namespace px
