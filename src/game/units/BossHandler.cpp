// The boss: it waits at its post until the walls are down, then guards it like an enemy soldier (the
// shared guard in GuardPost.h) with its heavy weapon; every allied blow takes one point off its bar.
#include "game/units/BossHandler.h"

#include "game/Lookup.h"
#include "game/units/GuardPost.h"
#include "game/units/UnitAttack.h"
#include "game/units/UnitDeath.h"
#include "game/units/UnitHits.h"
#include "game/units/UnitTargets.h"
#include "platform/services/Log.h"
#include "platform/tween/Tweens.h"

namespace phalanx {

namespace {

// The boss turns on the nearest unit every frame and takes up its facing as a local rotation.
constexpr units::GuardRules kBossGuard{.searchEveryFrame = true, .localFacing = true};

}  // namespace

void BossHandler::start() {
    gameManager = componentOn<GameManager>("GameManager");
    myAnim = gameObject().getComponent<px::Animator>();
    myRb = gameObject().getComponent<px::Rigidbody>();
    myAgent = gameObject().getComponent<px::NavAgent>();
    myCollider = gameObject().getComponent<px::CapsuleCollider>();
    captureArea = gameManager->captureArea;
    origPos = transform().position();
    origRot = transform().localEulerAngles();
    camera_ = units::mainCamera();
}

void BossHandler::update() {
    units::faceCamera(*healthBar, *camera_);
    if (!isDead && canFight) Move();
}

void BossHandler::Move() {
    units::guardPost(*this, kBossGuard);
}

void BossHandler::FindClosest(const std::vector<px::Ref<px::GameObject>>& targetList) {
    myTarget = units::nearestEngageable(targetList, transform().position());
}

void BossHandler::onTriggerEnter(px::Collider& other) {
    px::GameObject& c = other.gameObject();
    if (c.compareTag("PlayerHit")) {
        px::tweens().kill(c);
        units::spawnHitEffect(bloodFx, gameObject());
        units::removeSpear(c);
        loseHealth();
        // The bar as it stands before this blow's fill lands.
        px::log().info("{}", healthBarFill->fillAmount);
    }
    if (c.compareTag("CharacterSword")) {
        units::spawnHitEffect(bloodFx, gameObject());
        loseHealth();
    }
}

void BossHandler::loseHealth() {
    BossHealth -= kDamagePerHit;
    px::tweens().fill(*healthBarFill, BossHealth / BossMaxHealth, 0).onUpdate([this] {
        // The boss dies once; later blows still take their point but bring no second death.
        if (isDead || !(healthBarFill->fillAmount < kDeathFill)) return;
        healthBar->setActive(false);
        Dead();
        isDead = true;
    });
}

void BossHandler::Dead() {
    myAnim->play("Death");
    myCollider->setEnabled(false);
    myAgent->setEnabled(false);
    isDead = true;
    GameManager& level = *gameManager;
    level.isPlayerWin = true;
    units::removeFromList(level.Boss, gameObject());
    units::removeFromList(level.BossTargetList, gameObject());
    level.BossIsDead = true;
    units::sinkAndRemove(gameObject(), [this] { captureArea->setActive(true); });
}

void BossHandler::Taunt() { myAnim->play("Taunt"); }

void BossHandler::PlayTauntFX() { tauntFX->play(); }

void BossHandler::EndTaunt() { gameManager->animateBossCam = false; }

void BossHandler::Attacked() { hasAttacked = false; }

void BossHandler::enableSwordCollider() { units::switchHitVolume(*weapon, true); }

void BossHandler::disableSwordCollider() { units::switchHitVolume(*weapon, false); }

}  // namespace phalanx
