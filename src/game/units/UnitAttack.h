#pragma once
// How every unit kind attacks: the attack timer that starts an attack clip every throwTime seconds,
// the thrown spear, the held spear coming back, and the sword's hit volume. The allied soldier, the
// enemy soldier, the boss and the chariot call these from their own Move and clip events; the fields
// they work on (timeAttack, throwTime, hasAttacked, the spear objects) stay on each unit's class.
#include "platform/anim/Animator.h"
#include "platform/content/Template.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"

#include <initializer_list>

namespace phalanx::units {

// Damage of an allied sword or thrown spear, doubled while its wielder stands in the hero's power-up
// circle. The value is fixed when the spear leaves the hand or the sword's volume is switched on.
constexpr int kWeaponDamage = 1;
constexpr int kPoweredUpWeaponDamage = 2;
constexpr int weaponDamage(bool poweredUp) { return poweredUp ? kPoweredUpWeaponDamage : kWeaponDamage; }

// A thrown spear flies this long (seconds) in one hop this high, lands this far past its target (along
// the thrower's forward) and just under the target's feet, and is gone this long after landing.
constexpr float kSpearFlightSeconds = 0.5f;
constexpr float kSpearArcHeight = 1.0f;
constexpr float kSpearOvershoot = 0.5f;
constexpr float kSpearSinkDepth = 0.055f;
constexpr float kSpearLingerSeconds = 0.5f;
// In flight the spear's first child (the shaft) tips forward to this local angle.
constexpr px::Vec3 kSpearTipEuler{45, 0, 0};

// The attack timer, run every frame in which a unit holds in range of its target. It adds the frame
// time to timeAttack; once that reaches throwTime an attack starts: "isAttacking" goes true on every
// animator given, timeAttack restarts from 0 and hasAttacked holds until the clip reports its end
// (the unit's Attacked clears it). In the frames between, once hasAttacked is clear, "isAttacking"
// goes false. With throwTime 2 a unit in range starts an attack every 2 s of game time; the harm
// itself comes from the clip's events (a spear throw, the sword's volume). A chariot passes both
// riders' animators.
void runAttackTimer(float& timeAttack, float throwTime, bool& hasAttacked, std::initializer_list<px::Ref<px::Animator>> animators);

// Throws one spear, made from `prefab`, from the world point `from` with the thrower's rotation, at a
// target standing at `target`: it jumps to the landing point (target + throwerForward x 0.5, 0.055
// down) in one 1-unit-high linear hop of 0.5 s while its first child tips forward, and is destroyed
// 0.5 s after it lands. Whatever it touches in flight reacts through its own hit test, which usually
// removes it first. Returns the new spear so that the thrower can name it and set its damage. Throws
// ContentError when the template is broken.
px::GameObject& throwSpear(const px::Template& prefab, px::Vec3 from, px::Quat rotation, px::Vec3 target, px::Vec3 throwerForward);

// The routine behind each unit's EquipSpear: shows the held spear model (and a second rider's) again
// after `seconds` of game time. Start it with the unit's startRoutine, so it stops with the unit.
px::Routine showAfter(float seconds, px::Ref<px::GameObject> spear, px::Ref<px::GameObject> secondSpear = {});

// Switches a weapon's capsule hit volume on or off (the sword attack clip's events). A weapon without
// a capsule is a broken set-up.
void switchHitVolume(px::GameObject& weapon, bool on);

}  // namespace phalanx::units
