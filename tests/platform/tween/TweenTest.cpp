// Tweens driven by the real frame loop: timing, loops, control by object, callbacks and every kind.
#include "platform/core/Scene.h"
#include "platform/gfx/MeshRenderer.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Widgets.h"
#include "support/Engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using px::Ease;
using px::LoopType;
using px::Vec3;

// A sixteenth of a second is exact in binary, so values after whole frames are exact too.
constexpr float kDt = 1.0f / 16;

// Each test starts and ends with a reset engine and drives it through whole frames of kDt. The
// expected values follow from counting frames: a 0.25 s tween takes 4 frames, so linear progress
// is 0.25, 0.5, 0.75 and 1, and a 0.125 s delay takes 2. Those fractions are exact in binary,
// which is why many checks compare floats with EXPECT_EQ.
class TweenTest : public ::testing::Test {
protected:
    void SetUp() override { test::resetEngine(); }
    // Runs after the test body's locals are gone. Many callbacks capture those locals by
    // reference, so no frame may run between the end of a test and this reset.
    void TearDown() override { test::resetEngine(); }

    // Returns a reference to an object made in the current scene. Tests that call
    // test::resetEngine() half-way make their objects anew afterwards and don't touch the earlier
    // references again.
    static px::GameObject& make(const char* name, Vec3 at = {}) {
        auto& o = px::scene().createObject(name);
        o.transform().setPosition(at);
        return o;
    }
    static void frames(int n) { test::step(n, kDt); }
    // Reads the world position, so for an object under a moved parent it differs from the local
    // value that moveLocalY sets.
    static float x(px::GameObject& o) { return o.transform().position().x; }
    static float y(px::GameObject& o) { return o.transform().position().y; }

    // The current engine's, which a test that makes a fresh engine changes.
    static px::Tweens& tweens() { return px::tweens(); }
};

// Four frames of 1/16 s make up the 0.25 s, so the fourth step must land on exactly 1 and complete
// in that same step. One update per frame gives 4 updates, the landing step included, and
// afterwards the tween no longer counts as running.
TEST_F(TweenTest, ClockRunsInGameTimeAndLandsAfterExactlyItsDuration) {
    auto& o = make("Box");
    int updates = 0;
    std::vector<double> completedAt;
    // Made between frames at game time 0: the next frame's step covers that frame's time.
    tweens().move(o, {1, 0, 0}, 0.25f).setEase(Ease::Linear).onUpdate([&] { ++updates; }).onComplete([&] {
        completedAt.push_back(px::time().time);
    });
    frames(1);
    EXPECT_EQ(x(o), 0.25f);
    EXPECT_EQ(updates, 1);
    frames(1);
    EXPECT_EQ(x(o), 0.5f);
    frames(2);
    EXPECT_EQ(x(o), 1);
    EXPECT_EQ(updates, 4);
    ASSERT_EQ(completedAt.size(), 1u);
    EXPECT_DOUBLE_EQ(completedAt[0], 0.25) << "made at game time 0, landed at 0 + duration";
    EXPECT_FALSE(tweens().isTweening(o));
    EXPECT_EQ(tweens().count(), 0u);
}

// Two frames reach 0.5. The five frames at scale 0 add nothing, and the next normal frame goes on
// to 0.75, so the held time is not caught up later.
TEST_F(TweenTest, TimeScaleZeroHoldsTweens) {
    auto& o = make("Box");
    tweens().move(o, {1, 0, 0}, 0.25f).setEase(Ease::Linear);
    frames(2);
    px::time().timeScale = 0;
    frames(5);
    EXPECT_EQ(x(o), 0.5f);
    px::time().timeScale = 1;
    frames(1);
    EXPECT_EQ(x(o), 0.75f);
}

