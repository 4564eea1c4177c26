#pragma once
// The way the hero runs to a point: round what stands between (walls, buildings) by the corners of
// the field's walking paths, and out of a corner he has run into. The player sees the field as a
// person does; the walking paths stand in for a person's eye for a way round.
#include "platform/core/Math.h"

#include <vector>

namespace autoplay {

class Route {
public:
    // Closer than this to a corner of the way counts as there.
    static constexpr float kCornerReach = 0.6f;
    // Frames of running that must move the hero at least kStuckDistance, and the frames of a sidestep
    // that gets him off what holds him.
    static constexpr int kStuckFrames = 40;
    static constexpr float kStuckDistance = 0.5f;
    static constexpr int kSidestepFrames = 30;

    // The direction (x, z) to run in this frame, from where the hero is towards the goal.
    px::Vec2 direction(px::Vec3 hero, px::Vec3 goal);
    // The hero is not running: what was learnt about being stuck no longer holds.
    void rest();
    // A new level: the way and its goal are gone.
    void forget();

private:
    void plan(px::Vec3 hero, px::Vec3 goal);

    px::Vec3 goal_;
    bool planned_ = false;
    std::vector<px::Vec3> corners_;
    std::size_t next_ = 0;
    int sincePlan_ = 0;
    // Positions of the last kStuckFrames frames of running, oldest first.
    std::vector<px::Vec3> trail_;
    int sidestep_ = 0;
    int sidestepSide_ = 1;
};

}  // namespace autoplay
