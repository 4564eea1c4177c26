// The callback guard (a broken set-up stops one callback, not the game) and routines across frames.
#include "platform/core/Scene.h"
#include "support/Engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Small behaviours count or mark what ran, and the tests compare those records with the frames
// they stepped. The behaviour tests reset the engine, build objects in code, advance it with
// test::step and then read the component's public fields or the captured log. Routines are
// launched from start(), so their first marks belong to the first frame stepped. The transform
// tests at the end run no frames and check positions and rotations directly.
class Broken : public px::Behaviour {
public:
    px::Ref<px::GameObject> target;  // never set
    std::vector<int> list;
    int updates = 0;
    bool useIndex = false;
    // The two increments bracket the failure: a count of 1 after one frame means update was
    // entered and left by the exception before its end.
    void update() override {
        ++updates;
        // The list stays empty, so at(3) throws std::out_of_range; operator[] would be undefined
        // behaviour and give the guard nothing to catch.
        if (useIndex) (void)list.at(3);
        else target->setActive(false);
        ++updates;  // never reached
    }
};

class Counter : public px::Behaviour {
public:
    int updates = 0;
    void update() override { ++updates; }
};

TEST(Guard, AMissingReferenceStopsOneCallbackWithOneErrorAndTheFrameGoesOn) {
    test::resetEngine();
    auto& obj = px::scene().createObject("Soldier");
    auto& broken = obj.addComponent<Broken>();
    auto& counter = px::scene().createObject("Next").addComponent<Counter>();
    px::LogCapture log;
    test::step();
    EXPECT_EQ(broken.updates, 1);
    EXPECT_EQ(counter.updates, 1) << "the next component's callback still runs";
    ASSERT_EQ(log.count(px::LogLevel::Error), 1);
    const std::string& line = log.lines()[0].text;
    EXPECT_NE(line.find("Soldier"), std::string::npos) << line;
    EXPECT_NE(line.find("Broken"), std::string::npos) << "unregistered types report a generic name: " << line;
    EXPECT_NE(line.find("update"), std::string::npos) << line;
    test::step();
    EXPECT_EQ(counter.updates, 2) << "and so does the next frame";

    // Broken has already failed in two frames, so the index error expected below also shows that a
    // failing component keeps getting its update.
    broken.useIndex = true;
    log.clear();
    test::step();
    EXPECT_EQ(log.count(px::LogLevel::Error, "index out of range"), 1);
}

class Waiter : public px::Behaviour {
public:
    // Each mark pairs a label with the frame number at that moment, so a test can check both the
    // order and the timing.
    std::vector<std::pair<std::string, long long>> marks;
    void start() override { startRoutine(run()); }
    px::Routine run() {
        marks.push_back({"begin", px::time().frameCount});
        co_await px::nextFrame();
        marks.push_back({"next", px::time().frameCount});
        co_await px::wait(0.5f);
        marks.push_back({"waited", px::time().frameCount});
    }
};

TEST(Routines, WaitAcrossFramesInGameTime) {
    test::resetEngine();
    auto& w = px::scene().createObject("W").addComponent<Waiter>();
    test::step(60);
    // ASSERT rather than EXPECT, because the lines below index the marks and must not run on a
    // shorter list.
    ASSERT_EQ(w.marks.size(), 3u);
    EXPECT_EQ(w.marks[0], (std::pair<std::string, long long>{"begin", 0}));
    EXPECT_EQ(w.marks[1], (std::pair<std::string, long long>{"next", 1}));
    // Half a second after frame 1 (time 2/60) is reached in frame 31 (time 32/60).
    EXPECT_EQ(w.marks[2].second, 31);
}

TEST(Routines, PauseWhileOffAndStopWithTheirObject) {
    test::resetEngine();
    auto& obj = px::scene().createObject("W");
    auto& w = obj.addComponent<Waiter>();
    // Frames 0 and 1 leave the routine inside its half-second wait, with "begin" and "next"
    // recorded.
    test::step(2);
    ASSERT_EQ(w.marks.size(), 2u);
    obj.setActive(false);
    test::step(60);
    EXPECT_EQ(w.marks.size(), 2u) << "paused while inactive";
    obj.setActive(true);
    // One step is enough because the wait ran out during the sixty frames spent inactive. If
    // switching off froze the remaining time, about thirty more frames would be needed and the
    // third mark would be missing here.
    test::step();
    EXPECT_EQ(w.marks.size(), 3u);

    auto& obj2 = px::scene().createObject("W2");
    auto& w2 = obj2.addComponent<Waiter>();
    test::step(2);
    // The routine is still suspended in its wait at this point, and the sixty steps that follow
    // run past the moment it would have resumed.
    px::destroy(obj2);
    test::step(60);  // a leak or a resumed frame of a dead routine would show under the sanitizers
    (void)w2;
}

