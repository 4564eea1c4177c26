#pragma once
// What every unit kind does when a weapon reaches it: blood where it was hit, and the end of a spear
// that struck it. Each unit's own hit reaction (onTriggerEnter) decides by the weapon's tag what a hit
// costs; these are the steps they all share.
#include "platform/content/Template.h"
#include "platform/core/GameObject.h"

namespace phalanx::units {

// The hit effect sits this far above the unit's feet.
constexpr float kHitEffectHeight = 1.0f;

// Places a copy of the unit's hit effect (its bloodFx) one unit above its position, unrotated and not
// attached to it, so the effect stays where the blow fell; the effect's template removes itself.
void spawnHitEffect(const px::Template& bloodFx, const px::GameObject& unit);

// A thrown spear that struck a unit: its flight and its shaft's tip-over stop, so no landing clean-up
// runs, and it is removed at the end of the frame.
void removeSpear(px::GameObject& spear);

}  // namespace phalanx::units
