// What the hero meets through his trigger volume. On entering, the tests run in a fixed order, each on
// the other collider's tag as it is at that moment; only the two loose-shield kinds exclude each other.
// While he stays in a zone, every physics step, the zone's tag says what he does there: pay shields,
// feed the forge, swap shields at the exchange, offer the attack, heal. He also takes enemy tiles.
#include "game/army/BarracksUpgradeHandler.h"
#include "game/army/RankHandler.h"
#include "game/economy/EnemyTile.h"
#include "game/economy/GeneratorHandler.h"
#include "game/economy/ShieldExchangeHandler.h"
#include "game/economy/StructureHandler.h"
#include "game/economy/WeaponGeneratorHandler.h"
#include "game/hero/CharacterHandler.h"
#include "game/hero/Controls.h"
#include "game/level/GameManager.h"
#include "game/level/UserData.h"
#include "game/siege/ArrowRainHandler.h"
#include "game/siege/CatapultHandler.h"
#include "game/units/EnemySpearHandler.h"
#include "platform/audio/Audio.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/gfx/MeshRenderer.h"
#include "platform/physics/Physics.h"
#include "platform/tween/Tweens.h"

#include <algorithm>

namespace phalanx {

namespace {

// The exchange's intake, where a swapped shield goes: the first child's third child.
px::GameObject& exchangeIntake(px::GameObject& exchange) { return exchange.child(0).child(2); }

}  // namespace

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

void CharacterHandler::onTriggerStay(px::Collider& other) {
    px::GameObject& zone = other.gameObject();
    GameManager& level = *gameManager;

    if (zone.compareTag("Exchange")) exchangeShield(zone);
    if (zone.compareTag("Generator")) depositInto(*zone.getComponent<GeneratorHandler>());
    if (zone.compareTag("WeaponStructure")) {
        WeaponGeneratorHandler& site = *zone.getComponent<WeaponGeneratorHandler>();
        payInto(site, zone.child(0), site.cost, playerShieldList, &WeaponGeneratorHandler::updateCost);
    }
    if (zone.compareTag("ShieldExchangeStructure")) {
        ShieldExchangeHandler& site = *zone.getComponent<ShieldExchangeHandler>();
        payInto(site, zone.child(0), site.cost, playerShieldList, &ShieldExchangeHandler::updateCost);
    }
    if (zone.compareTag("Barracks")) {
        StructureHandler& site = *zone.getComponent<StructureHandler>();
        payInto(site, zone.child(0), site.cost, playerShieldList, &StructureHandler::updateCost);
    }
    // At the highest rank the rank area takes nothing and leaves its hint alone.
    if (zone.compareTag("RankArea") && !isMaxRank) {
        if (level.rankUpTutorial->activeSelf()) {
            hideHint(*level.rankUpTutorial);
            level.rankArrow->setActive(false);
        }
        RankHandler& rank = *zone.getComponent<RankHandler>();
        payInto(rank, zone.child(1), level.userData->rankTargetCost, enemyShieldList, &RankHandler::FillRank);
    }
    if (zone.compareTag("AttackArea")) offerAttack();
    if (zone.compareTag("Well")) healAtWell();
    if (zone.compareTag("BarracksUpgrade")) {
        if (level.barracksRankUpTutorial->activeSelf()) {
            hideHint(*level.barracksRankUpTutorial);
            level.barracksRankUpArrow->setActive(false);
            level.hasShowRankUp = false;
        }
        BarracksUpgradeHandler& pad = *zone.getComponent<BarracksUpgradeHandler>();
        payInto(pad, zone.child(0), pad.cost, playerShieldList, &BarracksUpgradeHandler::updateCost);
    }
}

void CharacterHandler::onTriggerExit(px::Collider& other) {
    px::GameObject& zone = other.gameObject();
    if (zone.compareTag("Barracks") || zone.compareTag("BarracksUpgrade") || zone.compareTag("RankArea")) isOnSite = false;
    if (zone.compareTag("AttackArea")) {
        canAttack = false;
        isOnSite = false;
        // The button goes at once, even while it is still growing in.
        px::GameObject& button = *gameManager->AttackBtn;
        px::tweens().kill(button);
        px::tweens().scale(button, 0.0f, 0);
    }
    if (zone.compareTag("Well") && healFx->activeSelf()) healFx->setActive(false);
}

px::Ref<px::GameObject> CharacterHandler::takeTopShield(ObjectList& kind) {
    px::Ref<px::GameObject> top = kind.back();
    kind.pop_back();
    if (auto at = std::find(shieldList.begin(), shieldList.end(), top); at != shieldList.end()) shieldList.erase(at);
    --helmetCount;
    return top;
}

template <class Zone>
void CharacterHandler::payInto(Zone& zone, px::GameObject& point, int amount, ObjectList& kind, void (Zone::*land)()) {
    isOnSite = true;
    if (joystick->isControlled || canFill) return;
    if (amount < 1 || kind.empty()) return;

    const bool own = &kind == &playerShieldList;
    const px::Vec3 target = point.transform().position();
    float delay = 0;
    for (int taken = 0; taken < amount && !kind.empty(); ++taken) {
        px::Ref<px::GameObject> shield = takeTopShield(kind);
        delay += kPaymentInterval;
        // The shield rides on his back until its turn comes, then jumps onto the zone.
        px::tweens().move(*shield, target, 0).setDelay(delay).onComplete([this, shield, own, paid = px::Ref<Zone>(&zone), land] {
            px::tweens().kill(*shield);
            if (own) gameManager->UpdatePlayerShield();
            else gameManager->UpdateEnemyShield();
            // A site is gone once it has been built; a shield still in flight then lands on nothing.
            if (Zone* z = paid.get()) {
                px::audio().play("ShieldPay");
                (z->*land)();
            }
            px::destroy(*shield);
        });
    }
    canFill = true;
}

void CharacterHandler::depositInto(GeneratorHandler& forge) {
    isOnSite = true;
    if (joystick->isControlled || canFill) return;
    // The limit is looked at once: a forge below it takes every enemy shield he carries.
    if (enemyShieldList.empty() || forge.resourceCount >= GeneratorHandler::kDepositLimit) return;

    float delay = 0;
    while (!enemyShieldList.empty()) {
        const px::Vec3 slot = forge.depositSlot(forge.resourceCtr);
        px::Ref<px::GameObject> shield = takeTopShield(enemyShieldList);
        forge.currentResources.push_back(shield);
        ++forge.resourceCount;
        ++forge.resourceCtr;
        delay += kPaymentInterval;
        px::tweens().move(*shield, slot, 0).setDelay(delay).onComplete([this, shield] {
            px::tweens().kill(*shield);
            gameManager->UpdateEnemyShield();
            px::audio().play("ShieldPay");
            // It lies on the bay now, no longer on his back.
            shield->transform().setParent(nullptr);
        });
    }
    canFill = true;
}

void CharacterHandler::exchangeShield(px::GameObject& exchange) {
    if (!canExchange || playerShieldList.empty()) return;
    px::Ref<px::GameObject> shield = playerShieldList.back();
    canExchange = false;
    shield->transform().setParent(nullptr);
    takeTopShield(playerShieldList);

    px::tweens()
        .move(*shield, exchangeIntake(exchange).transform().position(), kExchangeSeconds)
        .setEase(px::Ease::Linear)
        .onComplete([this, shield] {
            gameManager->UpdatePlayerShield();

            px::GameObject& swapped = px::instantiate(enemyShieldPrefab, transform().position(), px::Quat::identity());
            swapped.getComponent<px::Collider>()->setEnabled(false);
            swapped.transform().setLocalScale(px::Vec3{1, 1, 1} * kCarriedShieldScale);
            swapped.transform().setEulerAngles({-90, 0, 20});
            swapped.name = "EnemyShield";

            ++helmetCount;
            shieldList.emplace_back(swapped);
            swapped.transform().setParent(&shieldHolder->transform());
            // Placed by the count that includes it.
            swapped.transform().setLocalPosition({0, nextEnemyShieldHeight(), 0});
            enemyShieldList.emplace_back(swapped);
            gameManager->UpdateEnemyShield();
            canExchange = true;
            px::destroy(*shield);
        });
}

void CharacterHandler::offerAttack() {
    GameManager& level = *gameManager;
    if (level.attackTutorial->activeSelf()) {
        hideHint(*level.attackTutorial);
        level.attackArrow->setActive(false);
    }
    isOnSite = true;
    if (joystick->isControlled || canAttack) return;
    // The attack needs at least one soldier besides the hero, and none already under way.
    if (level.playerArmyList.size() < 2 || isAttacking) return;
    px::GameObject& button = *level.AttackBtn;
    button.setActive(true);
    px::tweens().scale(button, 1.0f, kAttackButtonSeconds).setEase(px::Ease::OutBack);
    canAttack = true;
}

void CharacterHandler::healAtWell() {
    px::Image& bar = *healthBarFill;
    px::GameObject& effect = *healFx;
    if (bar.fillAmount < 1) {
        const float dt = px::time().fixedDeltaTime;
        // The well heals up to a plain 10, whatever his rank's maximum; the bar fills all the same.
        SpartanHealth = std::min(SpartanHealth + kWellHealPerSecond * dt, kWellHealthCap);
        bar.fillAmount += kWellFillPerSecond * dt;
        if (!effect.activeSelf()) effect.setActive(true);
    } else if (effect.activeSelf()) {
        effect.setActive(false);
    }
}

void CharacterHandler::Invade() {
    for (const px::Ref<px::Collider>& found : px::physics().overlapSphere(transform().position(), kInvadeRadius, kEnemyTileMask)) {
        px::GameObject& tile = found->gameObject();
        EnemyTile& marker = *tile.getComponent<EnemyTile>();
        if (marker.isOccupied) continue;
        px::MeshRenderer& mesh = *tile.getComponent<px::MeshRenderer>();
        px::tweens().color(mesh, playerGroutColor, kTileRecolourSeconds, 0);
        px::tweens().color(mesh, playerTileColor, kTileRecolourSeconds, 1);
        marker.isOccupied = true;
    }
}

}  // namespace phalanx
