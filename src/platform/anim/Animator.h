#pragma once
// The Animator plays a controller on its object: bool and trigger parameters steer transitions between
// states, each state plays a clip, clip events call the game's operations by name, and the clip's pose
// tracks tell the renderer how the object's parts move.
//
// Each frame, in the animator phase (after tweens, before lateUpdate, with scaled time), every active
// animator, in the order the animators woke (creation order within a scene or template):
// - takes at most one transition whose conditions hold: those from "Any" first, then the current
//   state's, each in file order; the triggers it tests are consumed; an exit time holds once the state's
//   normalised time since it was entered reaches it;
// - advances its state's clip. Every event of the clip fires once per pass, in time order, also when one
//   frame's step jumps across it; a looping clip fires its events again on every loop, a clip that does
//   not loop stops at its end and fires nothing more.
// An event calls its operation on every component of the object that registered it ("Op", or "Type.Op"
// for one type only), each inside the callback guard; a name that no component offers is logged once.
// While the game's time stands still (time scale 0) nothing advances and no transition fires; speed 0
// holds the clip while transitions still follow the parameters.
#include "platform/anim/AnimatorController.h"
#include "platform/content/Registry.h"
#include "platform/core/Behaviour.h"

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace px {

// What a pose track says about one part at the animator's current time.
struct PoseValue {
    std::string child;  // name or path below the animator's object; "" is the object itself
    PoseProperty property = PoseProperty::Rotation;
    Vec3 value;  // Euler degrees for a rotation, a local offset for an offset
};

// The combined pose of one part: zero when no track of the current clip moves it.
struct PoseSample {
    bool hasRotation = false;
    Vec3 rotation;  // Euler degrees on top of the part's own rotation
    bool hasOffset = false;
    Vec3 offset;    // added to the part's local position
};

class Animator : public Behaviour {
public:
    AnimatorController controller;     // "anim/Soldier"
    AnimatorOverride overrideController;  // optional clip replacements
    float speed = 1;                   // multiplies the frame time; 0 holds the pose

    static void describe(Fields<Animator>& f) {
        f.field("controller", &Animator::controller)
            .field("overrideController", &Animator::overrideController)
            .field("speed", &Animator::speed);
    }

    // Parameters. An unknown name or a name of the other kind is a content error, logged once per name.
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    // A trigger that is set and has not yet been consumed by a transition.
    bool isTriggerSet(std::string_view name) const;

    // Starts the named state from its beginning, whatever the transitions say.
    void play(std::string_view state);
    // Plays the clips of an override set in place of the controller's (an empty one restores them).
    // An override set made for another controller switches to that controller, back to its default
    // state; one for the same controller keeps the state, its time and the parameters.
    void setOverride(const AnimatorOverride& set);

    // The current state's name ("" while no controller is loaded).
    const std::string& currentState() const;
    bool isInState(std::string_view state) const { return currentState() == state; }
    // The clip the current state plays, after overrides; nullptr while no controller is loaded.
    const AnimationClip* currentClip() const;
    // Seconds into the clip's current pass.
    float clipTime() const { return clipTime_; }
    // Passes completed plus the fraction of the current one; a clip that does not loop stops at 1.
    float normalizedTime() const;

    // The pose of the current clip at the current time, one entry per track, for the renderer.
    std::vector<PoseValue> pose() const;
    PoseSample samplePose(std::string_view child) const;

    // Advances by dt seconds of game time (the animator phase calls this; tests may too).
    void advance(float dt);

    void awake() override;

private:
    // Loads the controller and override set named by the fields when they changed; false while no
    // controller can be played. Queries call it too: loading on first use is not a change of state.
    bool sync();
    bool synced() const { return const_cast<Animator*>(this)->sync(); }
    void loadController();
    void loadOverride();
    void enter(int state);
    bool takeTransition();
    bool conditionsHold(const AnimatorTransition& t) const;
    bool fireEvents(const AnimationClip& clip, float from, float to, bool includeEnd);
    void callOperation(const AnimationClip& clip, const ClipEvent& event);
    int parameter(std::string_view name, ParameterType type) const;
    void reportOnce(const std::string& key, const std::string& message) const;

    std::shared_ptr<const ControllerData> data_;
    std::shared_ptr<const OverrideData> override_;
    std::string loadedController_, loadedOverride_;
    std::string brokenController_, brokenOverride_;
    std::vector<bool> values_;  // one per parameter: a bool's value or a trigger that is set
    int state_ = -1;
    float clipTime_ = 0;
    int passes_ = 0;        // completed passes of the current state's clip
    bool finished_ = false; // a clip that does not loop has reached its end
    unsigned entered_ = 0;  // counts state entries, so an event that changes the state ends the step
    mutable std::set<std::string> reported_;
};

}  // namespace px