// In its first update makes a zero-length move and a half-second one, and looks at both later in the
// same frame.
class Mover : public px::Behaviour {
public:
    // Must be set before the first frame, since update dereferences it there.
    px::Ref<px::GameObject> other;
    bool completedInsideCall = false, completed = false;
    // Starts at -1, a value neither move can produce, so a lateUpdate that didn't run can't pass
    // for a correct reading of 5 or 0.
    float landedSeenInLateUpdate = -1, movingSeenInLateUpdate = -1;
    int otherUpdates = 0;
    void update() override {
        // Limits the work to the first frame. Without it each later update would add two more
        // tweens and spoil the counts.
        if (px::time().frameCount != 0) return;
        px::tweens().move(gameObject(), {5, 0, 0}, 0).onComplete([this] { completed = true; });
        px::tweens().move(*other, {1, 0, 0}, 0.5f).onUpdate([this] { ++otherUpdates; });
        // Copied straight after the calls: it turns true only if the completion ran inside move()
        // itself, while completed alone would also turn true in the later tween phase.
        completedInsideCall = completed;
    }
    void lateUpdate() override {
        if (px::time().frameCount != 0) return;
        landedSeenInLateUpdate = transform().position().x;
        movingSeenInLateUpdate = other->transform().position().x;
    }
};

// Follows one frame through update, the tween phase and lateUpdate. The second frame is the first
// to cover time for the half-second move: 1/16 of 1/2 s is 1/8 of the way, and out-quad gives 1 -
// (1 - 1/8)^2 = 0.234375.
TEST_F(TweenTest, ATweenMadeInUpdateStepsInThatFramesTweenPhase) {
    auto& mover = make("Mover").addComponent<Mover>();
    mover.other = make("Other");
    frames(1);
    EXPECT_FALSE(mover.completedInsideCall) << "callbacks never run inside the call that made the tween";
    EXPECT_TRUE(mover.completed) << "a zero-length tween lands in the frame it was made in";
    EXPECT_EQ(mover.landedSeenInLateUpdate, 5) << "tweens run before lateUpdate";
    EXPECT_EQ(mover.otherUpdates, 1) << "the first step of a timed tween comes in the same phase";
    EXPECT_EQ(mover.movingSeenInLateUpdate, 0) << "and covers no time";
    frames(1);
    EXPECT_FLOAT_EQ(x(*mover.other), 1 - 0.875f * 0.875f) << "out-quad by default, 1/8 of the way";
}

// The delay takes 2 frames. After one the object hasn't moved, and in the second the delay runs
// out and the tween lands and completes in the same step, with no extra frame for its zero length.
TEST_F(TweenTest, ZeroDurationWaitsForItsDelay) {
    auto& o = make("Box");
    bool done = false;
    tweens().moveY(o, 2, 0).setDelay(0.125f).onComplete([&] { done = true; });
    frames(1);
    EXPECT_EQ(y(o), 0);
    EXPECT_FALSE(done);
    frames(1);
    EXPECT_EQ(y(o), 2);
    EXPECT_TRUE(done);
}

// Two equal tweens run side by side and one is killed at half-way. Six frames go by in all, two
// more than the full length, so a completion that was merely postponed would show up. kill returns
// how many tweens it stopped: 1 for the running one, 0 once the other has ended by itself.
TEST_F(TweenTest, KillStopsWithoutCompletingWhileCompletionLandsOnTheEnd) {
    auto& killed = make("Killed");
    auto& finished = make("Finished");
    int killedCompletions = 0, finishedCompletions = 0;
    tweens().move(killed, {1, 0, 0}, 0.25f).setEase(Ease::Linear).onComplete([&] { ++killedCompletions; });
    tweens().move(finished, {1, 0, 0}, 0.25f).setEase(Ease::Linear).onComplete([&] { ++finishedCompletions; });
    frames(2);
    EXPECT_EQ(tweens().kill(killed), 1);
    EXPECT_FALSE(tweens().isTweening(killed));
    EXPECT_TRUE(tweens().isTweening(finished));
    frames(4);
    EXPECT_EQ(x(killed), 0.5f) << "a killed tween leaves its target where it was";
    EXPECT_EQ(killedCompletions, 0);
    EXPECT_EQ(x(finished), 1);
    EXPECT_EQ(finishedCompletions, 1);
    EXPECT_EQ(tweens().kill(finished), 0);
}

