// Trigger events: enter once, stay every physics step, exit on leaving, on switching a collider or its
// object off and on destruction; which pairs report at all; the order of delivery; changes made by the
// callbacks themselves.
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "support/Engine.h"
#include "support/Cases.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Steps small scenes one physics step at a time and compares the trigger callbacks, written as
// lines of text, with the exact sequence expected. Objects carry a TriggerLog that appends to one
// shared list, so a comparison covers both which events came and the order between objects. The
// fixture empties the list before each test, and stepAndTake empties it after each step. Creation
// order matters throughout: the collider made first is named first in a pair and hears first.
constexpr float kStep = 0.02f;  // one frame of this length runs exactly one physics step

std::vector<std::string> heard;

// Writes "<own object> <event> <other object>" for each trigger callback.
class TriggerLog : public px::Behaviour {
public:
    // Runs after the line has been recorded, so whatever the hook changes cannot remove the event
    // that called it.
    std::function<void(px::Collider&)> onEnter;
    void onTriggerEnter(px::Collider& c) override {
        heard.push_back(gameObject().name + " enter " + c.gameObject().name);
        if (onEnter) onEnter(c);
    }
    void onTriggerStay(px::Collider& c) override { heard.push_back(gameObject().name + " stay " + c.gameObject().name); }
    void onTriggerExit(px::Collider& c) override { heard.push_back(gameObject().name + " exit " + c.gameObject().name); }
};

class PhysicsTriggers : public ::testing::Test {
protected:
    void SetUp() override {
        test::resetEngine();
        heard.clear();
    }
    void TearDown() override { test::resetEngine(); }

    // A static trigger box of 2 × 2 × 2 at x = 0.
    px::GameObject& zone(const std::string& name = "Zone", px::Vec3 at = {}) {
        auto& o = px::scene().createObject(name);
        o.transform().setPosition(at);
        auto& box = o.addComponent<px::BoxCollider>();
        box.setTrigger(true);
        box.setSize({2, 2, 2});
        o.addComponent<TriggerLog>();
        return o;
    }
    // A kinematic capsule of radius 0.5 standing at x, moved by the tests.
    px::GameObject& walker(float x, const std::string& name = "Walker") {
        auto& o = px::scene().createObject(name);
        o.transform().setPosition({x, 0, 0});
        // Kinematic, so that gravity does not move it and it stays where a test puts it, while the
        // Rigidbody still lets it report against a static zone.
        o.addComponent<px::Rigidbody>().isKinematic = true;
        o.addComponent<px::CapsuleCollider>();
        o.addComponent<TriggerLog>();
        return o;
    }
    // Returns what was heard since the list was last emptied. Events recorded earlier, outside
    // this step, would show up here too, which is how a stray callback is noticed.
    std::vector<std::string> stepAndTake() {
        test::step(1, kStep);
        auto out = heard;
        heard.clear();
        return out;
    }
    using Lines = std::vector<std::string>;
};

// The zone's side is at x = -1 and the capsule's edge is 0.5 ahead of its centre. At -1.2 the edge
// is at -0.7, inside; at -1.6 it is at -1.1, outside again.
TEST_F(PhysicsTriggers, AZoneReportsEnterOnceStayEachStepAndExitOnLeaving) {
    auto& z = zone();
    auto& w = walker(-3);
    EXPECT_EQ(stepAndTake(), Lines{});

    w.transform().setPosition({-1.2f, 0, 0});  // the capsule's edge reaches into the box
    EXPECT_EQ(stepAndTake(), (Lines{"Zone enter Walker", "Walker enter Zone"})) << "the zone was made first, so it hears first";
    for (int i = 0; i < 3; ++i) EXPECT_EQ(stepAndTake(), (Lines{"Zone stay Walker", "Walker stay Zone"})) << "step " << i;

    // Several steps in one frame: one stay for each.
    test::step(1, 3 * kStep);
    // The order starts over in each step: both sides hear the first stay before either hears the
    // second.
    EXPECT_EQ(heard, (Lines{"Zone stay Walker", "Walker stay Zone", "Zone stay Walker", "Walker stay Zone", "Zone stay Walker",
                            "Walker stay Zone"}));
    heard.clear();

    w.transform().setPosition({-1.6f, 0, 0});
    EXPECT_EQ(stepAndTake(), (Lines{"Zone exit Walker", "Walker exit Zone"}));
    EXPECT_EQ(stepAndTake(), Lines{});
    // Checks the engine's own bookkeeping as well: a pair that has ended must not remain in its
    // list.
    EXPECT_EQ(px::physics().triggerPairCount(), 0u);
    (void)z;
}

