#pragma once
// Easing curves for tweens: how a tween's value moves from its start (0) to its end (1) as its time runs
// from 0 to 1. The classic in/out families follow Robert Penner's equations.
#include <cstdint>

namespace px {

enum class Ease : std::uint8_t {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
    // The value pulses between start and end: see evaluate().
    Flash, InFlash, OutFlash, InOutFlash,
};

// The ease a tween gets when none is chosen.
inline constexpr Ease kDefaultEase = Ease::OutQuad;
// The back eases' overshoot: 1.70158 makes out-back pass its end by 10 %.
inline constexpr float kDefaultOvershoot = 1.70158f;
// 0 picks each curve's own default (no decay for the flash family).
inline constexpr float kDefaultPeriod = 0.0f;

// The eased fraction for a time fraction t; t is clamped to 0..1. Every curve gives exactly 0 at t = 0
// and exactly 1 at t = 1, except the flash family with an even pulse count, which ends at 0.
//
// overshoot:
//   back eases   how far the curve pulls back before (in) or passes beyond (out) its end; 0 turns in-back
//                into in-cubic.
//   flash family the number of pulses N (rounded to the nearest whole number, at least 1). The value
//                goes start -> end -> start -> ... N legs in all, so an even N ends at the start value and
//                an odd N at the end value. Flash keeps an even pace; InFlash starts slow and speeds up,
//                OutFlash starts fast and slows down, InOutFlash does both (the pace follows in-quad,
//                out-quad and in-out-quad of t).
//   others       unused.
// period:
//   elastic      the oscillation's period as a fraction of the tween; 0 (or less) picks 0.3, and 0.45
//                for in-out-elastic. The amplitude is always 1.
//   flash family the decay of the pulses, clamped to -1..1. 0: no decay, every pulse reaches the full
//                range. Above 0: the pulses shrink evenly over the tween towards the value the curve ends
//                at; at 1 they have died away completely at the end. Below 0: the same decay, but most
//                of it happens early (the strength falls along out-quad), so -1 leaves weak pulses for
//                most of the tween. The curve still starts at 0 and still ends where the count says.
//   others       unused.
inline float evaluate(Ease ease, float t, float overshoot = kDefaultOvershoot, float period = kDefaultPeriod);

namespace detail {
float evaluateCurve(Ease ease, float t, float overshoot, float period);
}

// The default ease and linear, which most tweens use, are worked out inline, ends included: the tween
// phase calls this for every running tween in every frame, and at the end of every tween.
inline float evaluate(Ease ease, float t, float overshoot, float period) {
    if (ease == Ease::OutQuad || ease == Ease::Linear) {
        if (!(t > 0)) return 0;
        if (t >= 1) return 1;
        return ease == Ease::OutQuad ? t * (2 - t) : t;
    }
    return detail::evaluateCurve(ease, t, overshoot, period);
}

// The ease's name as written in code ("OutBack"), for messages; "?" for a value outside the enum.
const char* easeName(Ease ease);

}  // namespace px
