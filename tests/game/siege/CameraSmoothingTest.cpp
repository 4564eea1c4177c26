// The camera's spring smoothing and its arrival rounding, checked against the closed form of a
// critically damped spring.
#include "game/siege/SmoothDamp.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using phalanx::roundHalfEven;
using phalanx::smoothDamp;
using px::Vec3;

void expectNear(Vec3 a, Vec3 b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(CameraSmoothing, OneStepFollowsTheSpringsClosedForm) {
    // Smoothing time 1 s gives omega 2; half a second from rest one unit from the goal:
    // x = (1 + omega t) e^(-omega t) = 2 / e, v = -omega^2 t e^(-omega t) = -2 / e.
    Vec3 velocity;
    Vec3 p = smoothDamp({1, 0, 0}, {0, 0, 0}, velocity, 1.0f, 0.5f);
    EXPECT_NEAR(p.x, 2.0f / std::exp(1.0f), 1e-6f);
    EXPECT_NEAR(velocity.x, -2.0f / std::exp(1.0f), 1e-6f);
    EXPECT_EQ(p.y, 0);
    EXPECT_EQ(velocity.z, 0);

    // With a starting velocity: c = 0, v = 3 -> x = v t e^(-omega t), v' = v (1 - omega t) e^(-omega t).
    velocity = {0, 3, 0};
    p = smoothDamp({5, 5, 5}, {5, 5, 5}, velocity, 0.5f, 0.25f);  // omega 4, omega t = 1
    EXPECT_NEAR(p.y, 5 + 3 * 0.25f / std::exp(1.0f), 1e-6f);
    EXPECT_NEAR(velocity.y, 0, 1e-6f);
}

TEST(CameraSmoothing, StepsComposeExactlyWhileTheGoalStands) {
    // The spring is advanced exactly, so frame rate does not change where the camera ends up.
    const Vec3 start{-7, 22, 3}, goal{-4, 15, -14};
    Vec3 vOnce{1, -2, 0.5f}, vSixty = vOnce;
    Vec3 once = smoothDamp(start, goal, vOnce, 0.125f, 0.5f);
    Vec3 sixty = start;
    for (int i = 0; i < 30; ++i) sixty = smoothDamp(sixty, goal, vSixty, 0.125f, 0.5f / 30);
    expectNear(sixty, once, 1e-4f);
    expectNear(vSixty, vOnce, 1e-3f);
}

TEST(CameraSmoothing, FromRestItClosesInWithoutPassingTheGoal) {
    Vec3 velocity, p{10, -10, 0};
    float lastGap = 10;
    for (int frame = 0; frame < 120; ++frame) {
        p = smoothDamp(p, {0, 0, 0}, velocity, 0.125f, 1.0f / 60);
        ASSERT_GE(p.x, 0) << "frame " << frame;
        ASSERT_LE(p.y, 0) << "frame " << frame;
        ASSERT_LE(p.x, lastGap) << "frame " << frame;
        lastGap = p.x;
    }
    expectNear(p, {0, 0, 0}, 1e-5f);
}

// Rounding to floats must never hold the spring short of a goal that stands still: the arrival test
// compares rounded z values, so a camera resting one float step below 11.5 would never arrive at a boss
// standing at z 25.5. Each case glides from a start to a goal and must rest exactly on it.
TEST(CameraSmoothing, ComesToRestExactlyOnAStandingGoal) {
    struct Case {
        const char* what;
        Vec3 start, goal;
        float smoothTime, dt;
    } cases[] = {
        {"the boss view from the hero's start", {-4, 15, -38}, {-4, 15, 11.5f}, 0.125f, 1.0f / 60},
        {"the boss view on a fast display", {-4, 15, -38}, {-4, 15, 11.5f}, 0.125f, 1.0f / 240},
        {"the catapult hint's slow glide", {-4, 15, -38}, {-14, 15.000002f, -11.5f}, 0.5f, 1.0f / 144},
        {"far from the origin", {300, -7, 1000}, {-250.25f, 3.1f, 1003.7f}, 0.125f, 1.0f / 60},
        {"a small nudge", {2, 2, 2}, {2.001f, 2, 1.9999f}, 0.125f, 1.0f / 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Vec3 velocity, p = c.start;
        int frames = 0;
        while (p != c.goal && frames < 5000) p = smoothDamp(p, c.goal, velocity, c.smoothTime, c.dt), ++frames;
        ASSERT_EQ(p, c.goal) << "after " << frames << " frames: " << p.x << ", " << p.y << ", " << p.z;
        EXPECT_LT(frames * c.dt, 40 * c.smoothTime) << "lands in a bounded time";
        for (int i = 0; i < 120; ++i) {
            p = smoothDamp(p, c.goal, velocity, c.smoothTime, c.dt);
            ASSERT_EQ(p, c.goal) << "stays once there, frame " << i;
        }
        EXPECT_EQ(roundHalfEven(p.z), roundHalfEven(c.goal.z));
    }
}

TEST(CameraSmoothing, NoTimeChangesNothingAndAZeroSmoothingTimeSnaps) {
    Vec3 velocity{1, 2, 3};
    Vec3 p = smoothDamp({1, 1, 1}, {9, 9, 9}, velocity, 0.125f, 0);
    EXPECT_EQ(p, (Vec3{1, 1, 1}));
    EXPECT_EQ(velocity, (Vec3{1, 2, 3}));

    velocity = {};
    p = smoothDamp({1, 1, 1}, {9, 9, 9}, velocity, 0, 1.0f / 60);
    expectNear(p, {9, 9, 9}, 1e-4f);
    EXPECT_TRUE(std::isfinite(velocity.x));
}

TEST(CameraSmoothing, HalvesRoundToTheEvenNeighbour) {
    struct Case {
        float in, out;
    } cases[] = {{0.5f, 0},  {1.5f, 2},   {2.5f, 2},   {3.5f, 4},   {-0.5f, 0}, {-1.5f, -2},
                 {-2.5f, -2}, {-14.5f, -14}, {-13.5f, -14}, {2.4999f, 2}, {2.5001f, 3}, {-14.2f, -14},
                 {-13.8f, -14}, {7, 7}};
    for (const Case& c : cases) EXPECT_EQ(roundHalfEven(c.in), c.out) << c.in;
}

}  // namespace
