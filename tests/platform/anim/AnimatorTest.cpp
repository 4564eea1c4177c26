// The animator: clip events fire once per pass at their times (also across skipped frames and loops),
// override sets change which clip and so which events play, parameters steer transitions, and broken
// controllers are reported with the file and position.
#include "platform/anim/Animator.h"
#include "platform/content/Resources.h"
#include "platform/core/Scene.h"
#include "platform/content/Registry.h"
#include "support/Engine.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Calls = std::vector<std::pair<std::string, long long>>;

// Records which operation a clip called in which frame.
class AnimProbe : public px::Behaviour {
public:
    // In firing order, with the frame number read at the moment of the call, so several events of
    // one step share a number.
    Calls calls;
    std::string playOnHit;  // a state to play from inside the "Hit" event
    bool destroyOnHit = false;

    void record(const char* what) { calls.emplace_back(what, px::time().frameCount); }
    void Hit() {
        // Recorded before the switches below act, so the call is kept whether the event then
        // changes the state or destroys the object.
        record("Hit");
        if (!playOnHit.empty()) gameObject().getComponent<px::Animator>()->play(playOnHit);
        if (destroyOnHit) px::destroy(gameObject());
    }
    void Step() { record("Step"); }
    void End() { record("End"); }
    void ThrowSpear() { record("ThrowSpear"); }
    void enableSwordCollider() { record("enableSwordCollider"); }
    void disableSwordCollider() { record("disableSwordCollider"); }
    void Attacked() { record("Attacked"); }
    // A clip event finds its method through these strings, so they must match the "operation"
    // texts in the controllers; a method left out here cannot be reached by its name.
    static void describe(px::Fields<AnimProbe>& f) {
        f.op("Hit", &AnimProbe::Hit)
            .op("Step", &AnimProbe::Step)
            .op("End", &AnimProbe::End)
            .op("ThrowSpear", &AnimProbe::ThrowSpear)
            .op("enableSwordCollider", &AnimProbe::enableSwordCollider)
            .op("disableSwordCollider", &AnimProbe::disableSwordCollider)
            .op("Attacked", &AnimProbe::Attacked);
    }
};

// A second component offering "Step", to see a plain name reach both and a typed name only one.
class AnimEcho : public px::Behaviour {
public:
    // Plain and typed calls are counted alike; the test tells them apart by comparing this number
    // with the probe's record.
    int steps = 0;
    void Step() { ++steps; }
    static void describe(px::Fields<AnimEcho>& f) { f.op("Step", &AnimEcho::Step); }
};

// Exact binary fractions keep event times off the frame boundaries' rounding.
constexpr float kSixteenth = 1.0f / 16;

