/*
 * Plays animation clips through a state machine: a controller supplies states, parameters and
 * transitions, and an optional override swaps clips. animatorPhase calls advance on the live,
 * enabled animators; advance takes at most one transition, moves the clip time and fires the
 * events it passes, which call operations on the object's components. Such a call can change the
 * state or the clip, or destroy the animator, so entered_, the current clip and a Ref are checked
 * after it. The controller and override fields are compared by path with what was last loaded, so
 * sync runs before advance or play uses data_.
 */
#include "platform/anim/Animator.h"

#include "platform/anim/AnimatorSystem.h"
#include "platform/content/Operations.h"
#include "platform/core/Scene.h"
#include "platform/services/Log.h"

#include <cmath>

namespace px {

void AnimatorSystem::add(Animator& animator) { animators_.emplace_back(&animator); }

void AnimatorSystem::animatorPhase(float dt) {
    // The count is taken first and entries are reached by index: an event may add an animator,
    // which can reallocate the vector, and the newcomer waits for the next phase.
    const size_t n = animators_.size();
    for (size_t i = 0; i < n; ++i) {
        Animator* a = animators_[i].get();
        if (!a || !a->isActiveAndEnabled() || a->gameObject().destroyed()) continue;
        guarded(a, "animator", [&] { a->advance(dt); });
    }
    // Emptied refs are erased only after the loop, so no index shifts during it.
    std::erase_if(animators_, [](const Ref<Animator>& r) { return !r; });
}

namespace {

const std::string kNoState;

}  // namespace

void Animator::awake() {
    animators().add(*this);
    sync();
}

bool Animator::sync() {
    if (controller.path() != loadedController_) loadController();
    if (!data_) return false;
    if (overrideController.path() != loadedOverride_) loadOverride();
    // Checked again because loadOverride may switch controllers and fail to load the new one.
    return data_ != nullptr;
}

void Animator::loadController() {
    loadedController_ = controller.path();
    data_.reset();
    override_.reset();
    loadedOverride_.clear();
    values_.clear();
    state_ = -1;
    if (!controller) return;
    try {
        data_ = controller.data();
    } catch (const ContentError& e) {
        // Reported once: the broken path stays "loaded" until the field names another controller.
        log().error("{} (Animator): {}", gameObject().path(), e.what());
        return;
    }
    for (const auto& p : data_->parameters) values_.push_back(p.type == ParameterType::Bool && p.defaultValue);
    enter(data_->defaultState);
}

void Animator::loadOverride() {
    const AnimationClip* before = currentClip();
    loadedOverride_ = overrideController.path();
    override_.reset();
    if (overrideController) {
        try {
            auto set = overrideController.data();
            // An override made for another controller wins: the field is switched to that
            // controller, which resets the parameters and the state. loadController also clears
            // loadedOverride_, so the path is recorded again, or the next sync would load the
            // override a second time.
            if (set->controller->path != data_->path) {
                controller = AnimatorController(set->controller->path);
                loadController();
                if (!data_) return;
                loadedOverride_ = overrideController.path();
            }
            override_ = set;
        } catch (const ContentError& e) {
            log().error("{} (Animator): {}", gameObject().path(), e.what());
        }
    }
    // The new clip goes on from the same moment, as far as it reaches.
    const AnimationClip* after = currentClip();
    if (after && after != before) {
        // At 1.25 s, a looping clip of 0.5 s goes on from 0.25; one that does not loop stops at
        // 0.5 and counts as finished.
        if (clipTime_ >= after->length) clipTime_ = after->loop ? std::fmod(clipTime_, after->length) : after->length;
        finished_ = !after->loop && clipTime_ >= after->length;
    }
}

void Animator::enter(int state) {
    state_ = state;
    clipTime_ = 0;
    passes_ = 0;
    finished_ = false;
    // Changes even when the same state is entered again, which comparing state_ would miss;
    // advance and fireEvents rely on it.
    ++entered_;
}

void Animator::reportOnce(const std::string& key, const std::string& message) const {
    if (reported_.insert(key).second) log().error("{} (Animator): {}", gameObject().path(), message);
}

// Returns the parameter's index, or -1 if nothing is synced, the name is unknown or the type
// differs; the setters then do nothing and the getters give false.
int Animator::parameter(std::string_view name, ParameterType type) const {
    if (!synced()) return -1;
    int i = data_->parameterIndex(name);
    if (i < 0) {
        reportOnce("parameter " + std::string(name),
                   "controller \"" + data_->path + "\" has no parameter \"" + std::string(name) + "\"");
        return -1;
    }
    if (data_->parameters[i].type != type) {
        reportOnce("parameter " + std::string(name), "parameter \"" + std::string(name) + "\" of controller \"" + data_->path +
                                                         "\" is a " + (type == ParameterType::Bool ? "trigger" : "bool") +
                                                         ", not a " + (type == ParameterType::Bool ? "bool" : "trigger"));
        return -1;
    }
    return i;
}

void Animator::setBool(std::string_view name, bool value) {
    if (int i = parameter(name, ParameterType::Bool); i >= 0) values_[i] = value;
}

bool Animator::getBool(std::string_view name) const {
    int i = parameter(name, ParameterType::Bool);
    return i >= 0 && values_[i];
}

void Animator::setTrigger(std::string_view name) {
    if (int i = parameter(name, ParameterType::Trigger); i >= 0) values_[i] = true;
}

void Animator::resetTrigger(std::string_view name) {
    if (int i = parameter(name, ParameterType::Trigger); i >= 0) values_[i] = false;
}

bool Animator::isTriggerSet(std::string_view name) const {
    int i = parameter(name, ParameterType::Trigger);
    return i >= 0 && values_[i];
}

void Animator::play(std::string_view state) {
    if (!sync()) return;
    int i = data_->stateIndex(state);
    if (i < 0) {
        reportOnce("state " + std::string(state), "controller \"" + data_->path + "\" has no state \"" + std::string(state) + "\"");
        return;
    }
    // Naming the current state restarts it from time 0.
    enter(i);
}

void Animator::setOverride(const AnimatorOverride& set) {
    overrideController = set;
    sync();
}

const std::string& Animator::currentState() const {
    return synced() && state_ >= 0 ? data_->states[state_].name : kNoState;
}

const AnimationClip* Animator::currentClip() const {
    if (!data_ || state_ < 0) return nullptr;
    const AnimationClip* clip = data_->states[state_].clip;
    return override_ ? override_->resolve(clip) : clip;
}

// The whole part counts completed passes and the fraction is the place in the current one: two
// passes and 0.25 s into a 0.5 s clip give 2.5.
float Animator::normalizedTime() const {
    const AnimationClip* clip = synced() ? currentClip() : nullptr;
    if (!clip) return 0;
    if (finished_) return static_cast<float>(passes_) + 1;
    return static_cast<float>(passes_) + clipTime_ / clip->length;
}

// Every condition must hold: a bool has to equal c.value, a trigger only has to be set. exitTime
// is measured in passes, so 0.5 means halfway through the first; without one, time does not hold
// the transition back.
bool Animator::conditionsHold(const AnimatorTransition& t) const {
    for (const auto& c : t.conditions) {
        bool isBool = data_->parameters[c.parameter].type == ParameterType::Bool;
        if (isBool ? values_[c.parameter] != c.value : !values_[c.parameter]) return false;
    }
    return !t.exitTime || normalizedTime() >= *t.exitTime;
}

bool Animator::takeTransition() {
    // Transitions from "Any" come first, then those of the current state, each group in file order.
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& t : data_->transitions) {
            bool fromAny = t.from == AnimatorTransition::kAnyState;
            if (pass == 0 ? !fromAny : t.from != state_) continue;
            if (fromAny && t.to == state_ && !t.canTransitionToSelf) continue;
            if (!conditionsHold(t)) continue;
            // Only the transition taken uses up its triggers; one whose conditions fail leaves
            // them set for a later try.
            for (const auto& c : t.conditions)
                if (data_->parameters[c.parameter].type == ParameterType::Trigger) values_[c.parameter] = false;
            enter(t.to);
            return true;
        }
    }
    return false;
}

