#include "game/siege/SmoothDamp.h"

#include <algorithm>
#include <cmath>

namespace phalanx {

px::Vec3 smoothDamp(px::Vec3 current, px::Vec3 goal, px::Vec3& velocity, float smoothTime, float dt) {
    if (!(dt > 0)) return current;
    const double omega = 2.0 / std::max(smoothTime, kMinSmoothTime);
    const double t = dt;
    const double decay = std::exp(-omega * t);
    auto axis = [&](float c0, float g, float& v) {
        const double c = double(c0) - g;
        const double drive = double(v) + omega * c;
        v = static_cast<float>((double(v) - omega * drive * t) * decay);
        const double next = g + (c + drive * t) * decay;
        float landed = static_cast<float>(next);
        // Close to the goal a step can be smaller than half the gap between two floats and round back
        // to where it started, for ever. A step that heads for the goal therefore moves at least to
        // the next float on the way, so the position comes to rest exactly on a goal that stands.
        if (landed == c0 && (next - c0) * (double(g) - c0) > 0) landed = std::nextafter(c0, g);
        return landed;
    };
    return {axis(current.x, goal.x, velocity.x), axis(current.y, goal.y, velocity.y), axis(current.z, goal.z, velocity.z)};
}

float roundHalfEven(float value) {
    const float down = std::floor(value);
    const float fraction = value - down;
    if (fraction < 0.5f) return down;
    if (fraction > 0.5f) return down + 1;
    return std::fmod(down, 2.0f) == 0 ? down : down + 1;
}

}  // namespace phalanx
