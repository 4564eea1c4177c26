/*
 * Turns the JSON of controllers and override sets into checked structures that refer to each other
 * by index and pointer, and answers the lookups made on them. data() goes through a shared cache
 * that hands the JSON to a Reader, which throws a ContentError at the first thing it rejects, so
 * no half-built structure is returned. In a controller, parameters and clips are read before
 * states, and states before transitions, because later parts look up earlier ones. An override set
 * gets its controller through the same cache and keeps it alive, since its replacements may point
 * into it.
 */
#include "platform/anim/AnimatorController.h"

#include "platform/content/FieldCodec.h"
#include "platform/content/Resources.h"

#include <algorithm>

namespace px {

namespace {

// Reads one file, tracking the JSON position of the value at hand for every message.
class Reader {
public:
    explicit Reader(std::string file) : file_(std::move(file)) {}

    // Being noreturn, a failed check ends the parse, so the code after it can rely on what was
    // checked, as when an index is used right after a test for below 0.
    [[noreturn]] void fail(const std::string& where, const std::string& what) const { throw ContentError(file_, where, what); }

    // Catches a misspelled optional key, which would otherwise leave its default in force
    // unnoticed. "comment" passes in objects checked here, but not in the maps keyed by name:
    // inside "clips" or "parameters" it is read as an entry called "comment".
    void onlyKeys(const Json& j, const std::string& where, std::initializer_list<const char*> allowed) const {
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            bool ok = std::any_of(allowed.begin(), allowed.end(), [&](const char* a) { return key == a; });
            if (!ok && key != "comment") fail(where + "/" + key, "unknown key \"" + key + "\"");
        }
    }
    // The result refers into j, so it is usable only while the document lives. The presence test
    // must come first, because looking up a missing key on a const Json has no valid result.
    const Json& member(const Json& j, const std::string& where, const char* key) const {
        if (!j.contains(key)) fail(where, std::string("missing \"") + key + "\"");
        return j[key];
    }
    // Wraps the position in a LoadContext so that readNumber, which the field codecs' loading code
    // provides, can report errors with this file and place.
    float number(const Json& j, const std::string& where) const {
        LoadContext ctx;
        ctx.file = file_;
        ctx.where = where;
        return detail::readNumber(j, ctx);
    }
    bool boolean(const Json& j, const std::string& where) const {
        if (!j.is_boolean()) fail(where, "expected true or false");
        return j.get<bool>();
    }
    // Rejects "" as well as other types. A value for which "" has a meaning, such as a track's
    // child, must be read without this helper.
    std::string string(const Json& j, const std::string& where) const {
        if (!j.is_string() || j.get<std::string>().empty()) fail(where, "expected a non-empty string");
        return j.get<std::string>();
    }
    Vec3 vec3(const Json& j, const std::string& where) const {
        if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number())
            fail(where, "expected [x, y, z]");
        return {number(j[0], where + "/0"), number(j[1], where + "/1"), number(j[2], where + "/2")};
    }