void Animator::advance(float dt) {
    if (!sync() || state_ < 0 || dt <= 0) return;
    // Runs before time moves, so a newly entered state gets the whole dt and its events from time
    // 0 on.
    takeTransition();
    float step = dt * std::max(0.0f, speed) * data_->states[state_].speed;
    // Keeps the data alive while events run: one of them may switch the controller.
    auto data = data_;
    auto set = override_;
    Ref<Animator> alive(this);
    const unsigned entry = entered_;
    // A huge step on a short loop is cut off rather than spinning; 0.01 s clips at 0.1 s frames need 10.
    for (int guard = 0; step > 0 && !finished_ && guard < 1000; ++guard) {
        const AnimationClip* clip = currentClip();
        float from = clipTime_;
        float to = from + step;
        bool passEnds = to >= clip->length;
        if (!passEnds) {
            clipTime_ = to;
            step = 0;
        } else {
            // From 0.75 in a looping 1 s clip, a step of 0.5 first runs to the end, firing events
            // from 0.75 to 1, then wraps and spends the remaining 0.25 from 0.
            step = to - clip->length;
            to = clip->length;
            if (clip->loop) {
                clipTime_ = 0;
                ++passes_;
            } else {
                clipTime_ = clip->length;
                finished_ = true;
            }
        }
        // clipTime_, passes_ and finished_ are already updated, so an operation that reads
        // normalizedTime sees the end of this stretch, and one that calls play does not have its
        // new state's time overwritten.
        if (!fireEvents(*clip, from, to, passEnds)) return;
        if (!alive || entered_ != entry || currentClip() != clip) return;
    }
}