// The controller most tests share. "Idle", "Run" and "Attack" follow the bool parameters. "Once"
// and "Burst" have no transitions of their own, so a test enters them with play() and they last
// until "isHit" or another play(). "SpearAttack" and "SwordAttack" are clips without a state: they
// play when an override set puts them in the place of "Attack".
const char* kUnitController = R"({
  "parameters": {"isRunning": "bool", "isAttacking": "bool", "isAlive": "trigger", "isHit": "trigger"},
  "defaultState": "Idle",
  "clips": {
    "Idle": {"length": 1, "loop": true},
    "Run": {"length": 0.5, "loop": true, "events": [{"time": 0.3, "operation": "Step"}],
            "pose": [{"child": "Body", "property": "rotation", "keys": [{"t": 0, "value": [0, 0, 0]}, {"t": 0.5, "value": [10, 0, 0]}]},
                     {"child": "Body", "property": "offset", "keys": [{"t": 0.25, "value": [0, 1, 0]}]}]},
    "Once": {"length": 1, "events": [{"time": 0, "operation": "Hit"}, {"time": 0.3, "operation": "Step"},
                                     {"time": 0.55, "operation": "Step"}, {"time": 1, "operation": "End"}]},
    "Burst": {"length": 1, "events": [{"time": 0.31, "operation": "Hit"}, {"time": 0.32, "operation": "Step"},
                                      {"time": 0.33, "operation": "End"}]},
    "Attack": {"length": 0.5, "events": [{"time": 0.5, "operation": "Attacked"}]},
    "SpearAttack": {"length": 0.5, "events": [{"time": 0.2, "operation": "ThrowSpear"}, {"time": 0.5, "operation": "Attacked"}]},
    "SwordAttack": {"length": 0.5, "events": [{"time": 0.1, "operation": "enableSwordCollider"},
                                             {"time": 0.3, "operation": "disableSwordCollider"},
                                             {"time": 0.5, "operation": "Attacked"}]},
    "Death": {"length": 1},
    "Flinch": {"length": 0.25}
  },
  "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Run", "clip": "Run"}, {"name": "Once", "clip": "Once"},
             {"name": "Burst", "clip": "Burst"}, {"name": "Attack", "clip": "Attack"}, {"name": "Death", "clip": "Death"},
             {"name": "Flinch", "clip": "Flinch"}],
  "transitions": [
    {"from": "Any", "to": "Flinch", "conditions": [{"parameter": "isHit"}]},
    {"from": "Flinch", "to": "Idle", "exitTime": 1},
    {"from": "Idle", "to": "Run", "conditions": [{"parameter": "isRunning", "is": true}]},
    {"from": "Run", "to": "Idle", "conditions": [{"parameter": "isRunning", "is": false}]},
    {"from": "Idle", "to": "Attack", "conditions": [{"parameter": "isAttacking", "is": true}]},
    {"from": "Attack", "to": "Idle", "conditions": [{"parameter": "isAttacking", "is": false}]},
    {"from": "Death", "to": "Idle", "conditions": [{"parameter": "isAlive"}]}
  ]
})";

// Gives each test a folder of JSON controllers, an engine that reads from it and, through unit(),
// an object with an animator and a probe. The usual course is to write any further controllers,
// build the unit, set parameters or play a state, step the engine and compare what the probe
// recorded.
class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder is named after the running test, so tests with different names do not read
        // each other's files.
        assets_ = test::tempDir(std::string("anim-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        write("anim/Unit", kUnitController);
        reset();
    }
    // A fresh engine that knows this file's components and reads the test's folder.
    void reset() {
        // The files in assets_ outlast the reset, so a loop over cases can reset before each one
        // and load the same controllers again. Frame numbers start from 0 again, which the
        // expected frames rely on. The old probe_ must not be read until unit() has set a new one.
        test::resetEngine();
        px::registry().add<AnimProbe>("AnimProbe");
        px::registry().add<AnimEcho>("AnimEcho");
        px::resources().setRoot(assets_);
    }

    // The path is the resource name without its ending, the same text that AnimatorController
    // takes: "anim/Spear" is written to anim/Spear.json.
    void write(const std::string& path, const std::string& json) { test::writeFile(assets_ + "/" + path + ".json", json); }

    // Returns before any step has run, so a test can still set the speed, parameters or state that
    // the first frame will see. A broken controller does not throw here; the animator logs it.
    px::Animator& unit(const std::string& controller = "anim/Unit") {
        auto& o = px::scene().createObject("Unit");
        // The pose tracks of "Run" name their target "Body", so the unit gets a child of that
        // name.
        px::scene().createObject("Body", &o);
        probe_ = &o.addComponent<AnimProbe>();
        auto& anim = o.addComponent<px::Animator>();
        anim.controller = px::AnimatorController(controller);
        return anim;
    }

    // A frame is listed once per call, not once per frame: four passes within frame 0 give {0, 0,
    // 0, 0}.
    std::vector<long long> framesOf(const std::string& what) const {
        std::vector<long long> out;
        for (auto& [name, frame] : probe_->calls)
            if (name == what) out.push_back(frame);
        return out;
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (auto& c : probe_->calls) out.push_back(c.first);
        return out;
    }

    std::string assets_;
    // Not owned. It points at the probe of the unit built last and is invalid once that object is
    // destroyed or the engine is reset.
    AnimProbe* probe_ = nullptr;
};