// The second frame writes a fill of 0.5, and the callback of that same step then kills the tween.
// Eight frames are twice the full length, so a tween that survived the kill would have reached 1
// and completed. The kill names the game object although the tween was made on its Image.
TEST_F(TweenTest, AnUpdateCallbackCanKillItsOwnTween) {
    // The barracks bar: an update that finds nothing to do kills the bar's tweens, keeping the fill.
    auto& bar = make("ArmyBar");
    auto& image = bar.addComponent<px::Image>();
    image.fillAmount = 0;
    bool completed = false;
    tweens().fill(image, 1, 0.25f).setEase(Ease::Linear)
        .onUpdate([&] {
            if (image.fillAmount >= 0.5f) px::tweens().kill(bar);
        })
        .onComplete([&] { completed = true; });
    frames(8);
    EXPECT_EQ(image.fillAmount, 0.5f);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(tweens().isTweening(bar));
}

// Four frames are 2 of delay and 2 of the 4 moving ones, hence 0.5. The restart writes the start
// value without waiting for a frame, and then the whole 6-frame course runs again: 2 still, 2 to
// 0.5, 2 to 1. The first run was cut short, so one completion is right.
TEST_F(TweenTest, RestartGoesBackToTheStartAndWaitsItsDelayAgain) {
    auto& o = make("Box");
    int completions = 0;
    tweens().move(o, {1, 0, 0}, 0.25f).setDelay(0.125f).setEase(Ease::Linear).onComplete([&] { ++completions; });
    frames(4);  // 0.25 s: 0.125 s into the move
    EXPECT_EQ(x(o), 0.5f);
    EXPECT_EQ(tweens().restart(o), 1);
    EXPECT_EQ(x(o), 0) << "back at the start value at once";
    frames(2);  // the delay runs again
    EXPECT_EQ(x(o), 0);
    frames(2);
    EXPECT_EQ(x(o), 0.5f);
    frames(2);
    EXPECT_EQ(x(o), 1);
    EXPECT_EQ(completions, 1);
}

// A lasts two frames and B has no length, so B ends in the first frame while A is still running. A
// zero-length tween still gets its update call before its completion. In the second frame B is
// gone and A's last step calls update, then complete.
TEST_F(TweenTest, CallbacksRunInCreationOrderUpdateBeforeCompletion) {
    auto& a = make("A");
    auto& b = make("B");
    std::vector<std::string> calls;
    tweens().move(a, {1, 0, 0}, 2 * kDt).onUpdate([&] { calls.push_back("A.update"); }).onComplete([&] {
        calls.push_back("A.complete");
    });
    tweens().move(b, {1, 0, 0}, 0).onUpdate([&] { calls.push_back("B.update"); }).onComplete([&] {
        calls.push_back("B.complete");
    });
    EXPECT_TRUE(calls.empty());
    frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"A.update", "B.update", "B.complete"}));
    frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"A.update", "B.update", "B.complete", "A.update", "A.complete"}));
}

// The second frame lands the rise at 3 and its completion makes the fall, whose first step covers
// no time and so records 3. The next frame is half of 0.125 s, giving (3 + 0.1) / 2 = 1.55, and
// the one after lands on 0.1. The fall loses no frame, nor does it gain one.
TEST_F(TweenTest, ATweenMadeByACompletionStartsInTheSamePhase) {
    // The shield's flight: up to 3, then down to 0.1; a zero-length tween made alongside lands at once.
    auto& shield = make("Shield");
    std::vector<float> downSteps;
    tweens().moveY(shield, 3, 0.125f).setEase(Ease::Linear).onComplete([&] {
        px::tweens().moveY(shield, 0.1f, 0.125f).setEase(Ease::Linear).onUpdate([&] { downSteps.push_back(y(shield)); });
        px::tweens().scale(shield, 0.5f, 0);
    });
    frames(2);
    EXPECT_EQ(y(shield), 3);
    EXPECT_EQ(downSteps, std::vector<float>{3}) << "the follow-up took its first step in the phase that made it";
    EXPECT_EQ(shield.transform().localScale(), (Vec3{0.5f, 0.5f, 0.5f}));
    frames(2);
    EXPECT_FLOAT_EQ(downSteps.at(1), 1.55f);
    EXPECT_EQ(y(shield), 0.1f);
}

