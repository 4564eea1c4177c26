#pragma once
// How every unit kind leaves the field: the shield it carried drops as a pickup for the hero, and the
// body sinks into the ground and is removed. Each unit's death (the allied soldier's, the enemy's, the
// boss's, the chariot's) plays its own animation and tells the lists it belongs to; these are the steps
// they share.
#include "platform/core/GameObject.h"

#include <functional>
#include <string>
#include <vector>

namespace phalanx::units {

using ObjectList = std::vector<px::Ref<px::GameObject>>;

// The dropped shield spins up to this height, falls, and settles flat at kShieldRestHeight.
constexpr float kShieldFlyHeight = 3.0f;
constexpr float kShieldRestHeight = 0.1f;
// Below this height on its way down it stops spinning and lies down.
constexpr float kShieldSettleHeight = 0.2f;
// The body starts to sink this long after death and is gone this much later, at this local height.
constexpr float kSinkDelaySeconds = 4.5f;
constexpr float kSinkSeconds = 0.5f;
constexpr float kSinkDepth = -0.5f;

// Drops the shield a unit carries: it is shown, leaves the unit (keeping its place in the world), and
// its own pickup volume (a trigger switched off while carried) is switched on. It flies up spinning to
// height 3 in 0.5 s, falls back, and once down to 0.2 lies flat with a random turn of -90 to 90 degrees
// at height 0.1. Only when it has settled does it take `pickupTag` ("ArmyShield" or "EnemyShield"), the
// tag by which the hero collects it, so a shield still in the air cannot be picked up.
void dropShield(px::GameObject& shield, std::string pickupTag);

// The body sinks: 4.5 s from now its local height goes to -0.5 over 0.5 s; then `whenSunk` runs (the
// boss shows the capture area there), the unit's tweens stop and its object is destroyed, children
// and all. A unit whose object is destroyed sooner simply goes without the callback.
void sinkAndRemove(px::GameObject& unit, std::function<void()> whenSunk = {});

// Removes every entry of a list that refers to the unit (the level controller's lists).
void removeFromList(ObjectList& list, const px::GameObject& unit);

}  // namespace phalanx::units
