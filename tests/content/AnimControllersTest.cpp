// The shipped animator controllers and override sets: every file loads, each unit's controller has the
// parameters and states the game sets and plays, and its clips call the game's operations in the
// order the units expect.
#include "platform/anim/Animator.h"
#include "platform/content/Resources.h"
#include "platform/core/Scene.h"
#include "platform/content/Registry.h"
#include "support/Engine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

// Stands in for the unit components: records every operation the clips call.
class ClipCallRecorder : public px::Behaviour {
public:
    // Kept in call order and only appended to, which lets attackTimer remember how far it has read
    // by a plain index.
    std::vector<std::string> calls;
    void ThrowSpear() { calls.push_back("ThrowSpear"); }
    void enableSwordCollider() { calls.push_back("enableSwordCollider"); }
    void disableSwordCollider() { calls.push_back("disableSwordCollider"); }
    void Attacked() { calls.push_back("Attacked"); }
    void OnSwordCollider() { calls.push_back("OnSwordCollider"); }
    void OffSwordCollider() { calls.push_back("OffSwordCollider"); }
    void PlayTauntFX() { calls.push_back("PlayTauntFX"); }
    void EndTaunt() { calls.push_back("EndTaunt"); }
    // Clips name their operations by string, so it is these strings that have to match the clip
    // data.
    static void describe(px::Fields<ClipCallRecorder>& f) {
        f.op("ThrowSpear", &ClipCallRecorder::ThrowSpear)
            .op("enableSwordCollider", &ClipCallRecorder::enableSwordCollider)
            .op("disableSwordCollider", &ClipCallRecorder::disableSwordCollider)
            .op("Attacked", &ClipCallRecorder::Attacked)
            .op("OnSwordCollider", &ClipCallRecorder::OnSwordCollider)
            .op("OffSwordCollider", &ClipCallRecorder::OffSwordCollider)
            .op("PlayTauntFX", &ClipCallRecorder::PlayTauntFX)
            .op("EndTaunt", &ClipCallRecorder::EndTaunt);
    }
};

std::string animFolder() { return px::resources().root() + "/anim"; }

TEST(AnimContent, EveryControllerAndOverrideSetLoads) {
    test::resetEngine();
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(animFolder())) {
        if (entry.path().extension() != ".json") continue;
        ++files;
        // Resources are named without folder root or extension: Soldier.json becomes
        // "anim/Soldier".
        std::string path = "anim/" + entry.path().stem().string();
        SCOPED_TRACE(path);
        auto doc = px::Resources::readJson(entry.path().string());
        // Catching inside the loop reports a broken file under its own trace and still goes on to
        // the remaining ones.
        try {
            // A "controller" key marks an override set; a file without it is loaded as a
            // controller. The data is dropped, as only a ContentError thrown while loading matters
            // here.
            if (doc.contains("controller")) px::AnimatorOverride(path).data();
            else px::AnimatorController(path).data();
        } catch (const px::ContentError& e) {
            ADD_FAILURE() << e.what();
        }
    }
    // Without a lower bound, a folder with no JSON files would pass, because the loop would have
    // nothing to check.
    EXPECT_GE(files, 6);
}