TEST_F(TweenTest, ADestroyedTargetsTweensAreDroppedSilently) {
    auto& o = make("Doomed");
    int calls = 0;
    tweens().move(o, {1, 0, 0}, 1).onUpdate([&] { ++calls; }).onComplete([&] { ++calls; });
    frames(1);
    px::destroy(o);
    frames(1);  // still tweened in the frame of the destroy call, removed at its end
    // Taken after the frame of the destroy call, in which the tween may still make calls. From
    // here on the count must stand still.
    const int before = calls;
    px::LogCapture log;
    // The tween would last 16 frames, so 30 more take it well past its end, where a forgotten
    // completion would have raised the count.
    frames(30);
    EXPECT_EQ(calls, before);
    EXPECT_EQ(tweens().count(), 0u);
    EXPECT_TRUE(log.lines().empty());
}

// Using the unset reference fails in each of the two steps, so two errors are logged. The failure
// ends that one callback call, while the tween keeps its timing and completes in the second frame.
TEST_F(TweenTest, AFailingCallbackIsReportedAndTheTweenGoesOn) {
    auto& o = make("Box");
    px::Ref<px::GameObject> missing;
    bool completed = false;
    tweens().move(o, {1, 0, 0}, 2 * kDt).onUpdate([&] { missing->setActive(false); }).onComplete([&] { completed = true; });
    px::LogCapture log;
    frames(2);
    EXPECT_EQ(log.count(px::LogLevel::Error, "tween update"), 2);
    EXPECT_TRUE(completed);
}

// A component that tweens another object and whose completion finds a reference unset.
class CarelessMover : public px::Behaviour {
public:
    // Assigned after addComponent and called in start, so it has to be filled in before the first
    // frame runs. Calling an empty std::function throws.
    std::function<px::Tween(px::GameObject&)> make;
    void start() override {
        make(*px::scene().find("Shield")).onComplete([] { px::Ref<px::GameObject>()->setActive(false); });
    }
};

