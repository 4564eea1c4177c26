// The allied foot soldier: its kind, badge and weapons, its fight after the attack order (the target
// order it shares with the chariot, in AlliedTurn.h), its spear throws and sword strokes, the hits it
// takes and its death.
#include "game/units/SpartanHandler.h"

#include "game/Lookup.h"
#include "game/units/AlliedTurn.h"
#include "game/units/PlayerWeaponHandler.h"
#include "game/units/UnitAttack.h"
#include "game/units/UnitDeath.h"
#include "game/units/UnitHits.h"
#include "game/units/UnitTargets.h"
#include "platform/core/Scene.h"

namespace phalanx {

namespace {

// Hit points each weapon takes.
constexpr int kEnemySpearDamage = 1;
constexpr int kEnemySwordDamage = 1;
constexpr int kBossWeaponDamage = 2;
// Entry of a weapon list that holds the upgraded model.
constexpr size_t kUpgradedWeapon = 1;
// Entry of weapon that holds the sword.
constexpr size_t kSwordWeapon = 1;

void setRunning(px::Animator& animator, bool running) { animator.setBool("isRunning", running); }
void setAttacking(px::Animator& animator, bool attacking) { animator.setBool("isAttacking", attacking); }

}  // namespace

void SpartanHandler::start() {
    gameManager = componentOn<GameManager>("GameManager");
    overrider = gameObject().getComponent<AnimatorCverrider>();
    myAnim = gameObject().getComponent<px::Animator>();
    myRb = gameObject().getComponent<px::Rigidbody>();
    myAgent = gameObject().getComponent<px::NavAgent>();
    myCollider = gameObject().getComponent<px::CapsuleCollider>();
    camera_ = units::mainCamera();
    // Runs last because SetAttack goes through overrider, which must have been found by then.
    setCharacterType();
}

void SpartanHandler::setCharacterType() {
    switch (spartanType) {
        case SpartanType::sword:
            SetAttack(units::kSwordAttackSet);
            swordHandler->setActive(true);
            // at() throws std::out_of_range for an index outside the list; a negative one becomes
            // a huge size_t and throws as well.
            swordList.at(static_cast<size_t>(swordIndex))->setActive(true);
            attackRange = kSwordAttackRange;
            break;
        case SpartanType::spear:
            SetAttack(units::kSpearAttackSet);
            spearHandler->setActive(true);
            // mySpear has to be the model on show, since ThrowSpear hides it and EquipSpear brings
            // it back.
            mySpear = spearList.at(static_cast<size_t>(spearIndex));
            mySpear->setActive(true);
            attackRange = kSpearAttackRange;
            break;
        case SpartanType::archer:
            break;
    }
}

void SpartanHandler::SetAttack(int value) { overrider->setAttackAnimation(overrideControllers.at(static_cast<size_t>(value))); }

void SpartanHandler::setCharacterRank(int rankIndex) { rankIcon->sprite = rankIconList.at(static_cast<size_t>(rankIndex)); }

void SpartanHandler::showRank() { rankIcon->gameObject().setActive(true); }
void SpartanHandler::hideRank() { rankIcon->gameObject().setActive(false); }

// Hides every model of the soldier's kind before showing entry 1, so the result does not depend on
// which entry was shown at start. A sword's range grows from 2.25 to 2.5; a spear's stays 3.5.
void SpartanHandler::UpgradeWeapon() {
    const auto showUpgraded = [](std::vector<px::Ref<px::GameObject>>& models) -> px::GameObject& {
        for (auto& model : models) model->setActive(false);
        px::GameObject& upgraded = *models.at(kUpgradedWeapon);
        upgraded.setActive(true);
        return upgraded;
    };
    switch (spartanType) {
        case SpartanType::sword:
            SetAttack(units::kSwordAttackSet);
            showUpgraded(swordList);
            attackRange = kUpgradedSwordAttackRange;
            break;
        case SpartanType::spear:
            SetAttack(units::kSpearAttackSet);
            // Repointed to the new model; otherwise the next throw would hide and show the old
            // one.
            mySpear = showUpgraded(spearList);
            attackRange = kSpearAttackRange;
            break;
        case SpartanType::archer:
            break;
    }
}

// The badge turns to the camera even before the attack order. The isDead test is needed because
// update can still run while the body sinks.
void SpartanHandler::update() {
    units::faceCamera(rankIcon->gameObject(), *camera_);
    if (Attack && !isDead) Move();
}

void SpartanHandler::Move() { units::takeAlliedTurn(*this); }

void SpartanHandler::FindClosest(const std::vector<px::Ref<px::GameObject>>& targetList) {
    if (px::GameObject* nearest = units::closest(targetList, transform().position())) myTarget = nearest;
}

// Undoes what a hold did: the agent is enabled if it was off and resumed after stop(). The
// destination keeps the soldier's own height, so from height 1 a target at (4, 3, 7) gives (4, 1,
// 7). Clearing isOnAttackPosition lets the next hold switch the running animation off again.
void SpartanHandler::approach(px::GameObject& target) {
    px::NavAgent& agent = *myAgent;
    if (!agent.enabled()) agent.setEnabled(true);
    agent.resume();
    const px::Vec3 there = target.transform().position();
    const px::Vec3 destination{there.x, transform().position().y, there.z};
    agent.setDestination(destination);
    units::faceFlat(gameObject(), destination);
    setRunning(*myAnim, true);
    setAttacking(*myAnim, false);
    isOnAttackPosition = false;
}

// Stops the agent only if it is enabled. The timer and the turn towards the target run on each
// call, while isRunning is cleared just on the first call after an approach.
void SpartanHandler::holdAndAttack(px::GameObject& target) {
    px::NavAgent& agent = *myAgent;
    if (agent.enabled()) {
        agent.stop();
        agent.resetPath();
    }
    units::runAttackTimer(timeAttack, throwTime, hasAttacked, {myAnim});
    if (!isOnAttackPosition) {
        setRunning(*myAnim, false);
        isOnAttackPosition = true;
    }
    units::faceFlat(gameObject(), target.transform().position());
}

// Differs from holdAndAttack in two ways: on arrival it clears isAttacking as well as isRunning,
// and it does not turn the soldier.
void SpartanHandler::holdAtBoss() {
    myAgent->stop();
    myAgent->resetPath();
    units::runAttackTimer(timeAttack, throwTime, hasAttacked, {myAnim});
    if (!isOnAttackPosition) {
        standDown();
        isOnAttackPosition = true;
    }
}

void SpartanHandler::standDown() {
    setRunning(*myAnim, false);
    setAttacking(*myAnim, false);
}

void SpartanHandler::endOfTurn() {
    // Once: it stands where the last fight left it and does not walk back to its place.
    if (hasNoMoreEnemies) return;
    myTarget.reset();
    standDown();
    myAgent->stop();
    myAgent->resetPath();
    // Latches the stop: nothing in this class sets it back to false, so later calls return at
    // once.
    hasNoMoreEnemies = true;
    isOnAttackPosition = false;
}

// Reached through the name registered in describe, so the name there and the one in the attack
// clips must agree.
void SpartanHandler::Attacked() { hasAttacked = false; }

// The target may be gone by the time the clip fires this event; then nothing is thrown and the
// held spear stays visible.
void SpartanHandler::ThrowSpear() {
    if (!myTarget) return;
    px::GameObject& held = *mySpear;
    held.setActive(false);
    px::GameObject* hand = held.parent();
    // The hand is the held spear's parent, and its position is where the throw starts, so a spear
    // without a parent is reported as an error.
    if (!hand) throw px::MissingReference("the held spear " + held.path() + " has no hand to throw from");
    px::GameObject& thrown = units::throwSpear(spearPrefab, hand->transform().position(), transform().rotation(),
                                               myTarget->transform().position(), transform().forward());
    thrown.name = "PlayerSpear";
    // The damage is fixed as the spear leaves the hand.
    thrown.getComponent<PlayerWeaponHandler>()->WeaponDamage = units::weaponDamage(isOnPowerUp);
    spear = thrown;
    startRoutine(EquipSpear());
}

// With the default throwTime of 2 s, the one-second wait puts the spear back in the hand before
// the next throw is due.
px::Routine SpartanHandler::EquipSpear() { return units::showAfter(kEquipSeconds, mySpear); }

void SpartanHandler::enableSwordCollider() {
    px::GameObject& sword = *weapon.at(kSwordWeapon);
    units::switchHitVolume(sword, true);
    // The damage is fixed as the blade comes alive.
    sword.getComponent<PlayerWeaponHandler>()->WeaponDamage = units::weaponDamage(isOnPowerUp);
}

// WeaponDamage is left as it was; enableSwordCollider writes it afresh for the next stroke.
void SpartanHandler::disableSwordCollider() { units::switchHitVolume(*weapon.at(kSwordWeapon), false); }

// The tag of the touching object selects the damage. From the initial 4 health, two boss blows (4,
// 2, 0) or four spear or sword hits kill.
void SpartanHandler::onTriggerEnter(px::Collider& other) {
    // A fallen soldier's volume is off; a second blow in the step that killed it finds nothing to hurt.
    if (isDead) return;
    px::GameObject& c = other.gameObject();
    if (c.compareTag("EnemySpear")) {
        // A spear is used up by its hit, whereas swords and the boss's weapon stay with their
        // wielders.
        units::removeSpear(c);
        units::spawnHitEffect(bloodFx, gameObject());
        SpartanHealth -= kEnemySpearDamage;
        if (SpartanHealth < 1) {
            die();
            hideRank();
        }
    }
    if (c.compareTag("EnemySword")) {
        units::spawnHitEffect(bloodFx, gameObject());
        SpartanHealth -= kEnemySwordDamage;
        if (SpartanHealth < 1) die();
    }
    if (c.compareTag("BossWeapon")) {
        units::spawnHitEffect(bloodFx, gameObject());
        SpartanHealth -= kBossWeaponDamage;
        // A boss blow can skip past zero, from 1 to -1, hence the test for below 1 rather than for
        // 0.
        if (SpartanHealth < 1) die();
    }
}

// Has no guard of its own against a second call; onTriggerEnter checks isDead before any damage is
// counted. Setting isDead also ends the fighting in update.
void SpartanHandler::die() {
    myAnim->play("Death");
    myCollider->setEnabled(false);
    myAgent->setEnabled(false);
    disarmShield();
    isDead = true;
    units::sinkAndRemove(gameObject());
    // Once off this list the soldier can no longer be picked by nearestEngageable; a guard that
    // already holds it as target drops it through hasFallen.
    units::removeFromList(gameManager->playerArmyList, gameObject());
}

// The label sets this shield apart from those of enemy soldiers, which go through the same
// function as "EnemyShield".
void SpartanHandler::disarmShield() { units::dropShield(*myShield, "ArmyShield"); }

}  // namespace phalanx