TEST(AnimContent, UnitControllersHaveTheParametersAndStatesTheGameUses) {
    test::resetEngine();
    struct Case {
        const char* controller;
        std::vector<const char*> states;
    };
    std::vector<Case> cases = {
        {"anim/Soldier", {"Idle", "Run", "Attack", "Death"}},
        {"anim/Hero", {"Idle", "Run", "Attack", "Death"}},
        {"anim/Boss", {"Idle", "Run", "Attack", "Death", "Taunt"}},
        {"anim/Horse", {"Idle", "Run", "Death"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.controller);
        auto data = px::AnimatorController(c.controller).data();
        // A negative index means the controller has no such parameter. Bool is the one type told
        // apart; any other reads as "trigger".
        auto type = [&](const char* name) {
            int i = data->parameterIndex(name);
            return i < 0 ? std::string("missing") : data->parameters[i].type == px::ParameterType::Bool ? "bool" : "trigger";
        };
        EXPECT_EQ(type("isRunning"), "bool");
        EXPECT_EQ(type("isAttacking"), "bool");
        EXPECT_EQ(type("isAlive"), "trigger");
        for (const char* s : c.states) EXPECT_GE(data->stateIndex(s), 0) << s;
        // The default state is an index into the states, and the units are expected to begin in
        // Idle.
        EXPECT_EQ(data->states[data->defaultState].name, "Idle");
    }
}

// Plays a controller on a recorder for a while; `drive` runs before every frame with the frame number.
std::vector<std::string> play(const std::string& controller, const std::string& set, int frames,
                              const std::function<void(px::Animator&, ClipCallRecorder&, int)>& drive) {
    test::resetEngine();
    // The engine is reset first and the recorder registered before it is added to the object, so
    // each call starts with an empty list and a scene of its own.
    px::registry().add<ClipCallRecorder>("ClipCallRecorder");
    auto& o = px::scene().createObject("Unit");
    auto& recorder = o.addComponent<ClipCallRecorder>();
    auto& anim = o.addComponent<px::Animator>();
    anim.controller = px::AnimatorController(controller);
    if (!set.empty()) anim.setOverride(px::AnimatorOverride(set));
    for (int f = 0; f < frames; ++f) {
        // The drive runs before the step, so in frame f it sees the calls made up to frame f - 1.
        drive(anim, recorder, f);
        test::step();
    }
    // Returned by value, so the list outlives the scene object that holds the recorder.
    return recorder.calls;
}

// The attack timer of every unit: "isAttacking" goes up every two seconds and comes down in the frame
// after the clip reports Attacked.
std::function<void(px::Animator&, ClipCallRecorder&, int)> attackTimer() {
    // The state sits behind shared pointers because the returned function may be copied and its
    // captures are const; copies then go on with the same timer. Each call of attackTimer makes a
    // new pair, so no case inherits another's state.
    auto attacking = std::make_shared<bool>(false);
    auto seen = std::make_shared<size_t>(0);
    return [attacking, seen](px::Animator& anim, ClipCallRecorder& rec, int frame) {
        bool ended = false;
        // Only calls added since the last frame are looked at; otherwise the first Attacked would
        // end every later attack at once.
        for (; *seen < rec.calls.size(); ++*seen) ended |= rec.calls[*seen] == "Attacked";
        // At 60 frames a second, 120 frames are the two seconds. The start is tested first, so a
        // report arriving in the same frame does not cancel the new attack.
        if (frame % 120 == 0) *attacking = true;
        else if (ended) *attacking = false;
        anim.setBool("isAttacking", *attacking);
    };
}

TEST(AnimContent, AttackClipsCallTheUnitsOperationsOncePerAttack) {
    using V = std::vector<std::string>;
    struct Case {
        const char* controller;
        const char* set;
        V expect;
    };
    // The flag goes up at frames 0 and 120 of 240, so each list is one attack's calls written
    // twice. A call that is doubled, lost or out of order fails the comparison.
    std::vector<Case> cases = {
        {"anim/Soldier", "anim/SpearAttack", {"ThrowSpear", "Attacked", "ThrowSpear", "Attacked"}},
        {"anim/Soldier", "anim/SwordAttack",
         {"enableSwordCollider", "disableSwordCollider", "Attacked", "enableSwordCollider", "disableSwordCollider", "Attacked"}},
        {"anim/Boss", "",
         {"enableSwordCollider", "disableSwordCollider", "Attacked", "enableSwordCollider", "disableSwordCollider", "Attacked"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.controller) + " " + c.set);
        // Two attack periods of 2 s at 60 frames a second.
        EXPECT_EQ(play(c.controller, c.set, 240, attackTimer()), c.expect);
    }
}

TEST(AnimContent, TheHerosSwordIsSwitchedOnAndOffWhileHeAttacks) {
    // The flag is up for frames 0 to 99, about 1.67 s, and the last 20 frames show that no late
    // call follows. The hero's clips report no Attacked, so the frame number drives him instead of
    // attackTimer.
    auto calls = play("anim/Hero", "", 120, [](px::Animator& a, ClipCallRecorder&, int f) { a.setBool("isAttacking", f < 100); });
    // 100 frames are two whole swings of 0.8 s; the third has not reached its blow when he stops.
    EXPECT_EQ(calls, (std::vector<std::string>{"OnSwordCollider", "OffSwordCollider", "OnSwordCollider", "OffSwordCollider"}));
}

TEST(AnimContent, TheBossTauntsOnceAndReturnsToIdle) {
    std::string state;
    auto calls = play("anim/Boss", "", 300, [&](px::Animator& a, ClipCallRecorder&, int f) {
        if (f == 10) a.play("Taunt");
        // Read in each frame before its step, so the value left at the end shows the state just
        // before the last one.
        state = a.currentState();
    });
    EXPECT_EQ(calls, (std::vector<std::string>{"PlayTauntFX", "EndTaunt"}));
    EXPECT_EQ(state, "Idle");
}

TEST(AnimContent, ChariotRidersReportToTheChariotRelay) {
    test::resetEngine();
    auto set = px::AnimatorOverride("anim/ChariotSpearAttack").data();
    auto soldier = px::AnimatorController("anim/Soldier").data();
    // The set is asked what it plays in place of the soldier's own Attack clip; getting the same
    // clip back would mean it replaces nothing, which the next check rules out.
    const px::AnimationClip* clip = set->resolve(soldier->clip("Attack"));
    ASSERT_NE(clip, soldier->clip("Attack"));
    std::vector<std::string> ops;
    for (const auto& e : clip->events) ops.push_back(e.operation);
    // These names carry a component prefix that the recorder does not register, so the clip's
    // event list is read directly instead of being played.
    EXPECT_EQ(ops, (std::vector<std::string>{"ChariotAnimScript.ThrowSpear", "ChariotAnimScript.Attacked"}));
}

}  // namespace