// The tween belongs to Shield but is made by a component on Hero, so the message must keep the two
// apart. Each kind of tween is tried in turn, with zero length so that its completion fails within
// the single frame.
TEST_F(TweenTest, AFailingCompletionNamesTheTweenedObjectTheComponentThatMadeItAndTheCallback) {
    struct Case {
        const char* kind;
        std::function<px::Tween(px::GameObject&)> make;
    };
    const Case cases[] = {
        {"move", [](px::GameObject& o) { return px::tweens().move(o, {1, 0, 0}, 0); }},
        {"rotate", [](px::GameObject& o) { return px::tweens().rotate(o, {0, 90, 0}, 0); }},
        {"scale", [](px::GameObject& o) { return px::tweens().scale(o, 2, 0); }},
        {"colour", [](px::GameObject& o) { return px::tweens().color(*o.getComponent<px::MeshRenderer>(), {1, 0, 0, 1}, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // A fresh engine per case leaves one Shield for the component's find to return, and no
        // tween from the case before to log a second error.
        test::resetEngine();
        auto& hero = make("Hero");
        make("Shield").addComponent<px::MeshRenderer>();
        hero.addComponent<CarelessMover>().make = c.make;
        px::LogCapture log;
        frames(1);
        // An ASSERT, because the next check reads the first log line, which doesn't exist if
        // nothing was logged.
        ASSERT_EQ(log.count(px::LogLevel::Error), 1);
        EXPECT_NE(log.lines()[0].text.find("Hero (CarelessMover) tween completion of Shield: missing reference"), std::string::npos)
            << log.lines()[0].text;
    }
}

// Each case plays one frame to x = 0.25, changes one option through the kept handle and plays on.
// With two yoyo loops, 4 more frames make 5 in all, one frame into the way back: 1 - 0.25 = 0.75.
// A late update callback counts the one step after it was set. The new ease is evaluated at the
// total progress of 0.5, so the time already played is kept.
TEST_F(TweenTest, OptionsSetWhilePlayingTakeEffectAtTheNextStep) {
    // A plain move takes the short step once it plays; more loops, an update callback or a shaped
    // ease given mid-way must still be followed.
    struct Case {
        const char* name;
        std::function<void(px::Tween&, int& updates)> change;
        int framesAfter;
        float x;
        int updates;
    };
    const Case cases[] = {
        {"loops", [](px::Tween& t, int&) { t.setLoops(2, LoopType::Yoyo); }, 4, 0.75f, 0},
        {"update", [](px::Tween& t, int& updates) { t.onUpdate([&updates] { ++updates; }); }, 1, 0.5f, 1},
        {"shaped ease", [](px::Tween& t, int&) { t.setEase(Ease::OutBack, 3); }, 1, px::evaluate(Ease::OutBack, 0.5f, 3), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::resetEngine();
        auto& o = make("Box");
        int updates = 0;
        px::Tween t = tweens().move(o, {1, 0, 0}, 0.25f).setEase(Ease::Linear);
        frames(1);
        ASSERT_EQ(x(o), 0.25f);
        c.change(t, updates);
        frames(c.framesAfter);
        EXPECT_FLOAT_EQ(x(o), c.x);
        EXPECT_EQ(updates, c.updates);
    }
}

// The shared token counts live callbacks: one use for the local itself plus one for each stored
// capture. Replacing the update callback and clearing the completion leaves the local and the
// second update, hence 2.
TEST_F(TweenTest, CallbacksCanBeReplacedOrRemovedAndGoWithTheirTween) {
    auto& o = make("Box");
    auto token = std::make_shared<int>(0);
    int first = 0, second = 0, completions = 0;
    px::Tween t = tweens().move(o, {1, 0, 0}, 0.25f).onUpdate([&first, token] { ++first; });
    t.onUpdate([&second, token] { ++second; });
    t.onComplete([&completions, token] { ++completions; });
    t.onComplete({});
    EXPECT_EQ(token.use_count(), 2) << "the replaced and the removed callback are gone at once";
    // A second tween reuses the freed places while the first still runs.
    tweens().moveY(o, 1, 0.125f).onComplete([&completions, token] { completions += 10; });
    frames(4);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 4);
    // Ten comes from the second tween's completion alone. The removed one would have added 1,
    // giving 11.
    EXPECT_EQ(completions, 10);
    EXPECT_EQ(token.use_count(), 1) << "both tweens have ended and freed their captures";
}

// The first tween sets a long-way rotation, a delay, a shaped ease and both callbacks, so anything
// left behind in its slot would change how the second one runs.
TEST_F(TweenTest, ATweenInAReusedSlotKeepsNothingOfTheLastOne) {
    auto& a = make("A");
    int calls = 0;
    tweens()
        .rotate(a, {0, 270, 0}, 0.25f, px::RotateMode::Beyond360)
        .setDelay(0.5f)
        .setEase(Ease::OutBack, 3)
        .onUpdate([&] { ++calls; })
        .onComplete([&] { ++calls; });
    tweens().kill(a);
    frames(1);  // frees the killed tween's slot, which the next tween takes
    auto& b = make("B");
    tweens().rotate(b, {0, 270, 0}, 0.25f).setEase(Ease::Linear);
    frames(2);
    // Sends the tween through its start again, where a leftover delay would be waited for. Such a
    // delay would leave the angle at 0 after the next frame, and a leftover Beyond360 would give
    // 67.5 instead of 337.5.
    tweens().restart(b);
    frames(1);
    // No delay, the short way round (-90 degrees, a quarter of it after one frame), no old callbacks.
    EXPECT_NEAR(std::fmod(b.transform().eulerAngles().y + 360.0f, 360.0f), 337.5f, 1e-3f);
    EXPECT_EQ(calls, 0);
}

struct LoopCase {
    const char* name;
    LoopType type;
    int loops;
    float midSecondCycle;  // at 0.375 s: halfway through the second cycle
    float end;
};

// One cycle is 4 frames, so 6 frames end half-way through the second. Restart is at 0.5 again,
// yoyo is at 0.5 on its way down, and incremental has 1 from the first cycle plus 0.5. Forty more
// frames outlast the longest case, 12 frames, and the completion must come once for the whole
// tween, not once per cycle.
TEST_F(TweenTest, LoopsRestartYoyoAndAddUp) {
    const LoopCase cases[] = {
        {"restart", LoopType::Restart, 3, 0.5f, 1},
        {"yoyo", LoopType::Yoyo, 2, 0.5f, 0},
        {"incremental", LoopType::Incremental, 3, 1.5f, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::resetEngine();
        auto& o = make("Box");
        int completions = 0;
        tweens().moveLocalY(o, 1, 0.25f).setEase(Ease::Linear).setLoops(c.loops, c.type).onComplete([&] { ++completions; });
        frames(6);
        EXPECT_FLOAT_EQ(y(o), c.midSecondCycle);
        frames(40);
        EXPECT_FLOAT_EQ(y(o), c.end);
        EXPECT_EQ(completions, 1);
    }
}

// Forty frames are 10 cycles of 4, each adding 2, which makes 20. An endless tween doesn't end by
// itself, and killing it keeps the height reached instead of going back to a cycle's start.
TEST_F(TweenTest, EndlessIncrementalLoopsKeepAddingUntilKilled) {
    // The boulder's spin: each cycle turns on from where the last one ended.
    auto& o = make("Boulder");
    tweens().moveLocalY(o, 2, 0.25f).setEase(Ease::Linear).setLoops(px::kEndlessLoops, LoopType::Incremental);
    frames(4 * 10);
    EXPECT_FLOAT_EQ(y(o), 20);
    EXPECT_TRUE(tweens().isTweening(o));
    tweens().kill(o);
    frames(4);
    EXPECT_FLOAT_EQ(y(o), 20);
}

// From 350 to 10 the short way is +20 degrees, so half-way is 360. The long way is -340, so
// half-way is 350 - 170 = 180. Both end on the same heading, which is why the middle has to be
// checked too.
TEST_F(TweenTest, ShortestRotationCrossesZeroWhileBeyond360TurnsTheLongWay) {
    auto& shortest = make("Shortest");
    auto& longWay = make("LongWay");
    shortest.transform().setLocalEulerAngles({0, 350, 0});
    longWay.transform().setLocalEulerAngles({0, 350, 0});
    tweens().rotateLocal(shortest, {0, 10, 0}, 0.25f).setEase(Ease::Linear);
    tweens().rotateLocal(longWay, {0, 10, 0}, 0.25f, px::RotateMode::Beyond360).setEase(Ease::Linear);
    frames(2);
    // Compared through deltaAngle because the same heading may read as just above 0 or just below
    // 360, and a plain difference would then be off by almost a full turn.
    EXPECT_NEAR(px::deltaAngle(0, shortest.transform().localEulerAngles().y), 0, 1e-3f) << "through 360 = 0";
    EXPECT_NEAR(longWay.transform().localEulerAngles().y, 180, 1e-3f) << "back through 180";
    frames(2);
    EXPECT_NEAR(shortest.transform().localEulerAngles().y, 10, 1e-3f);
    EXPECT_NEAR(longWay.transform().localEulerAngles().y, 10, 1e-3f);
}

// The child sits under a parent turned by 90 degrees, so a world heading of 0 needs a local one of
// -90. A rotation that wrote its target as a local angle would leave the world heading at 90. Five
// frames cover the 4 of the look-at.
TEST_F(TweenTest, WorldRotationAndLookAtWithAnAxisConstraint) {
    auto& parent = make("Parent");
    parent.transform().setLocalEulerAngles({0, 90, 0});
    auto& child = px::scene().createObject("Child", &parent);
    tweens().rotate(child, {0, 0, 0}, 0);
    auto& catapult = make("Catapult");
    // Facing (1, 5, 1) from the origin with only the heading free: a 45 degree turn, no pitch.
    tweens().lookAt(catapult, {1, 5, 1}, 0.25f, px::Axis::Y).setEase(Ease::Linear);
    frames(5);
    EXPECT_NEAR(px::deltaAngle(0, child.transform().eulerAngles().y), 0, 1e-3f);
    EXPECT_NEAR(px::deltaAngle(0, child.transform().localEulerAngles().y), -90, 1e-3f);
    Vec3 e = catapult.transform().eulerAngles();
    EXPECT_NEAR(e.y, 45, 1e-3f);
    EXPECT_NEAR(px::deltaAngle(0, e.x), 0, 1e-3f);
}

// Half-way along, the straight path from (0, 0.5, 0) to (4, 1.5, -2) is at (2, 1, -1), and the
// jump adds its height of 2 to y. With two hops in 4 frames each hop takes 2, so the first frame
// is at a peak of 1 and the second is back on the ground.
TEST_F(TweenTest, JumpPeaksHalfwayAndLandsExactly) {
    auto& spear = make("Spear", {0, 0.5f, 0});
    const Vec3 landing{4, 1.5f, -2};
    tweens().jump(spear, landing, 2, 1, 0.25f).setEase(Ease::Linear);
    frames(2);
    Vec3 mid = spear.transform().position();
    EXPECT_FLOAT_EQ(mid.x, 2);
    EXPECT_FLOAT_EQ(mid.y, 1 + 2) << "the straight path's middle plus the full jump height";
    EXPECT_FLOAT_EQ(mid.z, -1);
    frames(2);
    EXPECT_EQ(spear.transform().position(), landing);

    // Two hops: the first lands halfway.
    test::resetEngine();
    auto& crate = make("Crate");
    tweens().jump(crate, {4, 0, 0}, 1, 2, 0.25f).setEase(Ease::Linear);
    frames(1);
    EXPECT_FLOAT_EQ(y(crate), 1);
    frames(1);
    EXPECT_FLOAT_EQ(y(crate), 0);
}

// The holder at x = 10 makes local and world positions differ, so a local move that wrote world
// values would show. For the box, x and z change after its tween has started: a tween that wrote
// back the whole starting position would return them to 3 and 5.
TEST_F(TweenTest, HeightOnlyAndLocalMovesLeaveTheOtherAxes) {
    auto& parent = make("Holder", {10, 0, 0});
    auto& shield = px::scene().createObject("Shield", &parent);
    shield.transform().setLocalPosition({1, 0, 2});
    tweens().moveLocalY(shield, 0.3f, 0).setEase(Ease::Linear);
    auto& box = make("Box", {3, 4, 5});
    tweens().moveY(box, 20, 0.25f);
    frames(1);
    EXPECT_EQ(shield.transform().localPosition(), (Vec3{1, 0.3f, 2}));
    box.transform().setPosition({7, box.transform().position().y, 8});  // other code moves x and z meanwhile
    frames(3);
    EXPECT_EQ(box.transform().position(), (Vec3{7, 20, 8}));
}

// The ease goes past its end value before settling, so the largest scale is collected in each
// update. The curve is sampled once per frame and its top can fall between two frames, hence the
// tolerance on the peak. The last step must still land on exactly 1.
TEST_F(TweenTest, ScaleWithOutBackOvershootsThenSettles) {
    auto& o = make("Barracks");
    o.transform().setLocalScale({0, 0, 0});
    float peak = 0;
    tweens().scale(o, 1, 1).setEase(Ease::OutBack).onUpdate([&] { peak = std::max(peak, o.transform().localScale().x); });
    frames(20);
    EXPECT_NEAR(peak, 1.1f, 2e-3f);
    EXPECT_EQ(o.transform().localScale(), Vec3::one());
}

TEST_F(TweenTest, MaterialFlashPulsesToWhiteAndEndsOnItsOwnColour) {
    auto& wall = make("Wall");
    auto& renderer = wall.addComponent<px::MeshRenderer>();
    const px::Color wood{0.2f, 0.4f, 0.6f, 1}, tips{0.5f, 0.5f, 0.5f, 1};
    renderer.materials = {wood, tips};
    tweens().color(renderer, px::Color::white(), 0.5f, 0).setEase(Ease::InFlash, 2, 0);
    frames(2);  // a quarter of the way in: in-flash at 2 pulses has covered 1/8 of the way to white
    EXPECT_FLOAT_EQ(renderer.materials[0].r, 0.2f + 0.8f * 0.125f);
    frames(2);  // halfway: halfway up
    EXPECT_FLOAT_EQ(renderer.materials[0].g, 0.4f + 0.6f * 0.5f);
    EXPECT_EQ(renderer.materials[1], tips) << "only the chosen material";
    frames(4);
    EXPECT_EQ(renderer.materials[0], wood);
    EXPECT_FALSE(tweens().isTweening(wall));
}

TEST_F(TweenTest, AMaterialIndexOutOfRangeDropsTheTweenWithAnError) {
    auto& wall = make("Wall");
    auto& renderer = wall.addComponent<px::MeshRenderer>();
    bool completed = false;
    tweens().color(renderer, px::Color::red(), 0, 3).onComplete([&] { completed = true; });
    // Capturing starts after the tween was made, so the one error counted here is logged by the
    // frame's step and not by the call to color().
    px::LogCapture log;
    frames(1);
    EXPECT_EQ(log.count(px::LogLevel::Error, "Wall"), 1);
    EXPECT_FALSE(completed);
    EXPECT_EQ(renderer.materials[0], px::Color::white());
}

// Several tweens run at once on one object, and two of them on the same Image. Fill and fade must
// each write their own field, or one would undo the other. The marker starts from a new sprite's
// white, so half-way to red its green and blue are 0.5.
TEST_F(TweenTest, UiFillFadeColourAndAnchoredPosition) {
    auto& panel = make("Panel");
    auto& image = panel.addComponent<px::Image>();
    auto& rect = panel.addComponent<px::RectTransform>();
    auto& label = make("Label").addComponent<px::Text>();
    auto& marker = make("Marker").addComponent<px::SpriteRenderer>();
    image.color = {0.1f, 0.2f, 0.3f, 1};
    image.fillAmount = 0;
    rect.anchoredPosition = {40, 0};
    label.color = {1, 0, 0, 0};
    tweens().fill(image, 0.5f, 0.25f).setEase(Ease::Linear);
    tweens().fade(image, 0, 0.25f).setEase(Ease::Linear);
    tweens().fade(label, 1, 0.25f).setEase(Ease::Linear);
    tweens().color(marker, px::Color::red(), 0.25f).setEase(Ease::Linear);
    tweens().anchorPosY(rect, -181, 0.25f).setEase(Ease::Linear);
    frames(2);
    EXPECT_FLOAT_EQ(image.fillAmount, 0.25f);
    EXPECT_EQ(image.color, (px::Color{0.1f, 0.2f, 0.3f, 0.5f})) << "a fade changes only the alpha";
    EXPECT_EQ(label.color, (px::Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(marker.color, (px::Color{1, 0.5f, 0.5f, 1}));
    EXPECT_EQ(rect.anchoredPosition, (px::Vec2{40, -90.5f}));
    frames(2);
    EXPECT_EQ(image.fillAmount, 0.5f);
    EXPECT_EQ(image.color.a, 0);
    EXPECT_EQ(rect.anchoredPosition, (px::Vec2{40, -181}));
    // The fill, fade and position tweens were made on two different components, yet asking for
    // their game object covers them all.
    EXPECT_TRUE(!tweens().isTweening(panel));
}

// The object is moved while the delay still runs. Starting from -1 the path is 2 long, so half-way
// is 0. A start value remembered from the moment of creation would give 0.5 there.
TEST_F(TweenTest, ADelayedTweenStartsFromWhereItsTargetIsWhenTheDelayEnds) {
    auto& o = make("Shield");
    tweens().move(o, {1, 0, 0}, 0.25f).setDelay(0.125f).setEase(Ease::Linear);
    frames(1);
    o.transform().setPosition({-1, 0, 0});
    frames(1);  // delay over: starts from -1
    EXPECT_EQ(x(o), -1);
    frames(2);
    EXPECT_EQ(x(o), 0);
    frames(2);
    EXPECT_EQ(x(o), 1);
}

}  // namespace
