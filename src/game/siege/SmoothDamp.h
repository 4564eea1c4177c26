#pragma once
// Critically damped spring smoothing, the camera's way of gliding after what it shows.
//
// The position is treated as a spring of angular frequency omega = 2 / smoothTime pulled towards the
// goal with critical damping, so it closes in as fast as it can without swinging past a goal that
// stands still (unless it already moves towards the goal faster than the spring would). Each call
// advances the spring exactly by dt seconds with the goal held fixed over that time:
//
//   x(t) = g + (c + (v + omega c) t) e^(-omega t),   v(t) = (v - omega (v + omega c) t) e^(-omega t)
//
// where c is the start's offset from the goal and v the velocity. There is no speed limit. Starting at
// rest, the gap has shrunk to about 41 % after smoothTime and to under 1 % after 3.3 smoothTime.
// Float rounding never holds the position short of a goal that stands still: it comes to rest on
// exactly the goal's value, so comparisons with the goal (the camera's arrival test) come true.
#include "platform/core/Math.h"

namespace phalanx {

// Smoothing times below this are treated as this, so a zero or negative time snaps almost at once
// instead of dividing by zero.
inline constexpr float kMinSmoothTime = 1e-4f;

// One step of the spring from current towards goal. velocity is the spring's state in units per
// second: read and written, and shared by every caller who smooths the same object. smoothTime in
// seconds (0.125 for the camera), dt the elapsed seconds; dt <= 0 leaves everything as it is.
px::Vec3 smoothDamp(px::Vec3 current, px::Vec3 goal, px::Vec3& velocity, float smoothTime, float dt);

// Rounds to the nearest whole number, a half going to the even neighbour (2.5 -> 2, 3.5 -> 4,
// -2.5 -> -2), whatever the processor's rounding mode is.
float roundHalfEven(float value);

}  // namespace phalanx
