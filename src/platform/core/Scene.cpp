#include "platform/core/Scene.h"

#include "platform/content/FailurePlace.h"
#include "platform/content/LoadContext.h"
#include "platform/core/Input.h"
#include "platform/services/Log.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace px {

namespace {

// Null while no callback is running; read from outside through runningComponent.
Behaviour* running = nullptr;

// Marks the component whose callback runs for as long as it runs; callbacks nest (a start that adds a
// component runs that one's awake).
class Running {
public:
    // Keeps the outer component so that the destructor can put it back, also when an exception
    // unwinds the callback.
    explicit Running(Behaviour* component) : outer_(running) { running = component; }
    ~Running() { running = outer_; }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

private:
    Behaviour* outer_;
};

// "Player (CharacterHandler) update: ...", and for a callback about another object
// "Player (CharacterHandler) tween completion of Player/Stack/Shield: ...".
void reportFailure(Behaviour* c, const char* callback, const GameObject* subject, const std::string& what) {
    // With no component the subject leads the line, and with neither it reads "engine update:
    // ...".
    std::string where = c ? c->gameObject().path() + " (" + c->typeName() + ") " : subject ? subject->path() + " " : "engine ";
    // Added only when the callback concerns an object other than the component's own; without a
    // component the subject is already named in the first part.
    std::string about = subject && c && subject != &c->gameObject() ? " of " + subject->path() : "";
    log().error("{}{}{}: {}", where, callback, about, what);
}

}  // namespace

Behaviour* runningComponent() { return running; }

void Scene::structureChanged() {
    // One count for every scene of the process, so a stamp kept from an earlier engine never matches.
    static std::uint64_t last = 0;
    structureStamp_ = ++last;
}

// Returns false when fn threw. The scope sits inside the try, so running is already back to the
// outer component when a handler runs, and the handlers must use the component argument.
// MissingReference and out_of_range also derive from std::exception, so their handlers have to
// stay above the general one.
bool guarded(Behaviour* component, const char* callback, const GameObject* subject, FunctionRef<void()> fn) {
    try {
        Running scope(component);
        fn();
        return true;
    } catch (const MissingReference& e) {
        reportFailure(component, callback, subject, "missing reference: " + describeMissingReference(component, e));
    } catch (const std::out_of_range& e) {
        reportFailure(component, callback, subject, "index out of range: " + describeIndexOutOfRange(component, e));
    } catch (const ContentError& e) {
        reportFailure(component, callback, subject, std::string("broken content: ") + e.what());
    } catch (const std::exception& e) {
        reportFailure(component, callback, subject, e.what());
    }
    return false;
}

bool guarded(Behaviour* component, const char* callback, FunctionRef<void()> fn) {
    return guarded(component, callback, nullptr, fn);
}

Scene::Scene(SceneListener& listener) : listener_(listener) { structureChanged(); }
Scene::~Scene() = default;

GameObject& Scene::createDetached(std::string name, GameObject* parent) {
    auto obj = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& ref = *obj;
    ref.sequence_ = nextSequence_++;
    objects_.push_back(std::move(obj));
    tagged_[ref.tag.str()].push_back(&ref);
    structureChanged();
    linkChild(ref, parent);
    return ref;
}

GameObject& Scene::createObject(std::string name, GameObject* parent) {
    GameObject& o = createDetached(std::move(name), parent);
    adopt(o);
    return o;
}

// Puts the object last among its siblings, or last among the roots when parent is null. It does
// not take the object out of an earlier list; reparent does that first. parentChanged comes last,
// when the new parent is in place.
void Scene::linkChild(GameObject& object, GameObject* parent) {
    object.parent_ = parent;
    if (parent) parent->children_.push_back(&object);
    else roots_.push_back(&object);
    object.transform().parentChanged();
}