TEST_F(PhysicsTriggers, SwitchingOffEndsThePairAtTheNextStep) {
    zone();
    auto& w = walker(0);
    EXPECT_EQ(stepAndTake(), (Lines{"Zone enter Walker", "Walker enter Zone"}));

    // The collider alone: its own object still hears the exit.
    auto collider = w.getComponent<px::CapsuleCollider>();
    // Only the collider goes off; the TriggerLog beside it stays enabled and can therefore still
    // hear the exit.
    collider->setEnabled(false);
    EXPECT_EQ(heard, Lines{}) << "nothing is handed out outside the physics step";
    EXPECT_EQ(stepAndTake(), (Lines{"Zone exit Walker", "Walker exit Zone"}));
    EXPECT_EQ(stepAndTake(), Lines{});
    collider->setEnabled(true);
    EXPECT_EQ(stepAndTake(), (Lines{"Zone enter Walker", "Walker enter Zone"}));

    // The whole object: only the zone hears.
    w.setActive(false);
    // An inactive object's behaviours get no callbacks, so the walker's own exit is missing
    // although the pair ends for both.
    EXPECT_EQ(stepAndTake(), (Lines{"Zone exit Walker"}));
    w.setActive(true);
    EXPECT_EQ(stepAndTake(), (Lines{"Zone enter Walker", "Walker enter Zone"}));

    // Off and on again between two steps: the pair ends and starts again.
    collider->setEnabled(false);
    collider->setEnabled(true);
    // Looking only at the state at each step would find the pair unchanged and report a stay. The
    // switch has to be remembered, so that the old contact ends and a new one begins within the
    // same step.
    EXPECT_EQ(stepAndTake(), (Lines{"Zone exit Walker", "Walker exit Zone", "Zone enter Walker", "Walker enter Zone"}));
}

TEST_F(PhysicsTriggers, DestroyingAColliderHandsOutItsExitWhileItStillExists) {
    zone();
    auto& w = walker(0);
    EXPECT_EQ(stepAndTake(), (Lines{"Zone enter Walker", "Walker enter Zone"}));
    // The destruction is put off to the end of the frame, so the walker takes part in one more
    // step. It does not hear its own exit; only the zone does.
    px::destroy(w);
    test::step(1, kStep);  // the step's stay comes first; the object goes at the end of the frame
    EXPECT_EQ(heard, (Lines{"Zone stay Walker", "Walker stay Zone", "Zone exit Walker"}));
    heard.clear();
    EXPECT_EQ(stepAndTake(), Lines{});

    // Switched off first and destroyed before the next step: the exit still comes, once.
    auto& w2 = walker(0, "Second");
    EXPECT_EQ(stepAndTake(), (Lines{"Zone enter Second", "Second enter Zone"}));
    // Leaves an exit waiting for the next step. The destruction in the short frame has to hand it
    // out, because by that step the collider it names would be gone.
    w2.getComponent<px::CapsuleCollider>()->setEnabled(false);
    px::scene().destroy(w2);
    px::engine().frame(0.001f);  // too short for a physics step; the destruction runs
    EXPECT_EQ(heard, (Lines{"Zone exit Second"}));
    heard.clear();
    // The exit was already delivered with the destruction and must not come a second time.
    EXPECT_EQ(stepAndTake(), Lines{});
}

struct PairCase {
    const char* name;
    bool zoneIsTrigger;
    const char* moverBody;  // "none", "kinematic" or "dynamic"
    bool moverIsTrigger;
    bool reports;
    friend void PrintTo(const PairCase& c, std::ostream* os) { *os << c.name; }
};

// Takes over the fixture as well as the parameter, so the engine and the list of events start
// fresh for each case.
class PairsThatReport : public PhysicsTriggers, public ::testing::WithParamInterface<PairCase> {};

