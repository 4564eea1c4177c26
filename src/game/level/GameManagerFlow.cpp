// The level controller's work during the match and at its end: the per-frame watch over the walls and
// the boss, the capture and the cage sequence, the win overlay, the kill bar, and the two ways out of
// a level (next level with a save, restart without one).
#include "game/hero/CharacterHandler.h"
#include "game/hero/Controls.h"
#include "game/level/AnalyticsHandler.h"
#include "game/level/GameManager.h"
#include "game/level/SaveSystem.h"
#include "game/level/UserData.h"
#include "game/units/BossHandler.h"
#include "platform/anim/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/gfx/MeshRenderer.h"
#include "platform/physics/Collider.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <string>

namespace phalanx {

namespace {

// The cage's open rotation (local Euler degrees) and how long it takes to swing there.
constexpr px::Vec3 kCageOpenEuler{89.35001f, -25, 0};
constexpr float kCageOpenSeconds = 0.5f;
constexpr float kMarkingTurnsRedSeconds = 0.5f;
// The win overlay's panel slides to this height, after the hearts have had their moment.
constexpr float kWinOverlayShownY = -181;
constexpr float kWinOverlaySlideSeconds = 0.3f;
constexpr float kWinOverlayDelaySeconds = 3;
constexpr float kKillBarSeconds = 0.3f;
// Height of the kill bar's icon above the bar's middle line.
constexpr float kKillBarIconY = 6.5f;

}  // namespace

void GameManager::update() {
    if (px::GameObject* camera = px::scene().find("MainCamera")) {
        px::Transform& help = helpTxt->transform();
        const px::Transform& view = camera->transform();
        help.lookAt(help.position() + view.forward(), view.up());
    }

    if (!wallList.empty()) return;

    if (!isPlayerWin && !hasBoss) {
        ShowFlag();
        isPlayerWin = true;
    }

    if (hasBoss && BossObj) BossObj->getComponent<BossHandler>()->canFight = true;

    if (BossIsDead && !flagVisible) {
        // With the boss down the soldiers stand about the field; they must not keep the hero from the
        // capture area. Fallen units that are already gone have nothing left to switch off.
        for (const px::Ref<px::GameObject>& unit : playerArmyList) {
            if (!unit || unit->name == "Player") continue;
            if (auto capsule = unit->getComponent<px::CapsuleCollider>()) capsule->setEnabled(false);
        }
        flagVisible = true;
    }
}

void GameManager::ShowFlag() {
    if (wallList.empty() && !hasBoss) captureArea->setActive(true);
}

void GameManager::Capture() {
    OpenCage();

    captureArea->child(0).setActive(false);
    captureArea->child(1).setActive(false);

    // The hero stops where he stands, even with a finger still on the screen; from now on the
    // joystick ignores touches (isGameOver).
    CharacterHandler& hero = *characterHandler;
    hero.animator->setBool("isRunning", false);
    hero.speed = 0;
    hero.velocity = px::Vec3::zero();
    hero.joystick->release();
}

void GameManager::OpenCage() {
    px::tweens().color(*CaptureArea, px::Color::red(), kMarkingTurnsRedSeconds);
    toPrincesCam = true;
    isGameOver = true;
}

void GameManager::Invade() {
    px::audio().play("CageOpen");
    px::tweens()
        .rotateLocal(*Cage, kCageOpenEuler, kCageOpenSeconds)
        .setEase(px::Ease::OutBack)
        .onComplete([this] {
            helpTxt->getComponentInChildren<px::Text>(true)->text = "THANK YOU!";
            heartFx->setActive(true);
            showWinOverlay();
        });
}

void GameManager::showWinOverlay() {
    gameUI->setActive(false);
    px::audio().play("Win");

    px::GameObject* overlay = winPanel->parent();
    if (!overlay) throw px::MissingReference("the win panel has no parent panel to slide in");
    px::tweens()
        .anchorPosY(*overlay->getComponent<px::RectTransform>(), kWinOverlayShownY, kWinOverlaySlideSeconds)
        .setDelay(kWinOverlayDelaySeconds)
        .setEase(px::Ease::OutBack);

    // Reported at once; the overlay's delay is only for the player's eyes.
    analyticsHandler->AppMetricaLevelFinishEvent(std::to_string(userData->appMetricaLevel), "level_finish", "Win");
}

void GameManager::UpdateSpartanBar() {
    spartanAddFill += 1;
    // Never past full, also should more soldiers die than the level started with.
    const float fill = enemyArmyCount > 0 ? std::min(1.0f, spartanAddFill / enemyArmyCount) : 1.0f;
    px::Image& bar = *spartanFillBar;
    px::tweens().fill(bar, fill, kKillBarSeconds).onUpdate([this] { placeSpartanIcon(); });
}

void GameManager::placeSpartanIcon() {
    // The bar's width as laid out, which its sizeDelta is not once the bar stretches with its frame.
    const float width = px::ui().canvasRect(*spartanFillBar->gameObject().getComponent<px::RectTransform>()).size.x;
    spartanIconxPos = width * spartanFillBar->fillAmount;
    spartanIcon->anchoredPosition = {spartanIconxPos, kKillBarIconY};
}

void GameManager::NextLevel() {
    UserData& progress = *userData;
    progress.level += 1;
    progress.appMetricaLevel += 1;
    if (progress.level > kLastDesignedLevel) progress.level = px::random().range(kRedrawFirst, kRedrawLast);
    SaveSystem::Save(progress);
    px::scene().requestReload();
}

void GameManager::Restart() { px::scene().requestReload(); }

}  // namespace phalanx
