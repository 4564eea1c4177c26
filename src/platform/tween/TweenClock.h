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

// Where a tween with this timing stands `elapsed` seconds after it was started (delay included).
TweenSample sampleClock(const TweenTiming& timing, double elapsed);

// How far along the start-to-end change the value is for a sample: the eased time, plus the number of
// completed cycles for incremental loops. 0 is the start value, 1 the end value.
float blendOf(const TweenTiming& timing, const TweenSample& sample, Ease ease, float overshoot, float period);

// start + (end - start) * blend, exact at blend 0 and 1.
inline float blendValue(float start, float end, float blend) {
    if (blend == 1.0f) return end;
    return start + (end - start) * blend;
}

// The extra height of a jump with `jumps` hops of `height` at time fraction t: one parabola per hop,
// peaking at `height` halfway through it and 0 exactly where every hop lands.
float jumpHeight(float t, float height, int jumps);

}  // namespace px
