#include "autoplay/Planner.h"

#include <limits>

namespace autoplay {

namespace {

constexpr const char* kNextLevelLabel = "NEXT LEVEL";

Goal walkTo(px::Vec3 point, float reach, const char* why) {
    Goal g;
    g.kind = Goal::Kind::WalkTo;
    g.point = point;
    g.reach = reach;
    g.why = why;
    return g;
}

float flatDistance(px::Vec3 a, px::Vec3 b) { return px::Vec2{a.x - b.x, a.z - b.z}.length(); }

const px::Vec3* nearest(const std::vector<px::Vec3>& points, px::Vec3 from) {
    const px::Vec3* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (const px::Vec3& p : points)
        if (float d = flatDistance(p, from); d < bestDistance) {
            best = &p;
            bestDistance = d;
        }
    return best;
}

}  // namespace

Goal Planner::next(const View& view) const {
    if (!view.playing) return {};
    for (auto decide : {nextLevel, capture, fireSiege, collect})
        if (auto goal = decide(view)) return *goal;
    return {};
}

std::optional<Goal> Planner::nextLevel(const View& view) {
    if (!view.button(kNextLevelLabel)) return std::nullopt;
    Goal g;
    g.kind = Goal::Kind::Tap;
    g.label = kNextLevelLabel;
    g.why = "nextLevel";
    return g;
}

std::optional<Goal> Planner::capture(const View& view) {
    auto areas = view.zonesTagged("CaptureArea");
    if (areas.empty()) return std::nullopt;
    // Its middle: the hero is taken in at its edge on the way.
    return walkTo(areas.front()->centre, 0.3f, "capture");
}

std::optional<Goal> Planner::fireSiege(const View& view) {
    for (std::string_view tag : {"CatapultTrigger", "ArrowRainTrigger"})
        for (const Zone* zone : view.zonesTagged(tag))
            if (zone->ready) return walkTo(zone->centre, 0.3f, "fireSiege");
    return std::nullopt;
}

std::optional<Goal> Planner::collect(const View& view) {
    if (view.pile) return walkTo(*view.pile, 0.3f, "collect");
    std::vector<px::Vec3> loose = view.looseOwnShields;
    loose.insert(loose.end(), view.looseEnemyShields.begin(), view.looseEnemyShields.end());
    if (const px::Vec3* shield = nearest(loose, view.hero)) return walkTo(*shield, 0.2f, "collect");
    return std::nullopt;
}

}  // namespace autoplay