void Scene::reparent(GameObject& object, GameObject* parent) {
    structureChanged();
    for (GameObject* p = parent; p; p = p->parent_)
        if (p == &object) throw std::invalid_argument("cannot parent \"" + object.name + "\" under its own descendant");
    auto& from = object.parent_ ? object.parent_->children_ : roots_;
    from.erase(std::remove(from.begin(), from.end(), &object), from.end());
    linkChild(object, parent);
    if (object.adopted_) activationChanged(object);
}

void Scene::retagged(GameObject& object, const std::string& before) {
    structureChanged();
    auto& from = tagged_[before];
    if (auto at = std::find(from.begin(), from.end(), &object); at != from.end()) from.erase(at);
    // An object on its way out (retagged by its own onDestroy) is in no list any more.
    if (object.destroyed_) return;
    // Into its place in creation order: most objects are retagged soon after they are made.
    auto& to = tagged_[object.tag.str()];
    auto at = std::upper_bound(to.begin(), to.end(), &object,
                               [](const GameObject* a, const GameObject* b) { return a->sequence_ < b->sequence_; });
    to.insert(at, &object);
}

const std::vector<GameObject*>& Scene::tagged(std::string_view tag) const {
    static const std::vector<GameObject*> none;
    auto it = tagged_.find(tag);
    return it == tagged_.end() ? none : it->second;
}

void Scene::registerBehaviour(Behaviour& b) {
    structureChanged();
    b.order_ = nextOrder_++;
    all_.push_back(&b);
    if (b.phases_ & PhaseFixedUpdate) fixed_.push_back(&b);
    if (b.phases_ & PhaseUpdate) update_.push_back(&b);
    if (b.phases_ & PhaseLateUpdate) late_.push_back(&b);
    // A component added to a live object starts its lifecycle at once.
    if (b.owner_->adopted_ && b.owner_->activeInHierarchy_) {
        b.awoken_ = true;
        guarded(&b, "awake", [&] { b.awake(); });
        if (b.enabled_ && !b.owner_->destroyed_) {
            b.enabledCalled_ = true;
            guarded(&b, "onEnable", [&] { b.onEnable(); });
            pendingStart_.emplace_back(&b);
        }
    }
}

// Adopting a freshly built tree: active flags are computed, then each active object's components get
// awake and onEnable in document order.
void Scene::adopt(GameObject& root) {
    structureChanged();
    std::vector<GameObject*> order;
    std::function<void(GameObject&, bool)> walk = [&](GameObject& o, bool parentActive) {
        o.adopted_ = true;
        o.activeInHierarchy_ = parentActive && o.activeSelf_;
        order.push_back(&o);
        for (auto* c : o.children_) walk(*c, o.activeInHierarchy_);
    };
    walk(root, root.parent_ ? root.parent_->activeInHierarchy_ : true);
    for (GameObject* o : order) {
        Ref<GameObject> alive(o);
        if (!alive || !o->activeInHierarchy_ || o->destroyed_) continue;
        callEnableState(*o);
    }
}

// A tree that was never adopted has had no callbacks, so destroying it at once drops it quietly.
void Scene::discard(GameObject& root) { destroyTrees({&root}); }

// Brings each component of an active object up to date: awake once, then onEnable when it is on.
void Scene::callEnableState(GameObject& o) {
    // Goes by index and reads the size each time, because a callback may add components to this
    // object while the loop runs.
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Behaviour* b = o.components_[i].get();
        if (!b->awoken_) {
            b->awoken_ = true;
            guarded(b, "awake", [&] { b->awake(); });
        }
        // Tested after awake, which may have turned the component or its object off.
        if (b->enabled_ && !b->enabledCalled_ && o.activeInHierarchy_ && !o.destroyed_) {
            b->enabledCalled_ = true;
            guarded(b, "onEnable", [&] { b->onEnable(); });
            // Turning a component off and on again repeats onEnable, but start runs once in its
            // life.
            if (!b->started_) pendingStart_.emplace_back(b);
        }
    }
}

