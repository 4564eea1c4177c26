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
        return static_cast<float>(g + (c + drive * t) * decay);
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
