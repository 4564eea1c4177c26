/*
 * Computes eased fractions curve by curve. evaluateCurve settles the two ends first, so its
 * formulas only see t strictly between 0 and 1, and then picks a formula by ease; the elastic,
 * bounce and flash shapes come from the helpers above it. The functions here share no state, and
 * results may leave 0..1 for the back and elastic curves.
 */
#include "platform/tween/Ease.h"

#include <algorithm>
#include <cmath>

namespace px {
namespace {

constexpr float kHalfPi = 1.57079632679489661923f;
constexpr float kPi = 3.14159265358979323846f;
constexpr float kTwoPi = 6.28318530717958647692f;

float outBounce(float t) {
    // Four parabolic arcs of falling heights; 7.5625 and 2.75 make them meet at 1.
    constexpr float k = 7.5625f, d = 2.75f;
    // k is d squared, so k * t * t is the square of t * d. At t = 1 the last arc gives 0.125
    // squared, 0.015625, plus 0.984375, which is 1.
    if (t < 1 / d) return k * t * t;
    if (t < 2 / d) { t -= 1.5f / d; return k * t * t + 0.75f; }
    if (t < 2.5f / d) { t -= 2.25f / d; return k * t * t + 0.9375f; }
    t -= 2.625f / d;
    return k * t * t + 0.984375f;
}

float inElastic(float t, float p) {
    // A quarter period of shift puts the sine at -1 when t reaches 1, so the curve ends on -1 * -1
    // = 1.
    float s = p / 4;
    t -= 1;
    return -std::exp2(10 * t) * std::sin((t - s) * kTwoPi / p);
}

float outElastic(float t, float p) {
    float s = p / 4;
    // At t = 0 the sine is -1 and the sum 0; the swing then fades to about 0.001 of its size by t
    // = 1.
    return std::exp2(-10 * t) * std::sin((t - s) * kTwoPi / p) + 1;
}

float inOutElastic(float t, float p) {
    float s = p / 4;
    // t now runs from -1 to 1, and both halves give 0.5 at the middle: -0.5 * -1, and 0.5 * -1 +
    // 1.
    t = 2 * t - 1;
    if (t < 0) return -0.5f * std::exp2(10 * t) * std::sin((t - s) * kTwoPi / p);
    return 0.5f * std::exp2(-10 * t) * std::sin((t - s) * kTwoPi / p) + 1;
}

bool isFlash(Ease e) { return e == Ease::Flash || e == Ease::InFlash || e == Ease::OutFlash || e == Ease::InOutFlash; }

int flashLegs(float overshoot) {
    // Written negated so that NaN also gives one leg.
    if (!(overshoot >= 1)) return 1;
    // The cap keeps the result within int. The default overshoot of 1.70158 rounds to 2 legs, so
    // such a flash ends at 0.
    return static_cast<int>(std::lround(std::min(overshoot, 1.0e6f)));
}

// Where a flash ends: back at the start after an even number of legs, at the end after an odd one.
float flashEnd(float overshoot) { return flashLegs(overshoot) % 2 == 0 ? 0.0f : 1.0f; }

float inOutQuad(float t) { return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t); }

// The flash family: `pace` is the time fraction after the family's pacing curve, t the raw fraction.
float flash(float pace, float t, float overshoot, float period) {
    int legs = flashLegs(overshoot);
    // With 4 legs, an even pace and t = 0.375, phase is 1.5: halfway along leg 1, so wave is 0.5.
    // rest is 0, and a period of 1 gives strength 0.625, so the result is 0.3125.
    float phase = pace * static_cast<float>(legs);
    float leg = std::floor(phase);
    float within = phase - leg;
    // Even legs run from start to end, odd legs back again.
    float wave = static_cast<long long>(leg) % 2 == 0 ? within : 1 - within;
    float rest = flashEnd(overshoot);
    float decay = std::clamp(period, -1.0f, 1.0f);
    float strength = 1;
    // Strength depends on raw time, not on pace. At t = 0.5 a decay of 1 leaves 0.5, and -1 leaves
    // 0.25.
    if (decay > 0) strength = 1 - decay * t;
    else if (decay < 0) strength = 1 + decay * t * (2 - t);
    return rest + (wave - rest) * strength;
}

}  // namespace