class Thrower : public px::Behaviour {
public:
    px::Ref<px::GameObject> missing;
    bool after = false;
    void start() override { startRoutine(run()); }
    // The failure comes after the first wait, so it is thrown when the engine resumes the routine
    // and not inside start().
    px::Routine run() {
        co_await px::nextFrame();
        missing->setActive(true);
        after = true;
    }
};

TEST(Routines, AFailingRoutineIsReportedOnce) {
    test::resetEngine();
    auto& t = px::scene().createObject("T").addComponent<Thrower>();
    px::LogCapture log;
    // One frame starts the routine and the next one fails; the remaining three would show a
    // repeated report.
    test::step(5);
    EXPECT_FALSE(t.after);
    EXPECT_EQ(log.count(px::LogLevel::Error, "routine"), 1);
}

// Stops every routine of its component from inside one of them: the one running goes on to its next
// wait and ends there, the others never resume.
class Stopper : public px::Behaviour {
public:
    std::vector<std::string> marks;
    bool stopAtStart = false;
    // The sibling is started first so that it already exists when stopping() calls
    // stopAllRoutines(), even if stopAtStart makes that happen before the first wait.
    void start() override {
        startRoutine(sibling());
        startRoutine(stopping());
    }
    px::Routine sibling() {
        // 0.05 s is three frames of 1/60 s, so a sibling missed by the stop would add its mark
        // within the test's five steps.
        co_await px::wait(0.05f);  // longer than the other's wait
        marks.push_back("sibling resumed");
    }
    px::Routine stopping() {
        std::string mine = "after the stop";  // lives in the routine's own frame
        if (!stopAtStart) co_await px::nextFrame();
        // The running routine's frame has to survive this call, since the next line still reads
        // the local string stored in it.
        stopAllRoutines();
        marks.push_back(mine);
        co_await px::nextFrame();
        marks.push_back("resumed after the stop");
    }
};

TEST(Routines, ARoutineMayStopItselfAndItsSiblings) {
    for (const bool atStart : {false, true}) {
        SCOPED_TRACE(atStart ? "in its first run" : "after a wait");
        test::resetEngine();
        auto& obj = px::scene().createObject("S");
        auto& s = obj.addComponent<Stopper>();
        s.stopAtStart = atStart;
        px::LogCapture log;
        test::step(5);
        EXPECT_EQ(s.marks, std::vector<std::string>{"after the stop"});
        EXPECT_TRUE(log.lines().empty());
        px::destroy(obj);
        test::step();
    }
}

TEST(Transform, ParentChangesKeepOrDropTheWorldPlace) {
    test::resetEngine();
    auto& parent = px::scene().createObject("P");
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setEulerAngles({0, 90, 0});
    auto& child = px::scene().createObject("C");
    child.transform().setPosition({0, 0, 1});
    child.transform().setParent(&parent.transform(), true);
    EXPECT_NEAR(child.transform().position().z, 1, 1e-5);
    EXPECT_NEAR(child.transform().position().x, 0, 1e-5);
    child.transform().setParent(nullptr);
    child.transform().setLocalPosition({0, 0, 1});
    // With false the local position (0, 0, 1) is kept and read under the parent: the 90 degree
    // turn makes it (1, 0, 0), and the parent's x of 10 brings it to 11.
    child.transform().setParent(&parent.transform(), false);
    // A positive turn about Y takes +Z towards +X.
    EXPECT_NEAR(child.transform().position().x, 11, 1e-5);
    EXPECT_NEAR(child.transform().forward().x, 1, 1e-5);
}

TEST(Transform, EulerAnglesComeBackInZeroTo360) {
    for (auto c : {px::Vec3{10, 20, 30}, px::Vec3{-10, -90, 0}, px::Vec3{45, 180, 0}, px::Vec3{0, 359, 5}}) {
        auto back = px::Quat::euler(c).eulerAngles();
        auto q1 = px::Quat::euler(c), q2 = px::Quat::euler(back);
        // Different angles can describe one rotation, so the quaternions are compared instead. q
        // and -q are the same rotation, hence the absolute value; a dot product of 1 means they
        // match.
        float d = std::fabs(q1.x * q2.x + q1.y * q2.y + q1.z * q2.z + q1.w * q2.w);
        EXPECT_NEAR(d, 1, 1e-5) << c.x << "," << c.y << "," << c.z;
        for (float a : {back.x, back.y, back.z}) {
            EXPECT_GE(a, 0);
            EXPECT_LT(a, 360);
        }
    }
    EXPECT_NEAR(px::Quat::euler({-10, -90, 0}).eulerAngles().y, 270, 1e-3);
    // Z first, then X, then Y.
    auto v = px::Quat::euler({90, 90, 0}) * px::Vec3{0, 0, 1};
    // The X turn takes +Z to -Y, which the Y turn leaves alone. In the opposite order +Z would go
    // to +X first and y would end at 0.
    EXPECT_NEAR(v.y, -1, 1e-5);
    auto look = px::Quat::lookRotation({1, 0, 0});
    EXPECT_NEAR(look.eulerAngles().y, 90, 1e-3);
}

}  // namespace