    // Serves both a controller's clips and those written out in an override set. The name passed
    // in is the entry's key and applies unless the clip has a "name" of its own.
    AnimationClip clip(const std::string& name, const Json& j, const std::string& where) const {
        if (!j.is_object()) fail(where, "expected a clip {\"length\", \"loop\", \"events\", \"pose\"}");
        onlyKeys(j, where, {"name", "length", "loop", "events", "pose"});
        AnimationClip c;
        c.name = j.contains("name") ? string(j["name"], where + "/name") : name;
        c.length = number(member(j, where, "length"), where + "/length");
        // A floor on the length keeps one frame from wrapping a looping clip without end.
        if (c.length < 0.01f) fail(where + "/length", "a clip lasts at least 0.01 s");
        if (j.contains("loop")) c.loop = boolean(j["loop"], where + "/loop");
        if (j.contains("events")) {
            const Json& events = j["events"];
            if (!events.is_array()) fail(where + "/events", "expected a list of {\"time\", \"operation\"}");
            for (size_t i = 0; i < events.size(); ++i) {
                std::string at = where + "/events/" + std::to_string(i);
                if (!events[i].is_object()) fail(at, "expected {\"time\", \"operation\"}");
                onlyKeys(events[i], at, {"time", "operation"});
                ClipEvent e;
                e.time = number(member(events[i], at, "time"), at + "/time");
                // Both ends are allowed: in a clip of length 1.2, events at 0 and at 1.2 pass and
                // one at 1.3 fails.
                if (e.time < 0 || e.time > c.length) fail(at + "/time", "an event's time lies within the clip, 0 to its length");
                e.operation = string(member(events[i], at, "operation"), at + "/operation");
                e.callback = "clip event " + e.operation;
                c.events.push_back(std::move(e));
            }
            // Events may be listed in any order, and those with equal times keep their file order:
            // times 0.5, 0.2, 0.5 become 0.2, then the first 0.5, then the second. Sorting waits
            // until all are checked, so the index in an error message is the one in the file.
            std::stable_sort(c.events.begin(), c.events.end(), [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
        }
        if (j.contains("pose")) {
            const Json& tracks = j["pose"];
            if (!tracks.is_array()) fail(where + "/pose", "expected a list of {\"child\", \"property\", \"keys\"}");
            for (size_t i = 0; i < tracks.size(); ++i) c.pose.push_back(track(tracks[i], where + "/pose/" + std::to_string(i)));
        }
        return c;
    }

    PoseTrack track(const Json& j, const std::string& where) const {
        if (!j.is_object()) fail(where, "expected {\"child\", \"property\", \"keys\"}");
        onlyKeys(j, where, {"child", "property", "keys"});
        PoseTrack t;
        // Without "child" the track keeps "", the animator's object itself, so an explicit "" has
        // to be accepted too.
        if (j.contains("child")) {
            if (!j["child"].is_string()) fail(where + "/child", "expected a child's name or path");
            t.child = j["child"].get<std::string>();
        }
        std::string property = string(member(j, where, "property"), where + "/property");
        if (property == "rotation") t.property = PoseProperty::Rotation;
        else if (property == "offset") t.property = PoseProperty::Offset;
        else fail(where + "/property", "expected \"rotation\" or \"offset\", not \"" + property + "\"");
        const Json& keys = member(j, where, "keys");
        if (!keys.is_array() || keys.empty()) fail(where + "/keys", "expected a list of at least one {\"t\", \"value\"}");
        for (size_t i = 0; i < keys.size(); ++i) {
            std::string at = where + "/keys/" + std::to_string(i);
            if (!keys[i].is_object()) fail(at, "expected {\"t\", \"value\"}");
            onlyKeys(keys[i], at, {"t", "value"});
            PoseKey k{number(member(keys[i], at, "t"), at + "/t"), vec3(member(keys[i], at, "value"), at + "/value")};
            // Keys are not sorted here as events are; a step back in time is an error. Equal times
            // are allowed and make a jump in the pose, which sample() resolves.
            if (!t.keys.empty() && k.time < t.keys.back().time) fail(at + "/t", "keys go in order of time");
            t.keys.push_back(k);
        }
        return t;
    }

    // The order of the sections matters: a state looks up its clip, the default state looks up a
    // state, and a transition looks up states and parameters. Moving a section ahead of what it
    // refers to would make valid names fail as unknown.
    std::shared_ptr<ControllerData> controller(const Json& doc, const std::string& path) const {
        auto data = std::make_shared<ControllerData>();
        data->file = file_;
        data->path = path;
        if (!doc.is_object()) fail("", "a controller is {\"parameters\", \"clips\", \"states\", \"transitions\", \"defaultState\"}");
        onlyKeys(doc, "", {"parameters", "clips", "states", "transitions", "defaultState"});

        if (doc.contains("parameters")) {
            const Json& params = doc["parameters"];
            if (!params.is_object()) fail("/parameters", "expected {\"name\": \"bool\" | \"trigger\"}");
            for (auto& [name, entry] : params.items()) {
                std::string at = "/parameters/" + name;
                AnimatorParameter p;
                p.name = name;
                std::string type;
                // The short form "bool" and the object form {"type": "bool"} give the same
                // parameter; only the object form can carry a default, which is otherwise false.
                if (entry.is_string()) {
                    type = entry.get<std::string>();
                } else if (entry.is_object()) {
                    onlyKeys(entry, at, {"type", "default"});
                    type = string(member(entry, at, "type"), at + "/type");
                    if (entry.contains("default")) p.defaultValue = boolean(entry["default"], at + "/default");
                } else {
                    fail(at, "expected \"bool\", \"trigger\" or {\"type\", \"default\"}");
                }
                if (type == "bool") p.type = ParameterType::Bool;
                else if (type == "trigger") p.type = ParameterType::Trigger;
                else fail(at, "a parameter is \"bool\" or \"trigger\", not \"" + type + "\"");
                data->parameters.push_back(p);
            }
        }

        const Json& clips = member(doc, "", "clips");
        if (!clips.is_object() || clips.empty()) fail("/clips", "expected {\"ClipName\": {clip}} with at least one clip");
        for (auto& [name, entry] : clips.items()) data->clips.emplace(name, clip(name, entry, "/clips/" + name));

        const Json& states = member(doc, "", "states");
        if (!states.is_array() || states.empty()) fail("/states", "expected a list of at least one {\"name\", \"clip\"}");
        for (size_t i = 0; i < states.size(); ++i) {
            std::string at = "/states/" + std::to_string(i);
            if (!states[i].is_object()) fail(at, "expected {\"name\", \"clip\"}");
            onlyKeys(states[i], at, {"name", "clip", "speed"});
            AnimatorState s;
            s.name = string(member(states[i], at, "name"), at + "/name");
            if (s.name == "Any") fail(at + "/name", "\"Any\" stands for every state in transitions and cannot name one");
            // Tested before the state is added, so it compares only with earlier ones. Names must
            // be unique because stateIndex() returns the first match, which would leave a second
            // state of that name out of reach.
            if (data->stateIndex(s.name) >= 0) fail(at + "/name", "a second state named \"" + s.name + "\"");
            std::string clipName = string(member(states[i], at, "clip"), at + "/clip");
            // Points into data->clips. Map entries keep their address, and the clips are complete
            // by now, so the pointer holds as long as this ControllerData does. A copy of the
            // ControllerData would still point at the clips of the original.
            s.clip = data->clip(clipName);
            if (!s.clip) fail(at + "/clip", "no clip named \"" + clipName + "\"");
            if (states[i].contains("speed")) {
                s.speed = number(states[i]["speed"], at + "/speed");
                if (s.speed < 0) fail(at + "/speed", "a state's speed is 0 or more");
            }
            data->states.push_back(std::move(s));
        }

        // Without this key the index stays 0, the first state listed, which exists because an
        // empty list was rejected above.
        if (doc.contains("defaultState")) {
            std::string name = string(doc["defaultState"], "/defaultState");
            data->defaultState = data->stateIndex(name);
            if (data->defaultState < 0) fail("/defaultState", "no state named \"" + name + "\"");
        }

        if (doc.contains("transitions")) {
            const Json& transitions = doc["transitions"];
            if (!transitions.is_array()) fail("/transitions", "expected a list of {\"from\", \"to\", \"conditions\"}");
            // Transitions are stored in file order, which decides between several that hold at
            // once.
            for (size_t i = 0; i < transitions.size(); ++i)
                data->transitions.push_back(transition(*data, transitions[i], "/transitions/" + std::to_string(i)));
        }
        return data;
    }

    AnimatorTransition transition(const ControllerData& data, const Json& j, const std::string& where) const {
        if (!j.is_object()) fail(where, "expected {\"from\", \"to\", \"conditions\"}");
        onlyKeys(j, where, {"from", "to", "conditions", "exitTime", "canTransitionToSelf"});
        AnimatorTransition t;
        std::string from = string(member(j, where, "from"), where + "/from");
        // "Any" must skip the lookup: t.from already is kAnyState, which is -1, the same number
        // stateIndex() returns for a missing name. Without this test, the two cases could not be
        // told apart.
        if (from != "Any") {
            t.from = data.stateIndex(from);
            if (t.from < 0) fail(where + "/from", "no state named \"" + from + "\"");
        }
        std::string to = string(member(j, where, "to"), where + "/to");
        t.to = data.stateIndex(to);
        if (t.to < 0) fail(where + "/to", "no state named \"" + to + "\"");
        if (j.contains("conditions")) {
            const Json& conds = j["conditions"];
            if (!conds.is_array()) fail(where + "/conditions", "expected a list of {\"parameter\", \"is\"}");
            for (size_t i = 0; i < conds.size(); ++i) {
                std::string at = where + "/conditions/" + std::to_string(i);
                if (!conds[i].is_object()) fail(at, "expected {\"parameter\", \"is\"}");
                onlyKeys(conds[i], at, {"parameter", "is"});
                std::string name = string(member(conds[i], at, "parameter"), at + "/parameter");
                TransitionCondition c;
                c.parameter = data.parameterIndex(name);
                if (c.parameter < 0) fail(at + "/parameter", "no parameter named \"" + name + "\"");
                // A bool condition has to spell out the value it waits for, while a trigger can
                // only be waited for when set, so an "is" there is refused and c.value keeps its
                // default.
                bool isBool = data.parameters[c.parameter].type == ParameterType::Bool;
                if (isBool && !conds[i].contains("is")) fail(at, "a bool condition says \"is\": true or false");
                if (!isBool && conds[i].contains("is")) fail(at + "/is", "a trigger condition has no \"is\"");
                if (isBool) c.value = boolean(conds[i]["is"], at + "/is");
                t.conditions.push_back(c);
            }
        }
        // Left empty when the key is absent, so an exit time of 0 stays distinct from having none.
        // Values above 1 count whole passes: 1.5 means halfway through the second pass.
        if (j.contains("exitTime")) {
            float e = number(j["exitTime"], where + "/exitTime");
            if (e < 0) fail(where + "/exitTime", "an exit time is 0 or more");
            t.exitTime = e;
        }
        if (j.contains("canTransitionToSelf")) {
            t.canTransitionToSelf = boolean(j["canTransitionToSelf"], where + "/canTransitionToSelf");
            // Only true is refused for a named source state; an explicit false says what already
            // holds and passes.
            if (t.from != AnimatorTransition::kAnyState && t.canTransitionToSelf)
                fail(where + "/canTransitionToSelf", "only transitions from \"Any\" can return to the state they leave");
        }
        // Tests whether an exit time is present, not its value, so "exitTime": 0 alone is enough.
        // With neither, nothing would hold the transition back and its source state would be left
        // at once.
        if (t.conditions.empty() && !t.exitTime) fail(where, "a transition needs conditions or an exit time");
        return t;
    }

    // Ends up with a map from the replaced clip's name to a clip owned either by the controller or
    // by this set. Holding the controller by shared_ptr is what keeps the first kind of pointer
    // valid.
    std::shared_ptr<OverrideData> overrideSet(const Json& doc, const std::string& path) const {
        auto data = std::make_shared<OverrideData>();
        data->file = file_;
        data->path = path;
        if (!doc.is_object()) fail("", "an override set is {\"controller\", \"clips\"}");
        onlyKeys(doc, "", {"controller", "clips"});
        std::string base = string(member(doc, "", "controller"), "/controller");
        try {
            // This runs while the override set is itself being parsed for the cache, so the cache
            // has to allow a second load from inside the first. A failure is thrown again from
            // "/controller", so the message names the override file as well as the controller's
            // own problem.
            data->controller = AnimatorController(base).data();
        } catch (const ContentError& e) {
            fail("/controller", std::string("cannot load the controller: ") + e.what());
        }
        const Json& clips = member(doc, "", "clips");
        if (!clips.is_object()) fail("/clips", "expected {\"ReplacedClip\": \"OtherClip\" | {clip}}");
        for (auto& [name, entry] : clips.items()) {
            std::string at = "/clips/" + name;
            if (!data->controller->clip(name)) fail(at, "controller \"" + base + "\" has no clip named \"" + name + "\"");
            const AnimationClip* replacement = nullptr;
            if (entry.is_string()) {
                // Looks in the controller's own clips, not among the replacements, so replacements
                // do not chain: with "Attack": "SpearAttack" and "SpearAttack": "Idle", Attack
                // plays SpearAttack, not Idle.
                replacement = data->controller->clip(entry.get<std::string>());
                if (!replacement) fail(at, "controller \"" + base + "\" has no clip named \"" + entry.get<std::string>() + "\"");
            } else {
                // Each clip is allocated on its own, so the pointer kept in replacements survives
                // when ownClips grows and moves its elements.
                data->ownClips.push_back(std::make_unique<AnimationClip>(clip(name, entry, at)));
                replacement = data->ownClips.back().get();
            }
            data->replacements[name] = replacement;
        }
        return data;
    }

private:
    std::string file_;
};

// Controllers and override sets are shared by every animator, one parse per file (kept by the resources).
template <class Data>
std::shared_ptr<const Data> cached(const std::string& path, std::shared_ptr<Data> (Reader::*parse)(const Json&, const std::string&) const) {
    // Data follows from the Reader method passed in. The parsed document lives only until that
    // method returns, so results must copy what they need from it. The lambda captures path and
    // parse by reference and must not be kept beyond this call.
    return resources().parsed<Data>(path, [&](const std::string& file) {
        return std::shared_ptr<const Data>((Reader(file).*parse)(Resources::readJson(file), path));
    });
}

}  // namespace

// Does not wrap the time; the caller passes seconds within the clip's pass. With keys 0: [0, 0, 0]
// and 0.6: [5, 0, 0], time 0.3 is half the span and gives [2.5, 0, 0].
Vec3 PoseTrack::sample(float time) const {
    if (keys.empty()) return {};
    if (time <= keys.front().time) return keys.front().value;
    for (size_t i = 1; i < keys.size(); ++i) {
        const PoseKey& a = keys[i - 1];
        const PoseKey& b = keys[i];
        // The first key at or after the time ends the span. For two keys at time 1, time 1 itself
        // yields the earlier key's value, and anything later starts from the second key, which
        // makes the jump.
        if (time <= b.time) {
            float span = b.time - a.time;
            return span > 0 ? lerp(a.value, b.value, (time - a.time) / span) : b.value;
        }
    }
    return keys.back().value;
}

// Also called while the controller is still being read, when it sees only the states added so far.
int ControllerData::stateIndex(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

int ControllerData::parameterIndex(std::string_view name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

// The pointer belongs to this ControllerData and lasts only as long as it does. nullptr means
// there is no such clip, which the callers in the Reader turn into an error.
const AnimationClip* ControllerData::clip(std::string_view name) const {
    auto it = clips.find(name);
    return it == clips.end() ? nullptr : &it->second;
}

// Looks up once and does not resolve the result again. The clip returned belongs to the controller
// or to this set, so whoever keeps the pointer must keep the owner alive; null is passed through.
const AnimationClip* OverrideData::resolve(const AnimationClip* clip) const {
    if (!clip) return nullptr;
    auto it = replacements.find(clip->name);
    return it == replacements.end() ? clip : it->second;
}

// Throws on a broken file, so callers that need to add their own position catch ContentError, as
// the field codecs and overrideSet() do.
std::shared_ptr<const ControllerData> AnimatorController::data() const { return cached<ControllerData>(path_, &Reader::controller); }

std::shared_ptr<const OverrideData> AnimatorOverride::data() const { return cached<OverrideData>(path_, &Reader::overrideSet); }

// Calls data() only to provoke the load and its errors; the field itself stores just the path. m
// is assigned last, so a failed load leaves its earlier value, while null clears it.
void FieldCodec<AnimatorController>::read(AnimatorController& m, const Json& j, LoadContext& ctx) {
    if (j.is_null()) { m = AnimatorController(); return; }
    if (!j.is_string()) ctx.fail("expected a controller's resource path or null");
    AnimatorController c(j.get<std::string>());
    try {
        c.data();
    } catch (const ContentError& e) {
        ctx.fail(std::string("cannot load the animator controller: ") + e.what());
    }
    m = c;
}

// Loading the set loads its controller as well, so a fault in the controller surfaces here too,
// wrapped twice: by the set's "/controller" position and then by this field's position.
void FieldCodec<AnimatorOverride>::read(AnimatorOverride& m, const Json& j, LoadContext& ctx) {
    if (j.is_null()) { m = AnimatorOverride(); return; }
    if (!j.is_string()) ctx.fail("expected an override set's resource path or null");
    AnimatorOverride o(j.get<std::string>());
    try {
        o.data();
    } catch (const ContentError& e) {
        ctx.fail(std::string("cannot load the override set: ") + e.what());
    }
    m = o;
}

}  // namespace px
