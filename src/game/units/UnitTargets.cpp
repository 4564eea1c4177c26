/*
 * Picks targets from a list by distance and moves or turns objects by writing straight to their
 * transforms, keeping nothing between calls, so a caller repeats a step or a turn for as long as
 * it needs it.
 */
#include "game/units/UnitTargets.h"

#include "platform/core/Scene.h"

#include <limits>

namespace phalanx::units {

px::GameObject* closest(const ObjectList& list, px::Vec3 from) {
    px::GameObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const px::Ref<px::GameObject>& entry : list) {
        px::GameObject* candidate = entry.get();
        if (!candidate) continue;
        const float d = (candidate->transform().position() - from).sqrLength();
        if (d < bestDistance) {
            bestDistance = d;
            best = candidate;
        }
    }
    return best;
}

void stepTowards(px::GameObject& object, px::Vec3 goal, float distance) {
    px::Transform& t = object.transform();
    const px::Vec3 from = t.position();
    const px::Vec3 way = goal - from;
    const float left = way.length();
    // With 10 left and a distance of 4 it covers 0.4 of the way; with 3 left it lands on the goal.
    // An object already there takes the first branch for a distance of 0 or more, so it does not
    // divide by zero.
    t.setPosition(left <= distance ? goal : from + way * (distance / left));
}

void faceFlat(px::GameObject& unit, px::Vec3 point) {
    px::Transform& t = unit.transform();
    t.lookAt({point.x, t.position().y, point.z});
}

void faceCamera(px::GameObject& object, const px::GameObject& camera) { object.transform().lookAt(camera.transform().position()); }

px::GameObject& mainCamera() {
    px::GameObject* camera = px::scene().find("MainCamera");
    if (!camera) throw px::MissingReference("no object named \"MainCamera\" for badges and bars to face");
    return *camera;
}

}  // namespace phalanx::units
