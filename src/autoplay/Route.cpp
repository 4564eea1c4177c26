#include "autoplay/Route.h"

#include "platform/nav/Navigation.h"

namespace autoplay {

namespace {

// The way is planned again this often (frames), as the hero drifts from it.
constexpr int kReplanFrames = 30;

px::Vec2 flat(px::Vec3 v) { return {v.x, v.z}; }

}  // namespace

void Route::plan(px::Vec3 hero, px::Vec3 goal) {
    goal_ = goal;
    planned_ = true;
    sincePlan_ = 0;
    next_ = 0;
    corners_.clear();
    const px::Navigation& nav = px::navigation();
    if (nav.hasNavMesh()) corners_ = nav.findPath(hero, goal);
    // Without a way (no walking paths, or none that gets there) he runs straight at the goal.
    if (corners_.empty()) corners_ = {goal};
    else corners_.back() = goal;
}

px::Vec2 Route::direction(px::Vec3 hero, px::Vec3 goal) {
    if (!planned_ || flat(goal - goal_).length() > kCornerReach || ++sincePlan_ >= kReplanFrames) plan(hero, goal);
    while (next_ + 1 < corners_.size() && flat(corners_[next_] - hero).length() < kCornerReach) ++next_;
    px::Vec2 way = flat(corners_[next_] - hero).normalized();

    trail_.push_back(hero);
    if (trail_.size() > std::size_t(kStuckFrames)) trail_.erase(trail_.begin());
    if (sidestep_ == 0 && trail_.size() == std::size_t(kStuckFrames) && flat(hero - trail_.front()).length() < kStuckDistance) {
        // Held by something the way does not know of: step aside, each time to the other side.
        sidestep_ = kSidestepFrames;
        sidestepSide_ = -sidestepSide_;
        trail_.clear();
    }
    if (sidestep_ > 0) {
        --sidestep_;
        if (sidestep_ == 0) planned_ = false;
        const px::Vec2 side{-way.y * float(sidestepSide_), way.x * float(sidestepSide_)};
        return (side + way * 0.25f).normalized();
    }
    return way;
}

void Route::rest() {
    trail_.clear();
    sidestep_ = 0;
}

void Route::forget() {
    planned_ = false;
    corners_.clear();
    rest();
}

}  // namespace autoplay