// A pair reports when at least one side is a trigger and at least one has a Rigidbody; these may
// be the same side, and a kinematic body counts. The mover at y = 0.5 overlaps the unit box at the
// origin, so a silent case is due to this rule and not to distance.
TEST_P(PairsThatReport, OnlyPairsWithATriggerAndARigidBody) {
    const PairCase& c = GetParam();
    auto& z = px::scene().createObject("Zone");
    z.addComponent<px::BoxCollider>().setTrigger(c.zoneIsTrigger);
    z.addComponent<TriggerLog>();
    auto& m = px::scene().createObject("Mover");
    m.transform().setPosition({0, 0.5f, 0});
    if (std::string(c.moverBody) != "none") {
        auto& rb = m.addComponent<px::Rigidbody>();
        rb.isKinematic = std::string(c.moverBody) == "kinematic";
        // Keeps the dynamic mover from falling, so that the kind of body is what differs between
        // the cases.
        rb.useGravity = false;
    }
    m.addComponent<px::SphereCollider>().setTrigger(c.moverIsTrigger);
    m.addComponent<TriggerLog>();
    test::step(1, kStep);
    // Asks only whether anything was heard; order and wording are covered by other tests.
    EXPECT_EQ(heard.empty(), !c.reports) << c.name << ": " << testing::PrintToString(heard);
}

INSTANTIATE_TEST_SUITE_P(Physics, PairsThatReport,
                         ::testing::Values(PairCase{"trigger and static collider", true, "none", false, false},
                                           PairCase{"two static triggers", true, "none", true, false},
                                           PairCase{"trigger and kinematic body", true, "kinematic", false, true},
                                           PairCase{"trigger and dynamic body", true, "dynamic", false, true},
                                           PairCase{"static collider and kinematic trigger", false, "kinematic", true, true},
                                           PairCase{"trigger and kinematic trigger", true, "kinematic", true, true},
                                           PairCase{"two solids, one dynamic", false, "dynamic", false, false}),
                         test::CaseName());

// The three colliders overlap at the origin, two are triggers and a Rigidbody is present, so they
// would report if they belonged to different bodies. Sword has no Rigidbody of its own and counts
// as part of its parent's body.
TEST_F(PhysicsTriggers, CollidersOfOneBodyNeverPairWithEachOther) {
    auto& o = px::scene().createObject("Body");
    o.addComponent<px::Rigidbody>().isKinematic = true;
    o.addComponent<px::BoxCollider>();
    o.addComponent<px::SphereCollider>().setTrigger(true);
    auto& child = px::scene().createObject("Sword", &o);
    child.addComponent<px::CapsuleCollider>().setTrigger(true);
    o.addComponent<TriggerLog>();
    child.addComponent<TriggerLog>();
    test::step(3, kStep);
    EXPECT_EQ(heard, Lines{});
}

TEST_F(PhysicsTriggers, TheOtherColliderIsTheOneThatTouches) {
    // A body of two boxes; only the far one reaches into the zone.
    zone("Zone", {3, 0, 0});
    auto& body = px::scene().createObject("Body");
    body.addComponent<px::Rigidbody>().isKinematic = true;
    body.addComponent<px::BoxCollider>();
    auto& tip = px::scene().createObject("Tip", &body);
    // The zone reaches from x = 2 to 4. The tip's box ends at 1.7 + 0.5 = 2.2 and is inside, while
    // the body's own box ends at 0.5.
    tip.transform().setLocalPosition({1.7f, 0, 0});
    tip.addComponent<px::BoxCollider>();
    px::Collider* seen = nullptr;
    px::scene().findPath("Zone")->getComponent<TriggerLog>()->onEnter = [&](px::Collider& c) { seen = &c; };
    test::step(1, kStep);
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen, tip.getComponent<px::BoxCollider>().get());
    // The tip has no Rigidbody, so the one found must be its parent's.
    EXPECT_EQ(seen->attachedRigidbody().get(), body.getComponent<px::Rigidbody>().get());
}

