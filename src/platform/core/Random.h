#pragma once
// Seeded random numbers (xoshiro256**), the same sequence on every platform for a given seed.
#include "platform/core/Math.h"

#include <cstdint>

namespace px {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) { setSeed(seed); }
    void setSeed(std::uint64_t seed);
    std::uint64_t next();

    // min..max, both ends included; the ends are swapped when given in reverse.
    int range(int min, int max);
    float range(float min, float max);
    // 0..1, both ends included.
    float value();
    // A point inside the sphere of radius 1.
    Vec3 insideUnitSphere();

private:
    std::uint64_t s_[4];
};

// The current engine's random numbers for the game.
Random& random();

}  // namespace px
