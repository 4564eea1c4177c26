// The component lifecycle and the frame order: awake, onEnable, start, fixed steps, update, routines,
// lateUpdate, deferred destruction.
#include "platform/content/Registry.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "support/Engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One log shared by all recorders, so its order is the order of calls across objects. Tests clear
// it to look at a single phase.
std::vector<std::string> calls;
std::string nextLabel;  // label of a Recorder added in code, whose awake runs inside addComponent

class Recorder : public px::Behaviour {
public:
    // Read when the component is constructed, so `nextLabel` must be set before `addComponent`.
    // For a component from a scene file, the label in the content is in place before `awake`, as
    // the first test shows.
    std::string label = nextLabel;
    void awake() override { calls.push_back(label + ".awake"); }
    void onEnable() override { calls.push_back(label + ".onEnable"); }
    void start() override { calls.push_back(label + ".start"); }
    void fixedUpdate() override { calls.push_back(label + ".fixed"); }
    void update() override { calls.push_back(label + ".update"); }
    void lateUpdate() override { calls.push_back(label + ".late"); }
    void onDisable() override { calls.push_back(label + ".onDisable"); }
    void onDestroy() override { calls.push_back(label + ".onDestroy"); }
    static void describe(px::Fields<Recorder>& f) { f.field("label", &Recorder::label); }
};

class LifecycleTest : public ::testing::Test {
protected:
    // The log is cleared last, so that nothing an earlier test or the reset itself recorded is
    // counted.
    void SetUp() override {
        test::resetEngine();
        px::registry().add<Recorder>("Recorder");
        calls.clear();
    }
};

TEST_F(LifecycleTest, SceneLoadAwakesEveryActiveObjectBeforeAnyStart) {
    test::loadSceneText(R"({"objects": [
        {"name": "A", "components": {"Recorder": {"label": "A"}}, "children": [
            {"name": "A1", "components": {"Recorder": {"label": "A1"}}}]},
        {"name": "Off", "active": false, "components": {"Recorder": {"label": "Off"}}},
        {"name": "B", "components": {"Recorder": {"label": "B"}}}]})");
    // Each object gets `awake` and `onEnable` together, parents before children and in file order.
    // The inactive object gets neither.
    EXPECT_EQ(calls, (std::vector<std::string>{"A.awake", "A.onEnable", "A1.awake", "A1.onEnable", "B.awake", "B.onEnable"}));
    calls.clear();
    // A frame of 0.02 s is exactly one fixed step, so each recorder logs "fixed" once.
    test::step(1, 0.02f);
    EXPECT_EQ(calls, (std::vector<std::string>{"A.start", "A1.start", "B.start", "A.fixed", "A1.fixed", "B.fixed",
                                               "A.update", "A1.update", "B.update", "A.late", "A1.late", "B.late"}));
}

TEST_F(LifecycleTest, FixedStepsFollowScaledTime) {
    auto& o = px::scene().createObject("O");
    // The label arrives after `awake` has run, so the first entries lack it. That does no harm
    // here, as only "O.fixed" is counted.
    o.addComponent<Recorder>().label = "O";
    int fixed = 0;
    auto countFixed = [&] {
        int n = 0;
        for (auto& c : calls) n += c == "O.fixed";
        return n;
    };
    test::step(60);  // one second at 60 fps is 50 steps of 0.02 s
    fixed = countFixed();
    EXPECT_EQ(fixed, 50);
    calls.clear();
    px::time().timeScale = 0;
    test::step(10);
    EXPECT_EQ(countFixed(), 0);
    px::time().timeScale = 1;
    calls.clear();
    test::step(1, 1.0f);  // a long frame counts as 0.1 s
    // 0.1 s in steps of 0.02 s makes 5, where the full second would have made 50.
    EXPECT_EQ(countFixed(), 5);
}

TEST_F(LifecycleTest, ActivationAndEnablingDriveTheCallbacks) {
    auto& parent = px::scene().createObject("P");
    auto& child = px::scene().createObject("C", &parent);
    auto& r = child.addComponent<Recorder>();
    r.label = "C";
    test::step();
    calls.clear();
    parent.setActive(false);
    EXPECT_FALSE(child.activeInHierarchy());
    test::step();
    // The step after switching off adds nothing, so a child under an inactive parent gets no
    // updates.
    EXPECT_EQ(calls, (std::vector<std::string>{"C.onDisable"}));
    calls.clear();
    parent.setActive(true);
    r.setEnabled(false);
    test::step();
    // Switching on again repeats neither `awake` nor `start`, and the step adds no update because
    // the component is disabled by then.
    EXPECT_EQ(calls, (std::vector<std::string>{"C.onEnable", "C.onDisable"}));
    EXPECT_EQ(px::scene().find("C"), &child);
    parent.setActive(false);
    EXPECT_EQ(px::scene().find("C"), nullptr) << "lookups see active objects only";
}

