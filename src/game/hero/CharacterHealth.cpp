// The hero's health: hits by enemy spears, swords and the boss's weapon, the bar above his head, his
// fall and his return at the resurrection point two seconds later, the health that comes with each
// rank, and the sword's trigger switched by his attack clip.
#include "game/hero/CharacterHandler.h"
#include "game/hero/Controls.h"
#include "game/level/GameManager.h"
#include "game/units/EnemySpearHandler.h"
#include "platform/core/Scene.h"
#include "platform/tween/Tweens.h"

#include <algorithm>
#include <array>

namespace phalanx {

namespace {

// Health and maximum health for each rank index.
constexpr std::array<float, 8> kRankHealth{10, 12, 14, 16, 18, 20, 22, 24};
constexpr float kSwordDamage = 1;
constexpr float kBossDamage = 2;
// The blood appears this far above his feet.
constexpr float kBloodHeight = 1;

}  // namespace

void CharacterHandler::hitBySpear(px::GameObject& spear) {
    px::tweens().kill(spear.child(0));
    px::tweens().kill(spear);
    px::destroy(spear);
    placeBlood();
    TakeDamage();
    // The spear stays in the scene until the frame ends; it must not hit again before it is gone.
    spear.getComponent<EnemySpearHandler>()->hasHit = true;
}

void CharacterHandler::hitBySword() {
    placeBlood();
    TakeDamage();
}

void CharacterHandler::hitByBoss() {
    placeBlood();
    BossTakeDamage();
}

void CharacterHandler::placeBlood() {
    const px::Vec3 at = transform().position() + px::Vec3{0, kBloodHeight, 0};
    px::instantiate(bloodFx, at, px::Quat::identity());
}

void CharacterHandler::TakeDamage() {
    if (!(SpartanHealth > 0)) return;
    loseHealth(SpartanHealth - kSwordDamage, false);
}

void CharacterHandler::BossTakeDamage() {
    if (!(SpartanHealth > 0)) return;
    loseHealth(std::max(SpartanHealth - kBossDamage, 0.0f), true);
}

void CharacterHandler::loseHealth(float health, bool keepTouches) {
    SpartanHealth = health;
    // The bar cannot show less than empty; health can go below 0 after a heal that left a fraction.
    const float fill = SpartanMaxHealth > 0 ? std::clamp(SpartanHealth / SpartanMaxHealth, 0.0f, 1.0f) : 0.0f;
    px::tweens().fill(*healthBarFill, fill, 0);
    if (SpartanHealth > 0) return;

    healthBar->setActive(false);
    animator->play("Death");

    auto& army = gameManager->playerArmyList;
    const px::GameObject* self = &gameObject();
    army.erase(std::remove_if(army.begin(), army.end(), [self](const px::Ref<px::GameObject>& u) { return u == self; }),
               army.end());
    isDead = true;
    speed = 0;
    velocity = px::Vec3::zero();

    Controls& stick = *joystick;
    stick.isControlled = false;
    // Killed by the boss, the joystick still shows the ring under a finger; he stays still anyway.
    if (!keepTouches) stick.canControl = false;
    stick.release();

    px::Rigidbody& body = *playerRigidbody;
    body.angularVelocity = px::Vec3::zero();
    body.sleep();

    startRoutine(Ressurrect());
}

px::Routine CharacterHandler::Ressurrect() {
    co_await px::wait(kResurrectSeconds);
    const px::Vec3 point = ressurectionPoint->transform().position();
    px::tweens().move(gameObject(), {point.x, kResurrectHeight, point.z}, 0).onComplete([this] {
        if (!isDead) return;
        animator->setTrigger("isAlive");
        gameManager->playerArmyList.emplace_back(gameObject());
        healthBar->setActive(true);
        healthBarFill->fillAmount = 1;
        SpartanHealth = SpartanMaxHealth;
        joystick->canControl = true;
        isDead = false;
    });
}

void CharacterHandler::UpgradeCharacter(int rankIndex) {
    rankUpFx->play();
    if (rankIndex >= 0 && rankIndex < static_cast<int>(kRankHealth.size())) {
        SpartanHealth = kRankHealth[static_cast<size_t>(rankIndex)];
        SpartanMaxHealth = SpartanHealth;
    }
    healthBarFill->fillAmount = 1;
}

void CharacterHandler::OnSwordCollider() { mySwordCollider->setEnabled(true); }
void CharacterHandler::OffSwordCollider() { mySwordCollider->setEnabled(false); }

}  // namespace phalanx
