// The enemy foot soldier: its kind and health, its guard of its post (shared with the boss, in
// GuardPost.h), its spear throws and sword strokes, the blows it takes and its death.
#include "game/units/SpartanEnemyHandler.h"

#include "game/Lookup.h"
#include "game/units/GuardPost.h"
#include "game/units/PlayerWeaponHandler.h"
#include "game/units/UnitAttack.h"
#include "game/units/UnitDeath.h"
#include "game/units/UnitHits.h"
#include "platform/tween/Tweens.h"

namespace phalanx {

namespace {

// Entries of overrideControllers and of weapon.
constexpr int kSpearAttackSet = 0;
constexpr int kSwordAttackSet = 1;
constexpr size_t kSpearWeapon = 0;
constexpr size_t kSwordWeapon = 1;
// The enemy takes up its held spear again sooner than an allied soldier.
constexpr float kEquipSeconds = 0.5f;

}  // namespace

void SpartanEnemyHandler::start() {
    gameManager = componentOn<GameManager>("GameManager");
    overrider = gameObject().getComponent<AnimatorCverrider>();
    myAnim = gameObject().getComponent<px::Animator>();
    myRb = gameObject().getComponent<px::Rigidbody>();
    myAgent = gameObject().getComponent<px::NavAgent>();
    myCollider = gameObject().getComponent<px::CapsuleCollider>();
    origPos = transform().position();
    origRot = transform().eulerAngles();
    setCharacterType();
}

void SpartanEnemyHandler::setCharacterType() {
    switch (spartanType) {
        case SpartanType::sword:
            SetAttack(kSwordAttackSet);
            rangeToOrigPos = kSwordLeash;
            attackRange = kSwordAttackRange;
            weapon.at(kSwordWeapon)->setActive(true);
            break;
        case SpartanType::spear:
            SetAttack(kSpearAttackSet);
            rangeToOrigPos = kSpearLeash;
            attackRange = kSpearAttackRange;
            weapon.at(kSpearWeapon)->setActive(true);
            break;
        case SpartanType::archer:
            break;
    }
    if (helmetIndex >= 0 && helmetIndex <= kHighestHelmet) SpartanHealth = kHelmetHealthBase + kHelmetHealthStep * helmetIndex;
}

void SpartanEnemyHandler::SetAttack(int value) { overrider->setAttackAnimation(overrideControllers.at(static_cast<size_t>(value))); }

void SpartanEnemyHandler::update() {
    if (!isDead) Move();
}

void SpartanEnemyHandler::Move() {
    units::guardPost(*this, {});
}

void SpartanEnemyHandler::FindClosest(const std::vector<px::Ref<px::GameObject>>& targetList) {
    myTarget = units::nearestEngageable(targetList, transform().position());
}

void SpartanEnemyHandler::Attacked() { hasAttacked = false; }

void SpartanEnemyHandler::ThrowSpear() {
    if (!myTarget) return;
    px::GameObject& held = *mySpear;
    held.setActive(false);
    // Thrown from the held spear itself; the receiving side decides what it costs.
    spear = units::throwSpear(spearPrefab, held.transform().position(), transform().rotation(), myTarget->transform().position(),
                              transform().forward());
    startRoutine(EquipSpear());
}

px::Routine SpartanEnemyHandler::EquipSpear() { return units::showAfter(kEquipSeconds, mySpear); }

void SpartanEnemyHandler::enableSwordCollider() { units::switchHitVolume(*weapon.at(kSwordWeapon), true); }

void SpartanEnemyHandler::disableSwordCollider() { units::switchHitVolume(*weapon.at(kSwordWeapon), false); }

void SpartanEnemyHandler::onTriggerEnter(px::Collider& other) {
    // A fallen enemy's volume is off; a second blow in the step that killed it finds nothing to hurt.
    if (isDead) return;
    px::GameObject& c = other.gameObject();
    if (c.compareTag("PlayerHit")) {
        px::tweens().kill(c);
        units::spawnHitEffect(bloodFx, gameObject());
        const int damage = c.getComponent<PlayerWeaponHandler>()->WeaponDamage;
        units::removeSpear(c);
        SpartanHealth -= damage;
        if (SpartanHealth < 1) Dead();
    }
    if (c.compareTag("CharacterSword")) {
        units::spawnHitEffect(bloodFx, gameObject());
        SpartanHealth -= c.getComponent<PlayerWeaponHandler>()->WeaponDamage;
        if (SpartanHealth < 1) Dead();
    }
    // An arrow of the rain or a chariot's spear kills at any health; the missile belongs to its
    // launcher, so it is hidden rather than destroyed.
    if (c.compareTag("RainOfArrows") || c.compareTag("ChariotSpear")) {
        px::tweens().kill(c);
        units::spawnHitEffect(bloodFx, gameObject());
        px::tweens().kill(c.child(0));
        px::tweens().kill(c);
        c.setActive(false);
        SpartanHealth = 0;
        Dead();
    }
}

void SpartanEnemyHandler::Dead() {
    if (isDead) return;
    myAnim->play("Death");
    myCollider->setEnabled(false);
    myAgent->setEnabled(false);
    disarmShield();
    isDead = true;
    GameManager& level = *gameManager;
    units::removeFromList(level.enemyList, gameObject());
    level.UpdateSpartanBar();
    units::sinkAndRemove(gameObject());
}

void SpartanEnemyHandler::disarmShield() { units::dropShield(*myShield, "EnemyShield"); }

}  // namespace phalanx
