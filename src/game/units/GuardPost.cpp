/*
 * Answers what guardPost asks each frame: whom to engage, whether that target has fallen and
 * whether the guard is home. Nothing is stored here; guardPost keeps the results in the unit it
 * moves. A target is read through the component that holds its health.
 */
#include "game/units/GuardPost.h"

#include "game/hero/CharacterHandler.h"
#include "game/units/ChariotHandler.h"
#include "game/units/SpartanHandler.h"
#include "platform/tween/Tweens.h"

#include <cmath>

namespace phalanx::units {

px::Ref<px::GameObject> nearestEngageable(const std::vector<px::Ref<px::GameObject>>& army, px::Vec3 from) {
    px::GameObject* nearest = closest(army, from);
    if (!nearest || !(px::distance(nearest->transform().position(), from) < kEngageDistance)) return {};
    return px::Ref<px::GameObject>(nearest);
}

bool hasFallen(const px::GameObject& unit) {
    if (unit.name == "Player") return unit.getComponent<CharacterHandler>()->SpartanHealth <= 0;
    if (unit.compareTag("PlayerArmyChariot")) return unit.getComponent<ChariotHandler>()->SpartanHealth < 1;
    // Whatever is neither the hero nor a chariot must carry a SpartanHandler, as the lookup is
    // used unchecked.
    return unit.getComponent<SpartanHandler>()->SpartanHealth < 1;
}

// Rounded coordinates are compared, not a distance: for a post at x 2.4, x 1.6 is home (both give
// 2) but 2.6 is not (3).
bool isAtPost(px::Vec3 position, px::Vec3 post) {
    // nearbyint rounds halves to the even neighbour under the default rounding mode.
    return std::nearbyint(position.x) == std::nearbyint(post.x) && std::nearbyint(position.z) == std::nearbyint(post.z);
}

void turnTo(px::GameObject& object, px::Vec3 euler, bool local) {
    if (local) px::tweens().rotateLocal(object, euler, 0);
    else px::tweens().rotate(object, euler, 0);
}

}  // namespace phalanx::units