TEST_F(PhysicsTriggers, EventsComeInPairOrderWithExitsFirst) {
    zone("A", {0, 0, 0});
    zone("B", {10, 0, 0});
    auto& first = walker(0, "First");
    auto& second = walker(10, "Second");
    EXPECT_EQ(stepAndTake(), (Lines{"A enter First", "First enter A", "B enter Second", "Second enter B"}));
    // First moves from A to B; Second stays.
    first.transform().setPosition({10, 0, 0});
    // Exits of all pairs come before anything else. Enters and stays are then mixed in pair order
    // instead of being grouped by kind: B with First precedes B with Second because First was
    // created earlier.
    EXPECT_EQ(stepAndTake(), (Lines{"A exit First", "First exit A", "B enter First", "First enter B", "B stay Second",
                                    "Second stay B"}));
    (void)second;
}

// Both pairs are found in the same step before any callback runs, so delivery has to check again
// whether a pair still holds. A still hears its own enter, because its destruction waits for the
// end of the frame.
TEST_F(PhysicsTriggers, CallbacksMaySwitchOffAndDestroyWhileEventsAreHandedOut) {
    auto& z = zone();
    auto& a = walker(0, "A");
    auto& b = walker(0.2f, "B");
    // On its first enter the zone switches B's collider off and destroys A.
    z.getComponent<TriggerLog>()->onEnter = [&](px::Collider& c) {
        // The hook runs for each enter the zone hears; only A's may set off the changes.
        if (c.gameObject().name != "A") return;
        b.getComponent<px::CapsuleCollider>()->setEnabled(false);
        px::destroy(a);
    };
    test::step(1, kStep);
    EXPECT_EQ(heard, (Lines{"Zone enter A", "A enter Zone", "Zone exit A"}))
        << "B's pair ended before its enter came up; A's exit comes when A is destroyed";
    heard.clear();
    EXPECT_EQ(stepAndTake(), Lines{}) << "B never entered, so it does not exit";
}

TEST_F(PhysicsTriggers, SwitchedOffBehavioursHearNothing) {
    auto& z = zone();
    // Switches off the listener, not the collider: the pair still forms and the walker hears of
    // it.
    z.getComponent<TriggerLog>()->setEnabled(false);
    walker(0);
    EXPECT_EQ(stepAndTake(), (Lines{"Walker enter Zone"}));
}

TEST_F(PhysicsTriggers, ABrokenCallbackIsReportedAndTheOthersStillRun) {
    class Broken : public px::Behaviour {
    public:
        // Left empty on purpose of the test: using it in the callback is the error that must be
        // caught and logged.
        px::Ref<px::GameObject> target;
        void onTriggerEnter(px::Collider&) override { target->setActive(false); }
    };
    auto& z = zone();
    z.addComponent<Broken>();
    // The zone now has two logs, one added by zone() before Broken and this one after it. Hearing
    // "Zone enter Walker" twice shows that the failure does not stop the components that follow.
    z.addComponent<TriggerLog>();
    walker(0);
    px::LogCapture log;
    EXPECT_EQ(stepAndTake(), (Lines{"Zone enter Walker", "Zone enter Walker", "Walker enter Zone"}));
    EXPECT_EQ(log.count(px::LogLevel::Error, "onTriggerEnter"), 1);
}

// The pit spans y = -6 to -4. The ball touches its top when its centre is at -3.75 and has left it
// below -6.25. With a gravity of 9.81 the first takes roughly 0.9 s, about 45 steps, well within
// the limit of 120.
TEST_F(PhysicsTriggers, ADynamicBodyFallingIntoAZone) {
    auto& z = zone("Pit", {0, -5, 0});
    auto& ball = px::scene().createObject("Ball");
    ball.addComponent<px::Rigidbody>();
    ball.addComponent<px::SphereCollider>().setRadius(0.25f);
    ball.addComponent<TriggerLog>();
    int enters = 0, stays = 0;
    for (int i = 0; i < 120 && enters == 0; ++i) {
        // Adds 1 for a matching line and 0 otherwise; the outer loop ends with the step that
        // brings the enter.
        for (auto& line : stepAndTake()) enters += line == "Pit enter Ball";
    }
    EXPECT_EQ(enters, 1);
    EXPECT_LT(ball.transform().position().y, -3.7f) << "the ball reaches the zone's top at -4 less its radius";
    for (int i = 0; i < 200; ++i)
        for (auto& line : stepAndTake()) stays += line == "Pit stay Ball";
    EXPECT_GT(stays, 0);
    EXPECT_LT(ball.transform().position().y, -6.25f) << "a trigger does not hold the ball up";
    (void)z;
}

}  // namespace