TEST_F(AnimatorTest, EventsFireOncePerPassInTheFrameThatReachesTheirTime) {
    // dt is the length of a step before speed multiplies it, and expect pairs an operation with
    // the frames of its calls. An operation missing from expect is not checked.
    struct Case {
        const char* state;
        float dt;
        float speed;
        int frames;
        std::vector<std::pair<std::string, std::vector<long long>>> expect;
    };
    // For the looping case at speed 1 the event comes at 0.3, 0.8, 1.3 and 1.8 s. Divided by 1/16
    // s that is 4.8, 12.8, 20.8 and 28.8, which gives frames 4, 12, 20 and 28.
    std::vector<Case> cases = {
        // Frame n covers [n/16, (n+1)/16): 0.3 falls in frame 4, 0.55 in frame 8; the event at the clip's
        // end fires in the frame that reaches it, and a clip that does not loop fires nothing more.
        {"Once", kSixteenth, 1, 40, {{"Hit", {0}}, {"Step", {4, 8}}, {"End", {15}}}},
        // Three events inside one 0.1 s frame all fire in that frame.
        {"Burst", 0.1f, 1, 20, {{"Hit", {3}}, {"Step", {3}}, {"End", {3}}}},
        // Looping: 0.3 of a 0.5 s clip, once per loop.
        {"Run", kSixteenth, 1, 32, {{"Step", {4, 12, 20, 28}}}},
        // Speed 8 makes each 1/16 s frame half a second, one whole pass: still once per pass.
        {"Run", kSixteenth, 8, 4, {{"Step", {0, 1, 2, 3}}}},
        // Speed 20 makes each 0.1 s frame four passes: the event fires four times in every frame.
        {"Run", 0.1f, 20, 2, {{"Step", {0, 0, 0, 0, 1, 1, 1, 1}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.state) + " dt " + std::to_string(c.dt) + " speed " + std::to_string(c.speed));
        reset();
        auto& anim = unit();
        anim.speed = c.speed;
        anim.setBool("isRunning", std::string(c.state) == "Run");  // or "Run" would fall back to "Idle"
        // Played before the first step, the clip starts at 0 in frame 0, so even the "Hit" of
        // "Once" at time 0 is caught.
        anim.play(c.state);
        test::step(c.frames, c.dt);
        for (const auto& [name, frames] : c.expect) EXPECT_EQ(framesOf(name), frames) << name;
    }
}

TEST_F(AnimatorTest, EventsOfOneStepFireInTimeOrderAndAClipThatEndsHoldsItsLastMoment) {
    auto& anim = unit();
    anim.play("Burst");
    // Three steps bring the clip to about 0.3 s, just short of the first event at 0.31 s; the
    // fourth step then crosses all three.
    test::step(3, 0.1f);
    EXPECT_TRUE(probe_->calls.empty());
    test::step(1, 0.1f);
    EXPECT_EQ(names(), (std::vector<std::string>{"Hit", "Step", "End"}));
    // Two more seconds, twice the clip's length: the time stays at the end and no event comes a
    // second time.
    test::step(20, 0.1f);
    EXPECT_EQ(anim.normalizedTime(), 1.0f);
    EXPECT_EQ(anim.clipTime(), 1.0f);
    EXPECT_EQ(probe_->calls.size(), 3u);
}

TEST_F(AnimatorTest, AnEventThatChangesTheStateEndsTheOldClipsStep) {
    auto& anim = unit();
    probe_->playOnHit = "Idle";
    anim.play("Burst");
    // The fourth step would run from 0.3 to 0.4 s, over all three events, but "Hit" at 0.31 s
    // swaps the state before the two later ones are reached.
    test::step(4, 0.1f);
    EXPECT_EQ(names(), (std::vector<std::string>{"Hit"})) << "Step and End belong to a clip that is no longer playing";
    EXPECT_EQ(anim.currentState(), "Idle");
    // The rest of the step after "Hit" is not passed on to "Idle", so the comparison with 0 can be
    // exact.
    EXPECT_EQ(anim.clipTime(), 0.0f) << "the new state starts in the next frame";
}

TEST_F(AnimatorTest, AnEventMayDestroyItsOwnObject) {
    auto& anim = unit();
    // A Ref turns false when its object is destroyed, so it can be asked afterwards. anim and
    // probe_ belong to that object and must not be used after the step.
    px::Ref<px::GameObject> object(&anim.gameObject());
    probe_->destroyOnHit = true;
    anim.play("Burst");
    test::step(4, 0.1f);
    EXPECT_FALSE(object);
}

TEST_F(AnimatorTest, APlainNameReachesEveryComponentOfferingItAndATypedNameOnlyItsType) {
    write("anim/Echo", R"({"clips": {"Walk": {"length": 1, "loop": true, "events": [
        {"time": 0.1, "operation": "Step"}, {"time": 0.2, "operation": "AnimEcho.Step"}]}},
        "states": [{"name": "Walk", "clip": "Walk"}]})");
    // The controller names no default state and the test calls no play(), so it also relies on the
    // single state starting by itself.
    auto& anim = unit("anim/Echo");
    auto& echo = anim.gameObject().addComponent<AnimEcho>();
    // Four steps cover 0.25 s. The plain "Step" at 0.1 s falls in frame 1 and reaches both
    // components; "AnimEcho.Step" at 0.2 s falls in frame 3 and reaches echo alone. That makes one
    // call for the probe and two for echo.
    test::step(4, kSixteenth);
    EXPECT_EQ(framesOf("Step"), (std::vector<long long>{1}));
    EXPECT_EQ(echo.steps, 2);
}

