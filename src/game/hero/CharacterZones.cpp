// What the hero meets through his trigger volume. The tests run in a fixed order, each on the other
// collider's tag as it is at that moment; only the two loose-shield kinds exclude each other.
#include "game/hero/CharacterHandler.h"
#include "game/level/GameManager.h"
#include "game/siege/ArrowRainHandler.h"
#include "game/siege/CatapultHandler.h"
#include "game/units/EnemySpearHandler.h"
#include "platform/tween/Tweens.h"

namespace phalanx {

void CharacterHandler::hideHint(px::GameObject& hint) {
    if (auto text = hint.getComponentInChildren<px::Text>(true)) px::tweens().kill(text->gameObject());
    hint.setActive(false);
}

void CharacterHandler::onTriggerEnter(px::Collider& other) {
    px::GameObject& c = other.gameObject();
    GameManager& level = *gameManager;

    if (c.compareTag("ArmyShield")) takeArmyShield(c);
    else if (c.compareTag("EnemyShield")) takeEnemyShield(c);

    if (c.compareTag("ShieldMixedStack")) takeShieldPile(c);

    if (c.compareTag("EnemySpear") && !c.getComponent<EnemySpearHandler>()->hasHit) hitBySpear(c);
    if (c.compareTag("EnemySword")) hitBySword();
    if (c.compareTag("BossWeapon")) hitByBoss();

    if (c.compareTag("CatapultTrigger")) {
        if (level.catapultTutorial->activeSelf()) hideHint(*level.catapultTutorial);
        if (catapultHandler->canFire && !level.enemyList.empty()) catapultHandler->Fire();
    }
    if (c.compareTag("ArrowRainTrigger") && arrowRainHandler->canFire) arrowRainHandler->Fire();

    if (c.compareTag("CaptureArea")) level.Capture();
}

}  // namespace phalanx
