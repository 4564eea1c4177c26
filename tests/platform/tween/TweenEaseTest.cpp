// The ease curves at fixed points. Expected values are worked out by hand from Penner's equations
// (overshoot 1.70158, elastic period 0.3 and 0.45 for in-out, amplitude 1), not taken from the code.
#include "platform/tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace px {
namespace {

struct EasePoints {
    Ease ease;
    float at25, at50, at75;
};

// For the powers: in = t^n, out = 1 - (1 - t)^n, in-out = 2^(n-1) t^n below the middle.
// Sine: 1 - cos(pi t / 2), sin(pi t / 2), (1 - cos(pi t)) / 2.
// Expo: 2^(10 (t - 1)), 1 - 2^(-10 t); in-out 2^(20 t - 10) / 2 below the middle.
// Circ: 1 - sqrt(1 - t^2), sqrt(1 - (t - 1)^2).
// Back: t^2 ((s + 1) t - s); in-out uses s * 1.525 on each half.
// Elastic: -2^(10 (t - 1)) sin((t - 1 - p / 4) 2 pi / p); at these points the sine lands on 1 or +-1/2
// (the in-out one at 130 and 310 degrees: sin = +-0.76604444).
// Bounce: 7.5625 t^2 arcs at 1/2.75, 2/2.75, 2.5/2.75.
const std::vector<EasePoints> kTable = {
    {Ease::Linear, 0.25f, 0.5f, 0.75f},
    {Ease::InSine, 0.0761204675f, 0.2928932188f, 0.6173165676f},
    {Ease::OutSine, 0.3826834324f, 0.7071067812f, 0.9238795325f},
    {Ease::InOutSine, 0.1464466094f, 0.5f, 0.8535533906f},
    {Ease::InQuad, 0.0625f, 0.25f, 0.5625f},
    {Ease::OutQuad, 0.4375f, 0.75f, 0.9375f},
    {Ease::InOutQuad, 0.125f, 0.5f, 0.875f},
    {Ease::InCubic, 0.015625f, 0.125f, 0.421875f},
    {Ease::OutCubic, 0.578125f, 0.875f, 0.984375f},
    {Ease::InOutCubic, 0.0625f, 0.5f, 0.9375f},
    {Ease::InQuart, 0.00390625f, 0.0625f, 0.31640625f},
    {Ease::OutQuart, 0.68359375f, 0.9375f, 0.99609375f},
    {Ease::InOutQuart, 0.03125f, 0.5f, 0.96875f},
    {Ease::InQuint, 0.0009765625f, 0.03125f, 0.2373046875f},
    {Ease::OutQuint, 0.7626953125f, 0.96875f, 0.9990234375f},
    {Ease::InOutQuint, 0.015625f, 0.5f, 0.984375f},
    {Ease::InExpo, 0.0055242717f, 0.03125f, 0.1767766953f},
    {Ease::OutExpo, 0.8232233047f, 0.96875f, 0.9944757283f},
    {Ease::InOutExpo, 0.015625f, 0.5f, 0.984375f},
    {Ease::InCirc, 0.0317541634f, 0.1339745962f, 0.3385621722f},
    {Ease::OutCirc, 0.6614378278f, 0.8660254038f, 0.9682458366f},
    {Ease::InOutCirc, 0.0669872981f, 0.5f, 0.9330127019f},
    {Ease::InBack, -0.0641365625f, -0.0876975f, 0.1825903125f},
    {Ease::OutBack, 0.8174096875f, 1.0876975f, 1.0641365625f},
    {Ease::InOutBack, -0.0996818437f, 0.5f, 1.0996818437f},
    {Ease::InElastic, -0.0055242717f, -0.015625f, 0.0883883476f},
    {Ease::OutElastic, 0.9116116524f, 1.015625f, 1.0055242717f},
    {Ease::InOutElastic, 0.0119694444f, 0.5f, 0.9880305556f},
    {Ease::InBounce, 0.02734375f, 0.234375f, 0.52734375f},
    {Ease::OutBounce, 0.47265625f, 0.765625f, 0.97265625f},
    {Ease::InOutBounce, 0.1171875f, 0.5f, 0.8828125f},
};

constexpr float kTolerance = 2e-6f;

TEST(TweenEase, EveryCurveAtQuarterPoints) {
    for (const auto& row : kTable) {
        SCOPED_TRACE(easeName(row.ease));
        EXPECT_EQ(evaluate(row.ease, 0.0f), 0.0f);
        EXPECT_NEAR(evaluate(row.ease, 0.25f), row.at25, kTolerance);
        EXPECT_NEAR(evaluate(row.ease, 0.5f), row.at50, kTolerance);
        EXPECT_NEAR(evaluate(row.ease, 0.75f), row.at75, kTolerance);
        EXPECT_EQ(evaluate(row.ease, 1.0f), 1.0f);
        // Time outside 0..1 is held at the ends.
        EXPECT_EQ(evaluate(row.ease, -0.5f), 0.0f);
        EXPECT_EQ(evaluate(row.ease, 1.5f), 1.0f);
    }
}

TEST(TweenEase, OutBackPassesItsEndByTenPercent) {
    // The peak of u^2 ((s + 1) u + s) + 1, u = t - 1, lies at u = -2 s / (3 (s + 1)).
    const float s = kDefaultOvershoot;
    const float peakT = 1 - 2 * s / (3 * (s + 1));
    EXPECT_NEAR(evaluate(Ease::OutBack, peakT), 1.1f, 1e-5f);
    EXPECT_LT(evaluate(Ease::OutBack, peakT - 0.05f), evaluate(Ease::OutBack, peakT));
    EXPECT_LT(evaluate(Ease::OutBack, peakT + 0.05f), evaluate(Ease::OutBack, peakT));
    // A chosen overshoot replaces the default; 0 leaves a plain cubic.
    EXPECT_NEAR(evaluate(Ease::OutBack, 0.5f, 3.0f), 1.25f, kTolerance);  // 0.25 * (-2 + 3) + 1
    EXPECT_NEAR(evaluate(Ease::OutBack, 0.5f, 0.0f), 0.875f, kTolerance);
}

TEST(TweenEase, ElasticTakesAChosenPeriod) {
    // Period 0.5, s = 0.125: at t = 0.5, 2^-5 sin((0.5 - 0.125) 4 pi) = sin(1.5 pi) / 32 = -1/32.
    EXPECT_NEAR(evaluate(Ease::OutElastic, 0.5f, kDefaultOvershoot, 0.5f), 1 - 0.03125f, kTolerance);
}

struct FlashPoints {
    Ease ease;
    float pulses, period;
    float at0, at25, at50, at75, at100;
};

// Two legs: start -> end -> start. Flash keeps an even pace, so the peak is at the middle; InFlash's
// pace is t^2 (peak at t = 0.707), OutFlash's 1 - (1 - t)^2, InOutFlash's in-out-quad.
const std::vector<FlashPoints> kFlashTable = {
    {Ease::Flash, 2, 0, 0, 0.5f, 1, 0.5f, 0},
    {Ease::InFlash, 2, 0, 0, 0.125f, 0.5f, 0.875f, 0},
    {Ease::OutFlash, 2, 0, 0, 0.875f, 0.5f, 0.125f, 0},
    {Ease::InOutFlash, 2, 0, 0, 0.25f, 1, 0.25f, 0},
    // Three legs end at the end value.
    {Ease::Flash, 3, 0, 0, 0.75f, 0.5f, 0.25f, 1},
    // Four legs: two full pulses, back at the start.
    {Ease::Flash, 4, 0, 0, 1, 0, 1, 0},
    // A pulse count is a whole number: 2.4 plays as 2.
    {Ease::Flash, 2.4f, 0, 0, 0.5f, 1, 0.5f, 0},
    // Decay 1: the pulses shrink along 1 - t towards the final value (0 here).
    {Ease::Flash, 2, 1, 0, 0.375f, 0.5f, 0.125f, 0},
    // Decay -1: the strength falls along 1 - t (2 - t), mostly early.
    {Ease::Flash, 2, -1, 0, 0.5f * 0.5625f, 0.25f, 0.5f * 0.0625f, 0},
    // With three legs the decay closes in on the end value: at 0.5 the wave is 0.5, strength 0.5.
    {Ease::Flash, 3, 1, 0, 1 - 0.25f * 0.75f, 0.75f, 1 - 0.75f * 0.25f, 1},
};

TEST(TweenEase, FlashPulsesBetweenStartAndEnd) {
    for (const auto& row : kFlashTable) {
        SCOPED_TRACE(::testing::Message() << easeName(row.ease) << " pulses " << row.pulses << " period " << row.period);
        EXPECT_EQ(evaluate(row.ease, 0.0f, row.pulses, row.period), row.at0);
        EXPECT_NEAR(evaluate(row.ease, 0.25f, row.pulses, row.period), row.at25, kTolerance);
        EXPECT_NEAR(evaluate(row.ease, 0.5f, row.pulses, row.period), row.at50, kTolerance);
        EXPECT_NEAR(evaluate(row.ease, 0.75f, row.pulses, row.period), row.at75, kTolerance);
        EXPECT_EQ(evaluate(row.ease, 1.0f, row.pulses, row.period), row.at100);
    }
}

TEST(TweenEase, InFlashPeaksOnceBetweenTwoLegs) {
    // The wall's hit flash: in-flash, 2 pulses, no decay. It reaches the end value once, where
    // t^2 * 2 = 1, and stays within start..end throughout.
    const float peak = std::sqrt(0.5f);
    EXPECT_NEAR(evaluate(Ease::InFlash, peak, 2, 0), 1.0f, 1e-6f);
    for (int i = 0; i <= 100; ++i) {
        float v = evaluate(Ease::InFlash, i / 100.0f, 2, 0);
        EXPECT_GE(v, 0.0f);
        EXPECT_LE(v, 1.0f);
    }
}

}  // namespace
}  // namespace px
