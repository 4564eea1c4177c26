/*
 * Works out hop heights: t = 0.25 with 2 jumps gives within 0.5, so the full height.
 */
#include "platform/tween/TweenClock.h"

#include <algorithm>
#include <cmath>

namespace px {
float jumpHeight(float t, float height, int jumps) {
    if (jumps < 1) jumps = 1;
    float hops = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(jumps);
    float within = hops - std::floor(hops);
    return height * 4 * within * (1 - within);
}

}  // namespace px
