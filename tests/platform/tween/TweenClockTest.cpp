// A tween's clock on its own: delay, duration, loops, and the blend they give.
#include "platform/tween/TweenClock.h"

#include <gtest/gtest.h>

#include <vector>

namespace px {
namespace {

using State = TweenSample::State;

// One sample of the clock: elapsed includes the delay, cycle counts from 0 and time is the place
// within the cycle, from 0 to 1. On a yoyo's way back time falls again, so 1.25 s of one-second
// cycles gives 0.75. For Waiting rows only the state is checked.
struct ClockCase {
    const char* name;
    TweenTiming timing;
    double elapsed;
    State state;
    long long cycle;
    float time;
    // Equal to time, except that incremental loops add the cycles already done: cycle 2 at 0.5
    // gives 2.5.
    float linearBlend;  // blendOf with a linear ease
};

// A finished clock stays on its last cycle, so three loops end on cycle 2 however late they are
// sampled. In the endless row, 1000.25 s at 0.5 s per cycle is 2000.5 cycles: cycle 2000, halfway
// through.
const std::vector<ClockCase> kClockCases = {
    {"in the delay", {0.5f, 1, 1, LoopType::Restart}, 0.25, State::Waiting, 0, 0, 0},
    {"delay just over", {0.5f, 1, 1, LoopType::Restart}, 0.5, State::Running, 0, 0, 0},
    {"halfway after the delay", {0.5f, 1, 1, LoopType::Restart}, 1.0, State::Running, 0, 0.5f, 0.5f},
    {"past the end", {0.5f, 1, 1, LoopType::Restart}, 1.75, State::Finished, 0, 1, 1},
    {"duration 0 lands at once", {0, 0, 1, LoopType::Restart}, 0, State::Finished, 0, 1, 1},
    {"duration 0 waits for its delay", {0.5f, 0, 1, LoopType::Restart}, 0.25, State::Waiting, 0, 0, 0},
    {"duration 0 after its delay", {0.5f, 0, 1, LoopType::Restart}, 0.5, State::Finished, 0, 1, 1},
    {"restart loops: second cycle", {0, 1, 3, LoopType::Restart}, 1.25, State::Running, 1, 0.25f, 0.25f},
    {"restart loops: done", {0, 1, 3, LoopType::Restart}, 3, State::Finished, 2, 1, 1},
    {"yoyo: way out", {0, 1, 2, LoopType::Yoyo}, 0.25, State::Running, 0, 0.25f, 0.25f},
    {"yoyo: way back", {0, 1, 2, LoopType::Yoyo}, 1.25, State::Running, 1, 0.75f, 0.75f},
    {"yoyo: two cycles end at the start", {0, 1, 2, LoopType::Yoyo}, 5, State::Finished, 1, 0, 0},
    {"yoyo: three cycles end at the end", {0, 1, 3, LoopType::Yoyo}, 5, State::Finished, 2, 1, 1},
    {"incremental: adds up across cycles", {0, 1, 3, LoopType::Incremental}, 2.5, State::Running, 2, 0.5f, 2.5f},
    {"incremental: done after three", {0, 1, 3, LoopType::Incremental}, 9, State::Finished, 2, 1, 3},
    {"endless never finishes", {0, 0.5f, kEndlessLoops, LoopType::Incremental}, 1000.25, State::Running, 2000, 0.5f, 2000.5f},
    {"delay comes once, not per cycle", {1, 1, 2, LoopType::Restart}, 2.5, State::Running, 1, 0.5f, 0.5f},
};

TEST(TweenClock, SamplesDelayDurationAndLoops) {
    for (const auto& c : kClockCases) {
        SCOPED_TRACE(c.name);
        TweenSample s = sampleClock(c.timing, c.elapsed);
        EXPECT_EQ(s.state, c.state);
        if (s.state == State::Waiting) continue;
        EXPECT_EQ(s.cycle, c.cycle);
        EXPECT_FLOAT_EQ(s.time, c.time);
        EXPECT_FLOAT_EQ(blendOf(c.timing.loopType, s, Ease::Linear, kDefaultOvershoot, 0), c.linearBlend);
    }
}

TEST(TweenClock, FrameStepsThatFallShortInFloatStillEndOnTime) {
    // 25 steps of 0.02 s add up to a little less than 0.5 in floating point.
    TweenTiming timing{0, 0.5f, 1, LoopType::Restart};
    double elapsed = 0;
    for (int i = 0; i < 24; ++i) elapsed += 0.02f;
    // After 24 steps, about 0.48 s, the tween must still run, so the clock's leeway has to be
    // smaller than one step.
    EXPECT_EQ(sampleClock(timing, elapsed).state, State::Running);
    elapsed += 0.02f;
    ASSERT_LT(elapsed, 0.5);
    EXPECT_EQ(sampleClock(timing, elapsed).state, State::Finished);
}

TEST(TweenClock, BlendFollowsTheEase) {
    TweenTiming timing{0, 1, 1, LoopType::Restart};
    EXPECT_FLOAT_EQ(blendOf(timing.loopType, sampleClock(timing, 0.5), kDefaultEase, kDefaultOvershoot, 0), 0.75f);
    // On a yoyo's way back the ease is played backwards in time.
    TweenTiming yoyo{0, 1, 2, LoopType::Yoyo};
    // At 1.25 s the time is 0.75, and 0.75^2 = 0.5625; easing the way back as a fresh start would
    // give 1 - 0.25^2 = 0.9375.
    EXPECT_FLOAT_EQ(blendOf(yoyo.loopType, sampleClock(yoyo, 1.25), Ease::InQuad, kDefaultOvershoot, 0), 0.5625f);
}

TEST(TweenClock, BlendValueIsExactAtBothEnds) {
    // 0.5 + (0.1 - 0.5) * 1 is not 0.1 in floating point; the end value must be.
    EXPECT_EQ(blendValue(0.5f, 0.1f, 1.0f), 0.1f);
    EXPECT_EQ(blendValue(0.5f, 0.1f, 0.0f), 0.5f);
    // A blend above 1 goes on past the end, 1 + (3 - 1) * 2.5 = 6, which incremental loops and
    // overshooting eases need.
    EXPECT_FLOAT_EQ(blendValue(1, 3, 2.5f), 6);
}

TEST(TweenClock, JumpHeightIsOneParabolaPerHop) {
    EXPECT_FLOAT_EQ(jumpHeight(0.5f, 2, 1), 2);
    // The arguments are time, height and hops; within a hop the result is 4 * h * t * (1 - t),
    // here 4 * 2 * 0.25 * 0.75 = 1.5.
    EXPECT_FLOAT_EQ(jumpHeight(0.25f, 2, 1), 1.5f);
    EXPECT_EQ(jumpHeight(1, 2, 1), 0);
    // With two hops, 0.25 is the top of the first and 0.5 the landing between them.
    EXPECT_FLOAT_EQ(jumpHeight(0.25f, 2, 2), 2);
    EXPECT_EQ(jumpHeight(0.5f, 2, 2), 0);
    EXPECT_EQ(jumpHeight(1, 2, 3), 0);
}

}  // namespace
}  // namespace px
