#pragma once
// Animator controllers and override sets: the content an Animator plays, read from JSON under assets/anim/.
//
// A controller ("anim/Soldier" is assets/anim/Soldier.json):
//   {"parameters": {"isRunning": "bool", "isAlive": "trigger", "isHappy": {"type": "bool", "default": true}},
//    "defaultState": "Idle",
//    "clips": {"Idle": {"length": 1.2, "loop": true,
//                       "events": [{"time": 0.5, "operation": "Step"}],
//                       "pose": [{"child": "Body", "property": "rotation",
//                                 "keys": [{"t": 0, "value": [0, 0, 0]}, {"t": 0.6, "value": [5, 0, 0]}]}]}},
//    "states": [{"name": "Idle", "clip": "Idle", "speed": 1}],
//    "transitions": [{"from": "Idle", "to": "Run", "conditions": [{"parameter": "isRunning", "is": true}]},
//                    {"from": "Any", "to": "Hit", "conditions": [{"parameter": "isHit"}]},
//                    {"from": "Taunt", "to": "Idle", "exitTime": 1}]}
//
// An override set swaps clips of a controller without touching its states:
//   {"controller": "anim/Soldier", "clips": {"Attack": "SpearAttack", "Idle": {inline clip}}}
// A replacement is the name of another clip of the controller, or a clip written out in place.
#include "platform/content/FieldCodec.h"
#include "platform/core/Behaviour.h"  // FieldCodec.h needs the complete component type
#include "platform/core/Math.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace px {

// Calls the operation registered under this name ("ThrowSpear" or "Type.Op") on the animator's object.
struct ClipEvent {
    float time = 0;  // seconds from the clip's start, 0..length
    std::string operation;
    std::string callback;  // "clip event " + operation: what the callback guard names when it fails
};

enum class PoseProperty { Rotation, Offset };

struct PoseKey {
    float time = 0;  // seconds from the clip's start
    Vec3 value;
};

// One moving part for the renderer: a child of the animator's object ("" is the object itself) turned by
// Euler degrees or moved by a local offset, on top of its resting transform.
struct PoseTrack {
    std::string child;
    PoseProperty property = PoseProperty::Rotation;
    std::vector<PoseKey> keys;  // sorted by time, at least one

    // Linear between keys; before the first and after the last key the nearest key holds.
    Vec3 sample(float time) const;
};

struct AnimationClip {
    std::string name;
    float length = 1;  // seconds, above 0
    bool loop = false;
    std::vector<ClipEvent> events;  // sorted by time (stable for equal times)
    std::vector<PoseTrack> pose;
};

enum class ParameterType { Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    ParameterType type = ParameterType::Bool;
    bool defaultValue = false;
};

struct AnimatorState {
    std::string name;
    const AnimationClip* clip = nullptr;  // the controller's own clip; override sets may replace it
    float speed = 1;
};

// A bool condition holds when the parameter equals value; a trigger condition when the trigger is set.
struct TransitionCondition {
    int parameter = 0;  // index into the controller's parameters
    bool value = true;
};

struct AnimatorTransition {
    static constexpr int kAnyState = -1;
    int from = kAnyState;  // state index, or kAnyState
    int to = 0;
    std::vector<TransitionCondition> conditions;
    // The source state's normalised time since it was entered (passes plus fraction) from which the
    // transition may fire.
    std::optional<float> exitTime;
    bool canTransitionToSelf = false;  // only for transitions from "Any"
};

struct ControllerData {
    std::string file;  // full path, for messages
    std::string path;  // resource path
    std::vector<AnimatorParameter> parameters;
    std::map<std::string, AnimationClip, std::less<>> clips;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;  // in file order; the first that holds fires
    int defaultState = 0;

    int stateIndex(std::string_view name) const;      // -1 when missing
    int parameterIndex(std::string_view name) const;  // -1 when missing
    const AnimationClip* clip(std::string_view name) const;
};

struct OverrideData {
    std::string file;
    std::string path;
    std::shared_ptr<const ControllerData> controller;  // the controller whose clips it replaces
    std::map<std::string, const AnimationClip*, std::less<>> replacements;  // by the replaced clip's name
    std::vector<std::unique_ptr<AnimationClip>> ownClips;  // clips written out in the override file

    // The clip to play in place of the given one (itself when not replaced).
    const AnimationClip* resolve(const AnimationClip* clip) const;
};

// A controller named by its resource path. Parsed on first use and shared by every animator for the
// life of the engine; data() throws ContentError naming the file, the JSON position and the problem.
class AnimatorController {
public:
    AnimatorController() = default;
    explicit AnimatorController(std::string resourcePath) : path_(std::move(resourcePath)) {}
    const std::string& path() const { return path_; }
    explicit operator bool() const { return !path_.empty(); }
    bool operator==(const AnimatorController& o) const { return path_ == o.path_; }
    std::shared_ptr<const ControllerData> data() const;

private:
    std::string path_;
};

// An override set named by its resource path, parsed and shared the same way.
class AnimatorOverride {
public:
    AnimatorOverride() = default;
    explicit AnimatorOverride(std::string resourcePath) : path_(std::move(resourcePath)) {}
    const std::string& path() const { return path_; }
    explicit operator bool() const { return !path_.empty(); }
    bool operator==(const AnimatorOverride& o) const { return path_ == o.path_; }
    std::shared_ptr<const OverrideData> data() const;

private:
    std::string path_;
};

// Fields holding a controller or an override set read a resource path (or null) and load it at once, so
// a broken file is reported with the scene position that names it.
template <>
struct FieldCodec<AnimatorController> {
    static void read(AnimatorController& m, const Json& j, LoadContext& ctx);
    static Json write(const AnimatorController& c) { return c ? Json(c.path()) : Json(nullptr); }
};
template <>
struct FieldCodec<AnimatorOverride> {
    static void read(AnimatorOverride& m, const Json& j, LoadContext& ctx);
    static Json write(const AnimatorOverride& o) { return o ? Json(o.path()) : Json(nullptr); }
};

}  // namespace px