// Fires the events in [from, to), or [from, to] when the pass ends at to; false when an event changed
// the state, the clip or destroyed the animator, which ends this step.
bool Animator::fireEvents(const AnimationClip& clip, float from, float to, bool includeEnd) {
    Ref<Animator> alive(this);
    const unsigned entry = entered_;
    for (const ClipEvent& e : clip.events) {
        if (e.time < from) continue;
        // Stopping here needs the events sorted by time. When the pass does not end, an event
        // exactly at to waits for the next step, which starts there, so it does not fire twice.
        if (includeEnd ? e.time > to : e.time >= to) break;
        callOperation(clip, e);
        if (!alive || entered_ != entry || currentClip() != &clip) return false;
    }
    return true;
}

// A clip event calls the operation on every component of the object that offers it, each inside the guard.
// Components are looked at by index as they were when the event fired: one added by a call is not
// called, and none goes before the end of the frame.
void Animator::callOperation(const AnimationClip& clip, const ClipEvent& event) {
    const GameObject& object = gameObject();
    const size_t count = object.components().size();
    bool offered = false;
    for (size_t i = 0; i < count; ++i) {
        Behaviour& c = *object.components()[i];
        const Operation* operation = operationOf(c, event.operation);
        if (!operation) continue;
        offered = true;
        guarded(&c, event.callback.c_str(), [&] { (*operation)(c, nullptr); });
    }
    if (!offered)
        reportOnce("operation " + event.operation,
                   "clip \"" + clip.name + "\" calls \"" + event.operation + "\", which no component of this object offers");
}

std::vector<PoseValue> Animator::pose() const {
    std::vector<PoseValue> out;
    const AnimationClip* clip = synced() ? currentClip() : nullptr;
    if (!clip) return out;
    for (const auto& t : clip->pose) out.push_back({t.child, t.property, t.sample(clipTime_)});
    return out;
}

// Tracks for the same child add up, and a property other than Rotation counts as offset. The flags
// tell a child without a track from one whose sum is zero.
PoseSample Animator::samplePose(std::string_view child) const {
    PoseSample s;
    const AnimationClip* clip = synced() ? currentClip() : nullptr;
    if (!clip) return s;
    for (const auto& t : clip->pose) {
        if (t.child != child) continue;
        if (t.property == PoseProperty::Rotation) {
            s.hasRotation = true;
            s.rotation += t.sample(clipTime_);
        } else {
            s.hasOffset = true;
            s.offset += t.sample(clipTime_);
        }
    }
    return s;
}


}  // namespace px
