#pragma once
// One frame of an allied unit's fight after the attack order: the target order that the allied foot
// soldier and the chariot share. Enemy soldiers come first, then walls, then (on a boss level) the
// boss; a unit keeps the target it chose until that target is below 1 health or gone, and once no
// enemy, wall or boss target is left it stops. The units differ in how they walk, hold and show it
// (the soldier by its navigation agent and one animator, the chariot by direct steps and its horse's
// and riders' animators), so each supplies those steps:
//
//   approach(target)       walk towards the target: "isRunning" on, isOnAttackPosition off
//   holdAndAttack(target)  in range: stop, run the attack timer, arrive once, and face the target
//   holdAtBoss()           in range of the boss: the same without turning towards it
//   standDown()            "isRunning" and "isAttacking" off
//   endOfTurn()            enemy soldiers, walls and boss targets are all gone (called every such frame)
//
// In range means a straight-line distance to the target's position below the unit's attackRange.
// A step that needs a component the target lacks, or a target just dropped, ends the frame's fight;
// only the end-of-turn check still runs, and the next frame starts afresh.
#include "game/level/GameManager.h"
#include "game/units/BossHandler.h"
#include "game/units/SpartanEnemyHandler.h"
#include "game/units/UnitTargets.h"
#include "game/units/WallHandler.h"
#include "platform/core/GameObject.h"

#include <concepts>

namespace phalanx::units {

template <class Unit>
concept AlliedUnit = requires(Unit& unit, px::GameObject& target) {
    { *unit.gameManager } -> std::convertible_to<GameManager&>;
    { unit.myTarget } -> std::convertible_to<px::Ref<px::GameObject>>;
    { unit.attackRange } -> std::convertible_to<float>;
    { unit.isOnAttackPosition } -> std::convertible_to<bool>;
    unit.approach(target);
    unit.holdAndAttack(target);
    unit.holdAtBoss();
    unit.standDown();
    unit.endOfTurn();
};

namespace detail {

template <AlliedUnit Unit>
bool inRange(const Unit& unit, const px::GameObject& target) {
    return px::distance(unit.transform().position(), target.transform().position()) < unit.attackRange;
}

template <AlliedUnit Unit>
void pickClosest(Unit& unit, const ObjectList& list) {
    if (px::GameObject* nearest = closest(list, unit.transform().position())) unit.myTarget = nearest;
}

// In range: hold and attack; else walk on.
template <AlliedUnit Unit>
void engage(Unit& unit, px::GameObject& target) {
    if (inRange(unit, target)) unit.holdAndAttack(target);
    else unit.approach(target);
}

template <AlliedUnit Unit>
void dropTargetAndStand(Unit& unit) {
    unit.myTarget.reset();
    unit.standDown();
    unit.isOnAttackPosition = true;
}

// Steps 1 and 2 of the turn; returning early leaves only the end-of-turn check.
template <AlliedUnit Unit>
void fight(Unit& unit, GameManager& level) {
    if (!level.enemyList.empty()) {
        if (!unit.myTarget) pickClosest(unit, level.enemyList);
        if (!unit.myTarget) return;
        px::GameObject& target = *unit.myTarget;
        auto enemy = target.getComponent<SpartanEnemyHandler>();
        if (!enemy) return;
        // A fallen enemy is let go; the next frame picks the nearest one left.
        if (enemy->SpartanHealth < 1) {
            unit.myTarget.reset();
            return;
        }
        engage(unit, target);
        return;
    }

    // An enemy that fell as the list emptied is no target for the walls' phase.
    if (unit.myTarget && unit.myTarget->compareTag("Enemy")) {
        auto enemy = unit.myTarget->template getComponent<SpartanEnemyHandler>();
        if (enemy && enemy->SpartanHealth < 1) unit.myTarget.reset();
    }

    if (!level.wallList.empty()) {
        if (!unit.myTarget) pickClosest(unit, level.wallList);
        if (!unit.myTarget) return;
        px::GameObject& target = *unit.myTarget;
        auto wall = target.getComponent<WallHandler>();
        if (!wall) return;
        if (wall->WallHealth < 1) {
            dropTargetAndStand(unit);
            return;
        }
        engage(unit, target);
        return;
    }

    if (level.hasBoss) {
        // The boss is searched for every frame, whatever the unit held before.
        pickClosest(unit, level.Boss);
        if (level.BossTargetList.empty()) return;
        if (unit.myTarget) {
            auto boss = unit.myTarget->template getComponent<BossHandler>();
            if (!boss) return;
            if (boss->BossHealth <= 0) dropTargetAndStand(unit);
        }
        if (!unit.myTarget) return;
        if (inRange(unit, *unit.myTarget)) unit.holdAtBoss();
        else unit.approach(*unit.myTarget);
        return;
    }

    // No wall is left and the level has no boss.
    unit.standDown();
    unit.isOnAttackPosition = true;
}

}  // namespace detail

// One frame of the unit's fight (its Move), in the order described above.
template <AlliedUnit Unit>
void takeAlliedTurn(Unit& unit) {
    GameManager& level = *unit.gameManager;
    detail::fight(unit, level);
    if (level.enemyList.empty() && level.wallList.empty() && level.BossTargetList.empty()) unit.endOfTurn();
}

}  // namespace phalanx::units
