#pragma once
// How the enemy soldier and the boss keep their post. Each stands at its post (origPos, facing
// origRot), turns on the nearest allied unit (the hero, a soldier or a chariot) closer than 6, attacks
// it in range, chases it by direct steps while it stays within its leash (rangeToOrigPos) of the post,
// and walks back once the target is 6 or farther away or the leash runs out; at home it takes up its
// starting facing again at once.
//
// The two differ in two points, given by GuardRules: the boss searches for the nearest unit every
// frame, the enemy soldier only when it has no target (though a chase drops the target every frame,
// so a chasing enemy searches again each frame); and the enemy's starting facing is a world rotation,
// the boss's a local one.
#include "game/level/GameManager.h"
#include "game/units/UnitAttack.h"
#include "game/units/UnitTargets.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"

#include <concepts>
#include <vector>

namespace phalanx::units {

// Allied units at this distance or farther are never engaged.
constexpr float kEngageDistance = 6.0f;

struct GuardRules {
    bool searchEveryFrame = false;
    bool localFacing = false;
};

template <class Unit>
concept PostGuard = requires(Unit& unit) {
    { *unit.gameManager } -> std::convertible_to<GameManager&>;
    { *unit.myAnim } -> std::convertible_to<px::Animator&>;
    { unit.myTarget } -> std::convertible_to<px::Ref<px::GameObject>>;
    { unit.origPos } -> std::convertible_to<px::Vec3>;
    { unit.origRot } -> std::convertible_to<px::Vec3>;
    { unit.moveSpeed } -> std::convertible_to<float>;
    { unit.rangeToOrigPos } -> std::convertible_to<float>;
    { unit.attackRange } -> std::convertible_to<float>;
    { unit.timeAttack } -> std::convertible_to<float>;
    { unit.throwTime } -> std::convertible_to<float>;
    { unit.hasAttacked } -> std::convertible_to<bool>;
    { unit.isOnAttackPosition } -> std::convertible_to<bool>;
    { unit.isOnIdle } -> std::convertible_to<bool>;
    { unit.goBackToPos } -> std::convertible_to<bool>;
};

// The nearest unit of the army closer than kEngageDistance to `from`, else none. Of two at the same
// distance the earlier one in the list wins.
px::Ref<px::GameObject> nearestEngageable(const std::vector<px::Ref<px::GameObject>>& army, px::Vec3 from);

// Whether an allied unit has fallen: the hero ("Player") at 0 health or less, a chariot or a soldier
// below 1.
bool hasFallen(const px::GameObject& unit);

// Home is where x and z, each rounded to the nearest whole number (halves to the even neighbour),
// are the post's; the height does not count. A guard may so stand up to half a unit off its post.
bool isAtPost(px::Vec3 position, px::Vec3 post);

// The guard's starting facing, taken up at once (a zero-length rotation tween).
void turnTo(px::GameObject& object, px::Vec3 euler, bool local);

namespace detail {

template <PostGuard Unit>
void stepHome(Unit& unit) {
    px::GameObject& self = unit.gameObject();
    stepTowards(self, unit.origPos, unit.moveSpeed * px::time().deltaTime);
    faceFlat(self, unit.origPos);
    unit.myAnim->setBool("isRunning", true);
    unit.myAnim->setBool("isAttacking", false);
}

template <PostGuard Unit>
void settleAtHome(Unit& unit, GuardRules rules) {
    unit.myAnim->setBool("isRunning", false);
    if (!unit.isOnIdle) {
        turnTo(unit.gameObject(), unit.origRot, rules.localFacing);
        unit.isOnIdle = true;
        unit.myTarget.reset();
    }
    unit.goBackToPos = false;
}

}  // namespace detail

// One frame of guarding (the unit's Move).
template <PostGuard Unit>
void guardPost(Unit& unit, GuardRules rules) {
    px::GameObject& self = unit.gameObject();
    px::Animator& anim = *unit.myAnim;
    const auto atHome = [&] { return isAtPost(self.transform().position(), unit.origPos); };

    if (rules.searchEveryFrame || !unit.myTarget) unit.myTarget = nearestEngageable(unit.gameManager->playerArmyList, self.transform().position());

    if (!unit.myTarget) {
        if (atHome()) {
            anim.setBool("isRunning", false);
            anim.setBool("isAttacking", false);
            if (!unit.isOnIdle) {
                turnTo(self, unit.origRot, rules.localFacing);
                unit.isOnIdle = true;
            }
            unit.goBackToPos = false;
        } else {
            unit.isOnIdle = false;
            detail::stepHome(unit);
            unit.goBackToPos = true;
        }
    }

    if (unit.myTarget && hasFallen(*unit.myTarget)) {
        anim.setBool("isAttacking", false);
        unit.myTarget.reset();
    }
    if (!unit.myTarget) return;

    px::GameObject& target = *unit.myTarget;
    const px::Vec3 here = self.transform().position();
    const float d = px::distance(here, target.transform().position());
    if (d < kEngageDistance && px::distance(here, unit.origPos) < unit.rangeToOrigPos) {
        unit.isOnIdle = false;
        if (d < unit.attackRange) {
            // It strikes from where it stands.
            runAttackTimer(unit.timeAttack, unit.throwTime, unit.hasAttacked, {unit.myAnim});
            if (!unit.isOnAttackPosition) {
                anim.setBool("isRunning", false);
                unit.isOnAttackPosition = true;
            }
            faceFlat(self, target.transform().position());
        } else if (unit.goBackToPos) {
            // On its way home it keeps the target but does not run after it.
            if (atHome()) {
                anim.setBool("isRunning", false);
                anim.setBool("isAttacking", false);
                detail::settleAtHome(unit, rules);
            } else {
                unit.isOnIdle = false;
                detail::stepHome(unit);
                unit.goBackToPos = true;
            }
        } else {
            // The chase: one step, and the next frame looks for the nearest unit again.
            unit.isOnAttackPosition = false;
            stepTowards(self, target.transform().position(), unit.moveSpeed * px::time().deltaTime);
            faceFlat(self, target.transform().position());
            anim.setBool("isRunning", true);
            anim.setBool("isAttacking", false);
            unit.myTarget.reset();
        }
    } else if (atHome()) {
        detail::settleAtHome(unit, rules);
    } else {
        unit.isOnIdle = false;
        detail::stepHome(unit);
        unit.myTarget.reset();
        unit.goBackToPos = true;
    }
}

}  // namespace phalanx::units