TEST_F(AnimatorTest, OverrideSetsChangeWhichAttackClipAndSoWhichEventsPlay) {
    // An override set replaces clips of its base controller by name. A string picks another clip
    // the controller already has, while "anim/Rider" below defines a new clip in place.
    write("anim/Spear", R"({"controller": "anim/Unit", "clips": {"Attack": "SpearAttack"}})");
    write("anim/Sword", R"({"controller": "anim/Unit", "clips": {"Attack": "SwordAttack"}})");
    write("anim/Rider", R"({"controller": "anim/Unit", "clips": {"Attack": {"length": 0.25,
        "events": [{"time": 0.125, "operation": "AnimProbe.ThrowSpear"}]}}})");
    struct Case {
        const char* set;
        std::vector<std::string> expect;
    };
    std::vector<Case> cases = {
        {"", {"Attacked"}},
        {"anim/Spear", {"ThrowSpear", "Attacked"}},
        {"anim/Sword", {"enableSwordCollider", "disableSwordCollider", "Attacked"}},
        {"anim/Rider", {"ThrowSpear"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        reset();
        auto& anim = unit();
        anim.setOverride(px::AnimatorOverride(c.set));
        anim.setBool("isAttacking", true);
        // One second is enough to go from "Idle" to "Attack" and play the longest of these clips,
        // 0.5 s, to its end. None of them loops, so each event is expected once.
        test::step(16, kSixteenth);
        // isAttacking is still true, and the way back to "Idle" asks for false, so the state holds
        // after its clip has ended.
        EXPECT_EQ(anim.currentState(), "Attack");
        EXPECT_EQ(names(), c.expect);
    }
}

TEST_F(AnimatorTest, SwappingTheOverrideMidClipKeepsTheStateAndItsTime) {
    write("anim/Spear", R"({"controller": "anim/Unit", "clips": {"Attack": "SpearAttack"}})");
    write("anim/Sword", R"({"controller": "anim/Unit", "clips": {"Attack": "SwordAttack"}})");
    auto& anim = unit();
    anim.setOverride(px::AnimatorOverride("anim/Spear"));
    anim.setBool("isAttacking", true);  // keeps the state and must survive the swap
    anim.play("Attack");
    test::step(4, kSixteenth);  // to 0.25 s: the spear was thrown at 0.2
    // The sword clip takes over at 0.25 s. Its "enableSwordCollider" at 0.1 s already lies behind
    // and is not called late; the events at 0.3 and 0.5 s lie ahead and fire in the four steps
    // that follow, which end at 0.5 s.
    anim.setOverride(px::AnimatorOverride("anim/Sword"));
    EXPECT_EQ(anim.currentState(), "Attack");
    EXPECT_FLOAT_EQ(anim.clipTime(), 0.25f);
    EXPECT_TRUE(anim.getBool("isAttacking"));
    test::step(4, kSixteenth);
    EXPECT_EQ(names(), (std::vector<std::string>{"ThrowSpear", "disableSwordCollider", "Attacked"}));
}

TEST_F(AnimatorTest, ParametersSteerTransitionsAndTriggersAreConsumed) {
    auto& anim = unit();
    // With no play() before it, the first step leaves the unit in the controller's defaultState.
    test::step();
    EXPECT_EQ(anim.currentState(), "Idle");

    anim.setBool("isRunning", true);
    test::step();
    EXPECT_EQ(anim.currentState(), "Run");
    anim.setBool("isRunning", false);
    test::step();
    EXPECT_EQ(anim.currentState(), "Idle");

    // A trigger nobody tests waits; "Death" is left only by "isAlive", which is consumed.
    anim.setTrigger("isAlive");
    test::step(3);
    EXPECT_TRUE(anim.isTriggerSet("isAlive"));
    anim.play("Death");
    test::step();
    EXPECT_EQ(anim.currentState(), "Idle");
    EXPECT_FALSE(anim.isTriggerSet("isAlive"));
    anim.play("Death");
    test::step(5);
    EXPECT_EQ(anim.currentState(), "Death") << "the trigger was used up";

    // Bool parameters do not pull a dead unit back out of "Death".
    anim.setBool("isRunning", true);
    // isRunning would take the unit from "Idle" to "Run", but no transition out of "Death" asks
    // for it.
    test::step();
    EXPECT_EQ(anim.currentState(), "Death");

    // "Any" goes first; an exit time of 1 leaves once the clip has played through.
    anim.setTrigger("isHit");
    // "Any" includes "Death", so a hit moves even this unit.
    test::step();
    EXPECT_EQ(anim.currentState(), "Flinch");
    test::step(4, kSixteenth);  // 0.25 s: the clip reaches its end in this step
    // The end of the clip is reached in the last of these steps, but the exit is taken in the step
    // after it.
    EXPECT_EQ(anim.currentState(), "Flinch");
    // Still true from the check on "Death" above; left so, it could send the unit on from "Idle"
    // to "Run".
    anim.setBool("isRunning", false);
    test::step(1, kSixteenth);
    EXPECT_EQ(anim.currentState(), "Idle");

    // A trigger can be taken back before it fires.
    anim.setTrigger("isHit");
    anim.resetTrigger("isHit");
    // A trigger still set would take the "Any" transition in this step, so staying in "Idle" shows
    // that the reset worked.
    test::step();
    EXPECT_EQ(anim.currentState(), "Idle");
}

TEST_F(AnimatorTest, TimeThatStandsStillPlaysNothing) {
    auto& anim = unit();
    anim.play("Once");
    // With a time scale of 0 neither the event at time 0 nor the "Any" transition goes ahead,
    // though ten steps run.
    px::time().timeScale = 0;
    anim.setTrigger("isHit");
    test::step(10);
    EXPECT_TRUE(probe_->calls.empty());
    EXPECT_EQ(anim.currentState(), "Once");
    px::time().timeScale = 1;
    // The trigger set during the standstill was kept and acts in the first step in which time
    // moves.
    test::step();
    EXPECT_EQ(anim.currentState(), "Flinch");
}

TEST_F(AnimatorTest, PoseTracksFollowTheClipTime) {
    auto& anim = unit();
    // Without this the transition from "Run" to "Idle" would apply and the pose under test would
    // be lost.
    anim.setBool("isRunning", true);
    anim.play("Run");
    test::step(4, kSixteenth);  // 0.25 s into the run clip
    px::PoseSample body = anim.samplePose("Body");
    ASSERT_TRUE(body.hasRotation);
    ASSERT_TRUE(body.hasOffset);
    // The rotation keys go from 0 to 10 over 0.5 s, so halfway, at 0.25 s, x is 5. The offset
    // track has a single key, at this very time, and gives its value.
    EXPECT_NEAR(body.rotation.x, 5.0f, 1e-4);
    EXPECT_EQ(body.offset, (px::Vec3{0, 1, 0}));
    EXPECT_FALSE(anim.samplePose("Head").hasRotation);
    // The pose has one entry per track, not per child: both tracks belong to "Body".
    ASSERT_EQ(anim.pose().size(), 2u);
    EXPECT_EQ(anim.pose()[0].child, "Body");
    anim.play("Idle");
    // play() changes the pose at once, with no step between; "Idle" has no tracks.
    EXPECT_TRUE(anim.pose().empty());
}

TEST_F(AnimatorTest, MistakesInUseAreLoggedOnceEach) {
    write("anim/Lonely", R"({"clips": {"Wave": {"length": 0.5, "loop": true, "events": [{"time": 0.25, "operation": "Wave"}]}},
        "states": [{"name": "Wave", "clip": "Wave"}]})");
    auto& anim = unit("anim/Lonely");
    px::LogCapture log;
    // The clip loops, so the event can come round again within these steps and must still be
    // logged only once.
    test::step(60);
    EXPECT_EQ(log.count(px::LogLevel::Error, "\"Wave\", which no component of this object offers"), 1);
    // The spelling is deliberate: any name would do, since this controller declares no parameters.
    anim.setBool("isRuning", true);
    anim.setBool("isRuning", true);
    anim.play("Taunt");
    anim.play("Taunt");
    EXPECT_EQ(log.count(px::LogLevel::Error, "has no parameter \"isRuning\""), 1);
    EXPECT_EQ(log.count(px::LogLevel::Error, "has no state \"Taunt\""), 1);
    // A request for an unknown state leaves the current one in place.
    EXPECT_EQ(anim.currentState(), "Wave");
}