void Scene::activationChanged(GameObject& root) {
    if (!root.adopted_) return;
    structureChanged();
    std::vector<GameObject*> turnedOn, turnedOff;
    std::function<void(GameObject&, bool)> walk = [&](GameObject& o, bool parentActive) {
        bool now = parentActive && o.activeSelf_;
        if (now != o.activeInHierarchy_) (now ? turnedOn : turnedOff).push_back(&o);
        o.activeInHierarchy_ = now;
        for (auto* c : o.children_) walk(*c, now);
    };
    walk(root, root.parent_ ? root.parent_->activeInHierarchy_ : true);
    for (GameObject* o : turnedOff)
        for (auto& c : o->components_) {
            Behaviour* b = c.get();
            if (b->enabledCalled_) {
                b->enabledCalled_ = false;
                guarded(b, "onDisable", [&] { b->onDisable(); });
            }
        }
    for (GameObject* o : turnedOn)
        if (o->activeInHierarchy_) callEnableState(*o);
}

// Expects enabled_ to hold the new value already. On an inactive object nothing happens now;
// callEnableState picks the value up when the object becomes active.
void Scene::behaviourEnabledChanged(Behaviour& b) {
    if (!b.owner_->adopted_ || !b.owner_->activeInHierarchy_) return;
    if (b.enabled_ && !b.enabledCalled_) {
        b.enabledCalled_ = true;
        guarded(&b, "onEnable", [&] { b.onEnable(); });
        if (!b.started_) pendingStart_.emplace_back(&b);
    } else if (!b.enabled_ && b.enabledCalled_) {
        b.enabledCalled_ = false;
        guarded(&b, "onDisable", [&] { b.onDisable(); });
    }
}

void Scene::destroy(GameObject& object, float delay) {
    if (object.destroyed_) return;
    double at = time().time + std::max(0.0f, delay);
    if (object.destroyAt_ < 0) {
        auto place = std::upper_bound(destroyAsked_.begin(), destroyAsked_.end(), &object,
                                      [](const GameObject* a, const GameObject* b) { return a->sequence_ < b->sequence_; });
        destroyAsked_.insert(place, &object);
    }
    if (object.destroyAt_ < 0 || at < object.destroyAt_) object.destroyAt_ = at;
}

// Searches in creation order, so the oldest active object of that name is returned.
GameObject* Scene::find(std::string_view name) const {
    for (auto& o : objects_)
        if (o->activeInHierarchy_ && !o->destroyed_ && o->name == name) return o.get();
    return nullptr;
}

GameObject* Scene::findWithTag(std::string_view tag) const {
    for (GameObject* o : tagged(tag))
        if (o->activeInHierarchy_) return o;
    return nullptr;
}

std::vector<GameObject*> Scene::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (GameObject* o : tagged(tag))
        if (o->activeInHierarchy_) out.push_back(o);
    return out;
}

// The loop walks objects_ itself, so fn must not create or free objects.
void Scene::forEachActive(FunctionRef<void(GameObject&)> fn) const {
    for (auto& o : objects_)
        if (o->activeInHierarchy_ && !o->destroyed_) fn(*o);
}

