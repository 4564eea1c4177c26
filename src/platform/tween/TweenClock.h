#pragma once
// A tween's own clock: where it stands after a given time, counting its delay, duration and loops.
// Pure arithmetic with no engine types, so the timing rules can be checked on their own.
#include "platform/tween/Ease.h"

#include <cstdint>

namespace px {

// What a tween does when one cycle ends and another follows.
enum class LoopType : std::uint8_t {
    Restart,      // jump back to the start value and play again
    Yoyo,         // play backwards to the start, then forwards again
    Incremental,  // each cycle continues from where the last one ended, adding the same change again
};

inline constexpr int kEndlessLoops = -1;

struct TweenTiming {
    float delay = 0;     // seconds before the first cycle starts (once, not before every cycle)
    float duration = 0;  // seconds of one cycle; 0 lands on the end value at the first step after the delay
    int loops = 1;       // cycles to play, at least 1; kEndlessLoops never finishes
    LoopType loopType = LoopType::Restart;
};

struct TweenSample {
    enum class State : std::uint8_t {
        Waiting,   // still in the delay: nothing is applied
        Running,
        Finished,  // the last cycle is over: apply the final value and complete
    };
    State state = State::Waiting;
    long long cycle = 0;  // the cycle being played, from 0
    float time = 0;       // time fraction within the cycle, 0..1, already reversed on a yoyo's way back
};

// Times closer than this to a cycle's end count as having reached it, so that a sum of frame steps
// such as 25 x 0.02 s, which falls a hair short of 0.5 s in floating point, ends on the intended frame.
inline constexpr double kTimeSnap = 1e-6;

namespace detail {
inline TweenSample finishedSample(int loops, LoopType loopType) {
    const long long last = loops > 1 ? loops - 1 : 0;
    const bool backwards = loopType == LoopType::Yoyo && last % 2 == 1;
    return {TweenSample::State::Finished, last, backwards ? 0.0f : 1.0f};
}
}  // namespace detail

// Where a tween stands `active` seconds after its delay ended (negative while the delay runs), for a
// pace of `rate` cycles per second (1 / duration; 0 for a duration of 0). The tween phase keeps the
// rate rather than the duration, so that this, called for every tween in every frame, needs no
// division; it is inline for the same reason.
inline TweenSample sampleActive(double active, double rate, int loops, LoopType loopType) {
    if (active < -kTimeSnap) return {};
    // Nothing to play: the first step after the delay lands on the end, after every finite loop.
    if (!(rate > 0)) return detail::finishedSample(loops, loopType);

    double t = active > 0 ? active * rate : 0;
    long long cycle = 0;
    if (t >= 1) {
        if (t > 1e15) t = 1e15;  // keeps the cycle count representable
        cycle = static_cast<long long>(t);  // not negative, so this is the floor
        t -= static_cast<double>(cycle);
    }
    if (1 - t < kTimeSnap * rate) {
        ++cycle;
        t = 0;
    }
    if (loops != kEndlessLoops && cycle >= (loops > 1 ? loops : 1)) return detail::finishedSample(loops, loopType);
    const float within = static_cast<float>(t);
    const bool backwards = loopType == LoopType::Yoyo && cycle % 2 == 1;
    return {TweenSample::State::Running, cycle, backwards ? 1 - within : within};
}

// Where a tween with this timing stands `elapsed` seconds after it was started (delay included).
inline TweenSample sampleClock(const TweenTiming& timing, double elapsed) {
    const double delay = timing.delay > 0 ? timing.delay : 0.0;
    const double rate = timing.duration > 0 ? 1.0 / timing.duration : 0.0;
    return sampleActive(elapsed - delay, rate, timing.loops, timing.loopType);
}

// How far along the start-to-end change the value is for a sample: the eased time, plus the number of
// completed cycles for incremental loops. 0 is the start value, 1 the end value.
inline float blendOf(LoopType loopType, const TweenSample& sample, Ease ease, float overshoot, float period) {
    const float eased = evaluate(ease, sample.time, overshoot, period);
    if (loopType == LoopType::Incremental) return static_cast<float>(sample.cycle) + eased;
    return eased;
}

// start + (end - start) * blend, exact at blend 0 and 1.
inline float blendValue(float start, float end, float blend) {
    if (blend == 1.0f) return end;
    return start + (end - start) * blend;
}

// The extra height of a jump with `jumps` hops of `height` at time fraction t: one parabola per hop,
// peaking at `height` halfway through it and 0 exactly where every hop lands.
float jumpHeight(float t, float height, int jumps);

}  // namespace px