TEST_F(AnimatorTest, BrokenControllersNameTheFileAndThePosition) {
    struct Case {
        const char* text;
        const char* expect;
    };
    // The expected position is a path through the JSON, with list entries counted from 0:
    // /states/0/clip is the "clip" of the first state.
    std::vector<Case> cases = {
        {R"({"clips": {"A": {"length": 1}}, "states": [)", "parse error at line 1"},
        {R"({"clips": {"A": {"length": 1}}, "states": [{"name": "S", "clip": "B"}]})", "at /states/0/clip: no clip named \"B\""},
        {R"({"clips": {"A": {"length": 1, "events": [{"time": 2, "operation": "X"}]}}, "states": [{"name": "S", "clip": "A"}]})",
         "at /clips/A/events/0/time: an event's time lies within the clip"},
        {R"({"clips": {"A": {"length": 0}}, "states": [{"name": "S", "clip": "A"}]})", "at /clips/A/length"},
        {R"({"parameters": {"go": "bool"}, "clips": {"A": {"length": 1}}, "states": [{"name": "S", "clip": "A"}],
             "transitions": [{"from": "S", "to": "S", "conditions": [{"parameter": "went", "is": true}]}]})",
         "at /transitions/0/conditions/0/parameter: no parameter named \"went\""},
        {R"({"parameters": {"go": "trigger"}, "clips": {"A": {"length": 1}}, "states": [{"name": "S", "clip": "A"}],
             "transitions": [{"from": "S", "to": "S", "conditions": [{"parameter": "go", "is": true}]}]})",
         "at /transitions/0/conditions/0/is: a trigger condition has no \"is\""},
        {R"({"clips": {"A": {"length": 1, "pose": [{"child": "Arm", "property": "spin", "keys": [{"t": 0, "value": [0, 0, 0]}]}]}},
             "states": [{"name": "S", "clip": "A"}]})",
         "at /clips/A/pose/0/property: expected \"rotation\" or \"offset\""},
        {R"({"clips": {"A": {"length": 1}}, "states": [{"name": "S", "clip": "A"}], "defaultState": "T"})",
         "at /defaultState: no state named \"T\""},
        {R"({"clips": {"A": {"length": 1, "lenght": 2}}, "states": [{"name": "S", "clip": "A"}]})",
         "at /clips/A/lenght: unknown key"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A file of its own for each case, so the name looked for in the message belongs to this
        // case alone.
        std::string path = "anim/Broken" + std::to_string(n++);
        write(path, c.text);
        try {
            // Naming a controller does not throw, as unit() shows with a broken one; data() is the
            // call that brings the error out.
            px::AnimatorController(path).data();
            // Reached only when nothing was thrown, which means the broken text was taken as good.
            ADD_FAILURE() << "accepted";
        } catch (const px::ContentError& e) {
            std::string what = e.what();
            EXPECT_NE(what.find(path + ".json"), std::string::npos) << what;
            EXPECT_NE(what.find(c.expect), std::string::npos) << what;
        }
    }
}