// For "Player/Stack/Shield" the root must be named "Player" and its transform looks up
// "Stack/Shield". If that fails, the next root of the same name is tried. Unlike find, inactive
// roots count.
GameObject* Scene::findPath(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (auto* r : roots_) {
        if (r->name != first || r->destroyed_) continue;
        if (slash == std::string_view::npos) return r;
        if (Transform* t = r->transform().find(path.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}

// Visits inactive objects too, parents before children. The roots are copied so that fn may add
// one without disturbing the outer loop; it is not visited this time.
void Scene::forEachObject(const std::function<void(GameObject&)>& fn) const {
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
        fn(o);
        for (auto* c : o.children_) walk(*c);
    };
    for (auto* r : std::vector<GameObject*>(roots_)) walk(*r);
}

void Scene::startPending() {
    // Starts run in creation order; a start that creates objects queues theirs for the next round.
    while (!pendingStart_.empty()) {
        auto batch = std::move(pendingStart_);
        pendingStart_.clear();
        // Each one's place in creation order is read once, not at every comparison (a level's first frame
        // starts thousands, not queued in that order); one already gone sorts last and is skipped.
        std::vector<std::pair<long long, Ref<Behaviour>>> byOrder;
        byOrder.reserve(batch.size());
        for (auto& r : batch) {
            const Behaviour* b = r.get();
            byOrder.emplace_back(b ? b->order_ : std::numeric_limits<long long>::max(), std::move(r));
        }
        std::sort(byOrder.begin(), byOrder.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto& entry : byOrder) {
            Behaviour* b = entry.second.get();
            if (!b || b->started_ || !b->isActiveAndEnabled() || b->owner_->destroyed_) continue;
            b->started_ = true;
            guarded(b, "start", [&] { b->start(); });
        }
    }
}

void Scene::runPhase(std::vector<Behaviour*>& list, unsigned phase) {
    // Fixed up front, so components added during the phase wait for the next one. Indexing stays
    // valid when the list grows.
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = list[i];
        if (!b || !b->started_ || !b->enabled_ || !b->owner_->activeInHierarchy_ || b->owner_->destroyed_) continue;
        const char* name = phase == PhaseFixedUpdate ? "fixedUpdate" : phase == PhaseUpdate ? "update" : "lateUpdate";
        try {
            Running scope(b);
            if (phase == PhaseFixedUpdate) b->fixedUpdate();
            else if (phase == PhaseUpdate) b->update();
            else b->lateUpdate();
        } catch (...) {
            // Rethrows the exception in flight inside guarded, which logs it by its type; the loop
            // then goes on to the next component.
            guarded(b, name, [] { throw; });
        }
    }
}

// Resumes the routine once, up to its next wait or its end, and passes on an exception it ended
// with for guarded to report.
void Scene::runRoutineStep(Behaviour& owner, Routine::Handle h) {
    Ref<Behaviour> alive(&owner);
    auto& promise = h.promise();
    promise.running = true;
    h.resume();
    promise.running = false;
    // A routine stopped during its own run could not be freed then, so it is freed here. This
    // comes before the owner check because it touches only the coroutine, not the owner.
    if (promise.stopped) {
        // The promise lives in the coroutine frame, so the error is copied out before destroy
        // frees it.
        auto error = promise.error;
        h.destroy();
        if (error) std::rethrow_exception(error);
        return;
    }
    if (!alive) return;
    if (h.done()) {
        auto error = h.promise().error;
        auto& list = owner.routines_;
        list.erase(std::remove(list.begin(), list.end(), h), list.end());
        h.destroy();
        if (error) std::rethrow_exception(error);
    }
}

// Inserts the owner by creation order; routineListed_ keeps it from being listed twice. The
// changed flag tells a runRoutines in progress that its index may be off.
void Scene::routineStarted(Behaviour& b) {
    if (b.routineListed_) return;
    b.routineListed_ = true;
    auto at = std::upper_bound(routineOwners_.begin(), routineOwners_.end(), &b,
                               [](const Behaviour* x, const Behaviour* y) { return x->order_ < y->order_; });
    routineOwners_.insert(at, &b);
    routineOwnersChanged_ = true;
}

void Scene::runRoutines() {
    // Components whose routines have all ended leave the list until they start another.
    std::erase_if(routineOwners_, [](Behaviour* b) {
        if (!b->routines_.empty()) return false;
        b->routineListed_ = false;
        return true;
    });
    const Time& t = time();
    // In creation order, as far as the components made before the phase began; a component that
    // starts its first routine during the phase joins the list in its place.
    const long long before = nextOrder_;
    long long last = -1;
    size_t i = 0;
    routineOwnersChanged_ = false;
    for (;;) {
        // With orders 3 and 8 listed and 3 just run, a routine started by 5 makes the list 3, 5, 8
        // and the search gives index 1, so 5 runs next. Had 2 joined instead, the search gives
        // index 2, so 3 is not run twice.
        if (routineOwnersChanged_) {
            routineOwnersChanged_ = false;
            i = static_cast<size_t>(std::upper_bound(routineOwners_.begin(), routineOwners_.end(), last,
                                                     [](long long order, const Behaviour* b) { return order < b->order_; }) -
                                    routineOwners_.begin());
        }
        if (i >= routineOwners_.size() || routineOwners_[i]->order_ >= before) break;
        Behaviour* b = routineOwners_[i++];
        last = b->order_;
        // A component that is off is skipped, but its waits are absolute times, so a wait can run
        // out meanwhile and the routine resumes at its first turn afterwards.
        if (b->routines_.empty() || !b->isActiveAndEnabled() || b->owner_->destroyed_) continue;
        // The routines as they were when the component's turn came; the list is reused from frame to frame.
        routineSnapshot_.assign(b->routines_.begin(), b->routines_.end());
        Ref<Behaviour> alive(b);
        for (size_t k = 0; k < routineSnapshot_.size(); ++k) {
            const auto h = routineSnapshot_[k];
            // Must come before the search below, which reads the component's own list.
            if (!alive) break;
            // An earlier routine in this turn may have stopped this one and freed it, so the
            // handle is looked up before its promise is touched.
            if (std::find(b->routines_.begin(), b->routines_.end(), h) == b->routines_.end()) continue;
            auto& p = h.promise();
            // A new routine has frame -1 and time 0, so it is due at once. The small margin
            // absorbs rounding: a wait until 2.5 counts as over at 2.4999999995.
            if (p.resumeFrame > t.frameCount || p.resumeAt > t.time + 1e-9) continue;
            guarded(b, "routine", [&] { runRoutineStep(*b, h); });
        }
    }
}

void Scene::runFixedUpdate() { runPhase(fixed_, PhaseFixedUpdate); }
void Scene::runUpdate() { runPhase(update_, PhaseUpdate); }
void Scene::runLateUpdate() { runPhase(late_, PhaseLateUpdate); }

void Scene::endFrame() {
    // Lowered first: from here on requestLoad loads at once instead of queueing.
    inFrame_ = false;
    if (loadRequested_) {
        loadRequested_ = false;
        std::string error;
        if (!load(pendingLoad_, &error)) log().error("{}", error);
    }
}

void Scene::destroyPending() {
    if (destroyAsked_.empty()) return;
    double now = time().time;
    destroyDue_.clear();
    for (GameObject* o : destroyAsked_)
        if (!o->destroyed_ && o->destroyAt_ <= now + 1e-9) destroyDue_.push_back(o);
    if (!destroyDue_.empty()) destroyTrees(destroyDue_);
}

// Destroys whole trees in one pass over the scene: onDisable and onDestroy in document order, then
// the objects go, children before parents.
void Scene::destroyTrees(const std::vector<GameObject*>& roots) {
    std::vector<GameObject*> doomed;
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
        if (o.destroyed_) return;
        o.destroyed_ = true;
        doomed.push_back(&o);
        for (auto* c : o.children_) walk(*c);
    };
    for (GameObject* r : roots) walk(*r);
    if (doomed.empty()) return;
    structureChanged();
    for (GameObject* o : doomed)
        for (auto& c : o->components_) {
            Behaviour* b = c.get();
            if (b->enabledCalled_) {
                b->enabledCalled_ = false;
                guarded(b, "onDisable", [&] { b->onDisable(); });
            }
            if (b->awoken_) guarded(b, "onDestroy", [&] { b->onDestroy(); });
            b->stopAllRoutines();
        }
    auto isDoomed = [](GameObject* o) { return o->destroyed_; };
    roots_.erase(std::remove_if(roots_.begin(), roots_.end(), isDoomed), roots_.end());
    for (GameObject* o : doomed) {
        GameObject* p = o->parent_;
        if (p && !p->destroyed_) p->children_.erase(std::remove(p->children_.begin(), p->children_.end(), o), p->children_.end());
    }
    // The lists below are in creation order, and what goes is most often among the newest: each list
    // is swept from where its first doomed entry can be, the oldest doomed object or component.
    std::uint64_t firstObject = std::numeric_limits<std::uint64_t>::max();
    long long firstComponent = std::numeric_limits<long long>::max();
    for (GameObject* o : doomed) {
        firstObject = std::min(firstObject, o->sequence_);
        for (auto& c : o->components_) firstComponent = std::min(firstComponent, c->order_);
    }
    auto fromFirstObject = [&](auto& v) {
        return std::lower_bound(v.begin(), v.end(), firstObject, [](const auto& o, std::uint64_t s) { return o->sequence_ < s; });
    };
    auto sweepObjects = [&](std::vector<GameObject*>& v) { v.erase(std::remove_if(fromFirstObject(v), v.end(), isDoomed), v.end()); };
    // Out of the lists of their tags, each list swept once.
    std::vector<std::vector<GameObject*>*> lists;
    for (GameObject* o : doomed)
        if (auto it = tagged_.find(o->tag.str()); it != tagged_.end() && std::find(lists.begin(), lists.end(), &it->second) == lists.end())
            lists.push_back(&it->second);
    for (auto* objects : lists) sweepObjects(*objects);
    sweepObjects(destroyAsked_);
    auto behaviourDoomed = [](Behaviour* b) { return b->owner_->destroyed_; };
    for (auto* v : {&all_, &fixed_, &update_, &late_, &routineOwners_}) {
        auto from = std::lower_bound(v->begin(), v->end(), firstComponent, [](const Behaviour* b, long long k) { return b->order_ < k; });
        v->erase(std::remove_if(from, v->end(), behaviourDoomed), v->end());
    }
    routineOwnersChanged_ = true;
    // The doomed leave the scene's objects in order, and the others keep theirs.
    std::vector<std::unique_ptr<GameObject>> dying;
    auto kept = fromFirstObject(objects_);
    for (auto it = kept; it != objects_.end(); ++it) {
        if ((*it)->destroyed_) dying.push_back(std::move(*it));
        else {
            if (it != kept) *kept = std::move(*it);
            ++kept;
        }
    }
    objects_.erase(kept, objects_.end());
    // Children first, so no object outlives a parent pointer it holds.
    for (auto it = dying.rbegin(); it != dying.rend(); ++it) {
        (*it)->components_.clear();
        it->reset();
    }
}

void Scene::clear() {
    destroyTrees(std::vector<GameObject*>(roots_));
    for (auto& o : objects_) o->destroyed_ = true;  // detached leftovers of a failed load
    objects_.clear();
    roots_.clear();
    for (auto& [tag, objects] : tagged_) objects.clear();
    structureChanged();
    all_.clear(), fixed_.clear(), update_.clear(), late_.clear(), routineOwners_.clear();
    pendingStart_.clear();
    destroyAsked_.clear();
    listener_.sceneCleared();
}

void Scene::requestLoad(const std::string& file) {
    if (!inFrame_) {
        std::string error;
        if (!load(file, &error)) log().error("{}", error);
        return;
    }
    // Only one name is kept, so the last request in a frame wins; endFrame carries it out.
    pendingLoad_ = file;
    loadRequested_ = true;
}

void Scene::quit() {
    // A copy, so a callback that adds components cannot upset the loop. Components that are off
    // are not told.
    for (auto* b : std::vector<Behaviour*>(all_))
        if (b->isActiveAndEnabled()) guarded(b, "onApplicationQuit", [&] { b->onApplicationQuit(); });
}

}  // namespace px