namespace detail {
float evaluateCurve(Ease ease, float t, float overshoot, float period) {
    // The ends are exact for every curve, whatever rounding the formulas would give there.
    if (!(t > 0)) return 0;
    if (t >= 1) return isFlash(ease) ? flashEnd(overshoot) : 1;
    const float s = overshoot;
    switch (ease) {
    case Ease::Linear: return t;

    case Ease::InSine: return 1 - std::cos(t * kHalfPi);
    case Ease::OutSine: return std::sin(t * kHalfPi);
    case Ease::InOutSine: return 0.5f * (1 - std::cos(kPi * t));

    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2 - t);
    case Ease::InOutQuad: return inOutQuad(t);

    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: { float u = 1 - t; return 1 - u * u * u; }
    case Ease::InOutCubic: {
        if (t < 0.5f) return 4 * t * t * t;
        // u falls from 1 to 0 over the second half. Both branches give 0.5 at t = 0.5: 4 * 0.125
        // and 1 - 1 / 2. The quart and quint versions join the same way, with factors 8 and 16.
        float u = 2 - 2 * t;
        return 1 - u * u * u / 2;
    }

    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: { float u = 1 - t; return 1 - u * u * u * u; }
    case Ease::InOutQuart: {
        if (t < 0.5f) return 8 * t * t * t * t;
        float u = 2 - 2 * t;
        return 1 - u * u * u * u / 2;
    }

    case Ease::InQuint: return t * t * t * t * t;
    case Ease::OutQuint: { float u = 1 - t; return 1 - u * u * u * u * u; }
    case Ease::InOutQuint: {
        if (t < 0.5f) return 16 * t * t * t * t * t;
        float u = 2 - 2 * t;
        return 1 - u * u * u * u * u / 2;
    }

    // Close to t = 0 this is about 0.001, not 0; the end checks above supply the exact 0, as they
    // do the exact 1 for out-expo.
    case Ease::InExpo: return std::exp2(10 * (t - 1));
    case Ease::OutExpo: return 1 - std::exp2(-10 * t);
    case Ease::InOutExpo:
        if (t < 0.5f) return 0.5f * std::exp2(20 * t - 10);
        return 1 - 0.5f * std::exp2(10 - 20 * t);

    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: { float u = t - 1; return std::sqrt(1 - u * u); }
    case Ease::InOutCirc: {
        if (t < 0.5f) return 0.5f * (1 - std::sqrt(1 - 4 * t * t));
        float u = 2 * t - 2;
        return 0.5f * (std::sqrt(1 - u * u) + 1);
    }

    // Goes below 0 early on: with the default overshoot, t = 0.5 gives about -0.088.
    case Ease::InBack: return t * t * ((s + 1) * t - s);
    case Ease::OutBack: { float u = t - 1; return u * u * ((s + 1) * u + s) + 1; }
    case Ease::InOutBack: {
        // Penner's in-out-back scales the overshoot by 1.525 so that each half overshoots like the whole.
        float s2 = s * 1.525f;
        float u = 2 * t;
        if (u < 1) return 0.5f * u * u * ((s2 + 1) * u - s2);
        u -= 2;
        return 0.5f * (u * u * ((s2 + 1) * u + s2) + 2);
    }

    case Ease::InElastic: return inElastic(t, period > 0 ? period : 0.3f);
    case Ease::OutElastic: return outElastic(t, period > 0 ? period : 0.3f);
    case Ease::InOutElastic: return inOutElastic(t, period > 0 ? period : 0.45f);

    case Ease::InBounce: return 1 - outBounce(1 - t);
    case Ease::OutBounce: return outBounce(t);
    case Ease::InOutBounce: return t < 0.5f ? 0.5f * (1 - outBounce(1 - 2 * t)) : 0.5f * outBounce(2 * t - 1) + 0.5f;

    case Ease::Flash: return flash(t, t, overshoot, period);
    case Ease::InFlash: return flash(t * t, t, overshoot, period);
    case Ease::OutFlash: return flash(t * (2 - t), t, overshoot, period);
    case Ease::InOutFlash: return flash(inOutQuad(t), t, overshoot, period);
    }
    // Reached only by a value outside the enum, which then moves linearly.
    return t;
}
}  // namespace detail

// Returns string literals, so the pointer stays valid for the whole run. A new Ease needs a case
// here and in evaluateCurve.
const char* easeName(Ease ease) {
    switch (ease) {
    case Ease::Linear: return "Linear";
    case Ease::InSine: return "InSine";
    case Ease::OutSine: return "OutSine";
    case Ease::InOutSine: return "InOutSine";
    case Ease::InQuad: return "InQuad";
    case Ease::OutQuad: return "OutQuad";
    case Ease::InOutQuad: return "InOutQuad";
    case Ease::InCubic: return "InCubic";
    case Ease::OutCubic: return "OutCubic";
    case Ease::InOutCubic: return "InOutCubic";
    case Ease::InQuart: return "InQuart";
    case Ease::OutQuart: return "OutQuart";
    case Ease::InOutQuart: return "InOutQuart";
    case Ease::InQuint: return "InQuint";
    case Ease::OutQuint: return "OutQuint";
    case Ease::InOutQuint: return "InOutQuint";
    case Ease::InExpo: return "InExpo";
    case Ease::OutExpo: return "OutExpo";
    case Ease::InOutExpo: return "InOutExpo";
    case Ease::InCirc: return "InCirc";
    case Ease::OutCirc: return "OutCirc";
    case Ease::InOutCirc: return "InOutCirc";
    case Ease::InBack: return "InBack";
    case Ease::OutBack: return "OutBack";
    case Ease::InOutBack: return "InOutBack";
    case Ease::InElastic: return "InElastic";
    case Ease::OutElastic: return "OutElastic";
    case Ease::InOutElastic: return "InOutElastic";
    case Ease::InBounce: return "InBounce";
    case Ease::OutBounce: return "OutBounce";
    case Ease::InOutBounce: return "InOutBounce";
    case Ease::Flash: return "Flash";
    case Ease::InFlash: return "InFlash";
    case Ease::OutFlash: return "OutFlash";
    case Ease::InOutFlash: return "InOutFlash";
    }
    return "?";
}

}  // namespace px