TEST_F(AnimatorTest, ABrokenControllerInASceneStopsTheLoadWithItsPosition) {
    write("anim/Bad", R"({"clips": {}, "states": []})");
    // "Atack" is misspelt on purpose: an override must name a clip its base controller has.
    write("anim/BadSet", R"({"controller": "anim/Unit", "clips": {"Atack": "SpearAttack"}})");
    struct Case {
        const char* component;
        std::vector<std::string> expect;
    };
    std::vector<Case> cases = {
        {R"({"Animator": {"controller": "anim/Bad"}})",
         {"at /objects/0/components/Animator/controller: cannot load the animator controller", "Bad.json at /clips"}},
        {R"({"Animator": {"controller": "anim/Missing"}})", {"Missing.json: file not found"}},
        {R"({"Animator": {"controller": "../outside"}})", {"may not leave the assets folder"}},
        {R"({"Animator": {"controller": "anim/Unit", "overrideController": "anim/BadSet"}})",
         {"/components/Animator/overrideController: cannot load the override set",
          "BadSet.json at /clips/Atack: controller \"anim/Unit\" has no clip named \"Atack\""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.component);
        std::string file = assets_ + "/scene.json";
        // Wraps the component in a scene of one object, which is why the expected positions begin
        // with /objects/0.
        test::writeFile(file, std::string(R"({"objects": [{"name": "Unit", "components": )") + c.component + "}]}");
        std::string error;
        // A failed load returns false and describes the reason in error; it does not throw as
        // data() does.
        EXPECT_FALSE(px::scene().load(file, &error));
        // The pieces are looked for one by one because a message can hold two positions, the one
        // in the scene and the one in the controller or override file.
        for (const auto& fragment : c.expect) EXPECT_NE(error.find(fragment), std::string::npos) << error;
    }
}

TEST_F(AnimatorTest, AnAnimatorWithABrokenControllerReportsOnceAndStaysStill) {
    write("anim/Bad", R"({"clips": {"A": {"length": 1}}, "states": [{"name": "S", "clip": "Nope"}]})");
    px::LogCapture log;
    auto& anim = unit("anim/Bad");
    // Setting a parameter, playing a state and ten steps each give the animator an occasion to
    // report the same broken file.
    anim.setBool("isRunning", true);
    anim.play("S");
    test::step(10);
    // The count without a text covers all errors, so together with the next line it shows that the
    // single error is the one about the controller.
    EXPECT_EQ(log.count(px::LogLevel::Error), 1);
    EXPECT_EQ(log.count(px::LogLevel::Error, "Bad.json at /states/0/clip"), 1);
    EXPECT_EQ(anim.currentState(), "");
    // Naming a good controller brings it to life.
    anim.controller = px::AnimatorController("anim/Unit");
    // The earlier failure does not stick to the animator: one step after the new controller is
    // assigned, a state is current.
    test::step();
    EXPECT_EQ(anim.currentState(), "Idle");
}

TEST_F(AnimatorTest, ASceneWiresControllerAndOverrideByResourcePath) {
    write("anim/Spear", R"({"controller": "anim/Unit", "clips": {"Attack": "SpearAttack"}})");
    test::loadSceneText(R"({"objects": [{"name": "Unit", "components": {
        "AnimProbe": {}, "Animator": {"controller": "anim/Unit", "overrideController": "anim/Spear", "speed": 2}}}]})",
                        std::string("anim-scene-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    auto anim = px::scene().find("Unit")->getComponent<px::Animator>();
    // unit() is not used here, so probe_ has to be set by hand before names() can read it.
    probe_ = px::scene().find("Unit")->getComponent<AnimProbe>().get();
    anim->setBool("isAttacking", true);
    // Each step advances the clip by 0.125 s, so four steps cover "SpearAttack" and the others
    // leave room for the change from "Idle".
    test::step(8, kSixteenth);  // speed 2: the half-second clip plays through in a quarter second
    EXPECT_EQ(names(), (std::vector<std::string>{"ThrowSpear", "Attacked"}));
}

}  // namespace
