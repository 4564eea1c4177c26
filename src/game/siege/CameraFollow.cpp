#include "game/siege/CameraFollow.h"

#include "game/level/GameManager.h"
#include "game/siege/SmoothDamp.h"
#include "game/units/BossHandler.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/tween/Tweens.h"

namespace phalanx {

namespace {

// Moves the camera one frame after what it shows; true when it has arrived there (its z, rounded
// half to even, equals the goal's z rounded the same way).
bool follow(CameraFollow& camera, px::GameObject& shown, float smoothTime) {
    px::Transform& self = camera.transform();
    const px::Vec3 goal = shown.transform().position() + camera.offset;
    const px::Vec3 next = smoothDamp(self.position(), goal, camera.velocity, smoothTime, px::time().deltaTime);
    self.setPosition(next);
    return roundHalfEven(next.z) == roundHalfEven(goal.z);
}

}  // namespace

void CameraFollow::start() {
    if (gameManager->hasBoss) Boss = gameManager->BossObj;
}

void CameraFollow::lateUpdate() {
    GameManager& level = *gameManager;

    // Several views can hold at once; each runs in turn, in this order.
    if (!level.hasFiredCatapult && !level.animateBossCam && !level.ShownCatapultTutorial && !level.hasFiredArrowRain &&
        !level.toPrincesCam) {
        // The opening hint waits until the camera has settled on the hero.
        if (follow(*this, *target, speed) && !level.hasShownTutorial) {
            level.tutorial->setActive(true);
            level.hasShownTutorial = true;
        }
    }
    if (level.hasFiredCatapult) follow(*this, *boulderTarget, speed);
    if (level.hasFiredArrowRain) follow(*this, *arrowTarget, speed);
    if (level.ShownCatapultTutorial) {
        if (follow(*this, *boulderTarget, kTutorialSmoothTime) && !isCatapultTutorial) {
            startRoutine(animateCatapultCam());
            isCatapultTutorial = true;
        }
    }
    if (level.animateBossCam) {
        // The level controller may start after the camera and choose the boss then. A boss level
        // whose boss could not be chosen (a broken set-up the level start has reported) has no
        // boss view, and the views after it still run.
        if (!Boss && level.hasBoss) Boss = level.BossObj;
        if (Boss && follow(*this, *Boss, speed) && !isOnBoss) {
            Boss->getComponent<BossHandler>()->Taunt();
            isOnBoss = true;
        }
    }
    if (level.toPrincesCam && !hasOpenCage) {
        px::Ref<GameManager> controller = gameManager;
        px::tweens().move(gameObject(), kCageViewPosition, kCageViewSeconds).onComplete([controller] {
            if (controller) controller->Invade();
        });
        hasOpenCage = true;
    }
}

px::Routine CameraFollow::animateCatapultCam() {
    co_await px::wait(2.0f);
    gameManager->ShownCatapultTutorial = false;
}

}  // namespace phalanx
