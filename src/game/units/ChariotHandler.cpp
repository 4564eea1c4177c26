// The allied chariot: its fight after the attack order (the target order it shares with the foot
// soldier, in AlliedTurn.h) on direct steps, the joint throw of its two riders, the blows it takes
// and its fall.
#include "game/units/ChariotHandler.h"

#include "game/Lookup.h"
#include "game/units/AlliedTurn.h"
#include "game/units/UnitAttack.h"
#include "game/units/UnitDeath.h"
#include "game/units/UnitHits.h"
#include "game/units/UnitTargets.h"
#include "platform/gfx/MeshRenderer.h"
#include "platform/tween/Tweens.h"

namespace phalanx {

namespace {

constexpr int kSpearAttackSet = 0;
constexpr size_t kHeldSpear = 0;
// The chariot's first child is the horse team, its second the riders' group.
constexpr int kHorse = 0;
constexpr int kRiders = 1;
// The horse's meshes that flash, as (child, material): both bodies and the near horse's legs.
constexpr std::pair<int, int> kFlashingMaterials[] = {{0, 0}, {0, 1}, {1, 0}, {3, 0}, {4, 0}};
constexpr float kFlashSeconds = 0.5f;
constexpr float kFlashLegs = 2;
constexpr float kFlashPeriod = 0;
// Killed by a spear the riders topple over to this local angle before the chariot sinks.
constexpr px::Vec3 kToppledEuler{0, 90, -45};
constexpr float kToppleSeconds = 1.0f;
constexpr float kEquipSeconds = 1.0f;
// Both riders' throw events make one joint throw.
constexpr int kRidersThrowing = 2;

void setRunning(px::Animator& horse, bool running) { horse.setBool("isRunning", running); }

}  // namespace

void ChariotHandler::start() {
    gameManager = componentOn<GameManager>("GameManager");
    px::GameObject& riders = gameObject().child(kRiders);
    overrider = riders.child(0).getComponent<AnimatorCverrider>();
    overrider2 = riders.child(1).getComponent<AnimatorCverrider>();
    myAnim = gameObject().getComponent<px::Animator>();
    horseAnim = gameObject().child(kHorse).getComponent<px::Animator>();
    sp1Anim = riders.child(0).getComponent<px::Animator>();
    sp2Anim = riders.child(1).getComponent<px::Animator>();
    myRb = gameObject().getComponent<px::Rigidbody>();
    myAgent = gameObject().getComponent<px::NavAgent>();
    myCollider = gameObject().getComponent<px::CapsuleCollider>();
    setCharacterType();
}

void ChariotHandler::setCharacterType() {
    switch (spartanType) {
        case SpartanType::spear:
            SetAttack(kSpearAttackSet);
            weapon.at(kHeldSpear)->setActive(true);
            weapon2.at(kHeldSpear)->setActive(true);
            attackRange = kAttackRange;
            break;
    }
}

void ChariotHandler::SetAttack(int value) { overrider->setAttackAnimation(overrideControllers.at(static_cast<size_t>(value))); }

void ChariotHandler::update() {
    if (!Attack || isDead) return;
    Move();
    if (animCtr >= kRidersThrowing) {
        animCtr = 0;
        ThrowSpear();
    }
}

void ChariotHandler::Move() { units::takeAlliedTurn(*this); }

void ChariotHandler::FindClosest(const std::vector<px::Ref<px::GameObject>>& targetList) {
    if (px::GameObject* nearest = units::closest(targetList, transform().position())) myTarget = nearest;
}

void ChariotHandler::approach(px::GameObject& target) {
    const px::Vec3 there = target.transform().position();
    units::stepTowards(gameObject(), there, moveSpeed * px::time().deltaTime);
    units::faceFlat(gameObject(), there);
    setRunning(*horseAnim, true);
    sp1Anim->setBool("isAttacking", false);
    sp2Anim->setBool("isAttacking", false);
    isOnAttackPosition = false;
}

void ChariotHandler::holdAndAttack(px::GameObject& target) {
    units::runAttackTimer(timeAttack, throwTime, hasAttacked, {sp1Anim, sp2Anim});
    if (!isOnAttackPosition) {
        setRunning(*horseAnim, false);
        isOnAttackPosition = true;
    }
    units::faceFlat(gameObject(), target.transform().position());
}

void ChariotHandler::holdAtBoss() {
    units::runAttackTimer(timeAttack, throwTime, hasAttacked, {sp1Anim, sp2Anim});
    if (!isOnAttackPosition) {
        standDown();
        isOnAttackPosition = true;
    }
}

void ChariotHandler::standDown() {
    setRunning(*horseAnim, false);
    sp1Anim->setBool("isAttacking", false);
    sp2Anim->setBool("isAttacking", false);
}

void ChariotHandler::endOfTurn() {
    // Repeated in every frame that finds it arrived; it changes nothing once it stands.
    if (!isOnAttackPosition) return;
    myTarget.reset();
    standDown();
    isOnAttackPosition = false;
}

void ChariotHandler::ThrowSpear() {
    if (!myTarget) return;
    px::GameObject& held1 = *mySpear;
    px::GameObject& held2 = *mySpear2;
    held1.setActive(false);
    held2.setActive(false);
    // One landing point for both; the spears keep their template's damage.
    const px::Vec3 target = myTarget->transform().position();
    for (auto [held, thrown] : {std::pair{&held1, &spear}, std::pair{&held2, &spear2}}) {
        px::GameObject& s = units::throwSpear(spearPrefab, held->transform().position(), transform().rotation(), target, transform().forward());
        s.name = "PlayerSpear";
        *thrown = s;
    }
    startRoutine(EquipSpear());
}

px::Routine ChariotHandler::EquipSpear() { return units::showAfter(kEquipSeconds, mySpear, mySpear2); }

void ChariotHandler::disarmShield() { units::dropShield(*myShield, "ArmyShield"); }

void ChariotHandler::onTriggerEnter(px::Collider& other) {
    px::GameObject& c = other.gameObject();
    if (c.compareTag("EnemySpear")) {
        px::tweens().kill(c.child(0));
        px::tweens().kill(c);
        units::spawnHitEffect(bloodFx, gameObject());
        px::destroy(c);
        flashHorse();
        SpartanHealth -= 1;
        if (SpartanHealth < 1) fall(true);
    }
    if (c.compareTag("EnemySword")) {
        units::spawnHitEffect(bloodFx, gameObject());
        SpartanHealth -= 1;
        if (SpartanHealth < 1) fall(false);
    }
}

void ChariotHandler::flashHorse() {
    px::GameObject& horse = gameObject().child(kHorse);
    for (int part : {0, 1, 3, 4}) px::tweens().restart(horse.child(part));
    for (auto [part, material] : kFlashingMaterials) {
        px::MeshRenderer& mesh = *horse.child(part).getComponent<px::MeshRenderer>();
        px::tweens().color(mesh, px::Color::white(), kFlashSeconds, material).setEase(px::Ease::InFlash, kFlashLegs, kFlashPeriod);
    }
}

void ChariotHandler::fall(bool bySpear) {
    // Its body volume stays on: a blow that reaches the fallen chariot must not bring it down twice.
    if (isDead) return;
    if (bySpear) {
        horseAnim->play("Death");
        sp1Anim->play("Death");
        sp2Anim->play("Death");
    }
    myAgent->setEnabled(false);
    isDead = true;
    if (bySpear) {
        px::Ref<px::GameObject> self(gameObject());
        px::tweens().rotateLocal(gameObject().child(kRiders), kToppledEuler, kToppleSeconds).setEase(px::Ease::Linear).onComplete([self] {
            units::sinkAndRemove(*self);
        });
    } else {
        units::sinkAndRemove(gameObject());
    }
    units::removeFromList(gameManager->playerArmyList, gameObject());
}

void ChariotHandler::Attacked() { hasAttacked = false; }

void ChariotHandler::enableSwordCollider() { units::switchHitVolume(*weapon.at(1), true); }

void ChariotHandler::disableSwordCollider() { units::switchHitVolume(*weapon.at(1), false); }

}  // namespace phalanx