TEST_F(LifecycleTest, AnObjectCreatedInactiveAwakesWhenFirstSwitchedOn) {
    test::loadSceneText(R"({"objects": [{"name": "Late", "active": false, "components": {"Recorder": {"label": "L"}}}]})");
    test::step(3);
    EXPECT_TRUE(calls.empty());
    px::scene().findPath("Late")->setActive(true);
    // Both calls happen inside `setActive`, before any frame runs; only `start` waits for the next
    // step.
    EXPECT_EQ(calls, (std::vector<std::string>{"L.awake", "L.onEnable"}));
    test::step();
    EXPECT_EQ(calls.at(2), "L.start");
}

TEST_F(LifecycleTest, DestructionWaitsForTheEndOfTheFrameAndThenRefsGoFalse) {
    auto& a = px::scene().createObject("A");
    auto& child = px::scene().createObject("Child", &a);
    child.addComponent<Recorder>().label = "Child";
    px::Ref<px::GameObject> ra(a), rc(child);
    auto rr = child.getComponent<Recorder>();
    test::step();
    calls.clear();
    px::destroy(a);
    EXPECT_TRUE(ra) << "still there until the frame ends";
    test::step();
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rc) << "children go with their parent";
    EXPECT_FALSE(rr) << "component refs expire too";
    EXPECT_EQ(calls.back(), "Child.onDestroy");
    // Using an expired reference throws instead of reading freed memory.
    EXPECT_THROW((void)rr->label, px::MissingReference);

    auto& b = px::scene().createObject("B");
    px::Ref<px::GameObject> rb(b);
    px::destroy(b, 0.5f);
    // At 60 fps, 0.5 s is 30 frames. The checks fall after 29 and 31, one frame to each side, so
    // rounding in the summed time cannot decide the result.
    test::step(29);
    EXPECT_TRUE(rb);
    test::step(2);
    EXPECT_FALSE(rb);
}

TEST_F(LifecycleTest, StaleHandlesNeverReachANewObjectInTheSameSlot) {
    px::Ref<px::GameObject> old(px::scene().createObject("Old"));
    px::destroy(*old);
    // Old has to be really gone before Fresh is made, or its slot could not be taken again.
    test::step();
    auto& fresh = px::scene().createObject("Fresh");
    EXPECT_FALSE(old);
    EXPECT_NE(old, px::Ref<px::GameObject>(fresh));
}

TEST_F(LifecycleTest, ObjectsMadeDuringAFrameStartBeforeTheirFirstUpdate) {
    class Spawner : public px::Behaviour {
    public:
        void update() override {
            if (done) return;
            done = true;
            auto& o = px::scene().createObject("Spawned");
            // Set just around `addComponent`, since `awake` logs the label before that call
            // returns. Clearing it keeps later recorders from inheriting "S".
            nextLabel = "S";
            o.addComponent<Recorder>();
            nextLabel.clear();
        }
        bool done = false;
    };
    px::scene().createObject("Spawner").addComponent<Spawner>();
    test::step();
    EXPECT_EQ(calls, (std::vector<std::string>{"S.awake", "S.onEnable"}));
    // The frame is kept short so that no fixed step comes between `start` and `update`: 1/60 s
    // from the frame before plus 0.001 s is about 0.018 s, less than the 0.02 s a step takes.
    test::step(1, 0.001f);
    EXPECT_EQ(calls.at(2), "S.start");
    EXPECT_EQ(calls.at(3), "S.update");
}

TEST_F(LifecycleTest, ApplicationQuitReachesActiveComponents) {
    class Quitter : public px::Behaviour {
    public:
        void onApplicationQuit() override { calls.push_back("quit"); }
    };
    px::scene().createObject("Q").addComponent<Quitter>();
    // Switched off after the component is added, so "quit" must be logged once, by Q alone.
    px::scene().createObject("Off").addComponent<Quitter>().gameObject().setActive(false);
    px::scene().quit();
    EXPECT_EQ(calls, (std::vector<std::string>{"quit"}));
}

TEST(Random, RangesIncludeBothEndsAndRepeatForASeed) {
    px::Random r(7);
    // Bounds alone would also pass if 4 were never drawn. These flags prove that both ends of the
    // whole-number range do come up.
    bool sawMin = false, sawMax = false;
    for (int i = 0; i < 2000; ++i) {
        int v = r.range(1, 4);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 4);
        sawMin |= v == 1;
        sawMax |= v == 4;
        float f = r.range(-2.0f, 2.0f);
        ASSERT_GE(f, -2.0f);
        ASSERT_LE(f, 2.0f);
        ASSERT_LE(r.insideUnitSphere().length(), 1.0f);
    }
    EXPECT_TRUE(sawMin && sawMax);
    px::Random a(42), b(42);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(a.range(10, 20), b.range(10, 20));
    // Equal ends are a valid range holding one value.
    EXPECT_EQ(px::Random(3).range(5, 5), 5);
}

}  // namespace
