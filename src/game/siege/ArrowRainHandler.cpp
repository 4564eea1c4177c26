/*
 * Runs the battery's firing cycle as a chain of delayed steps. Fire hands the enemy list to
 * FindClosest, which places the aim pattern, collects soldiers and starts the turn. The end of the
 * turn starts ArrowDelay, which calls ShootArrow; EquipArrow then turns the battery back and
 * starts the reload that ends in reloaded(). canFire is down from the launch until that point.
 */
#include "game/siege/ArrowRainHandler.h"

#include "game/Lookup.h"
#include "game/siege/FiringZone.h"
#include "game/units/UnitTargets.h"
#include "platform/audio/Audio.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/tween/Tweens.h"

namespace phalanx {

namespace {

px::GameObject& rackOf(px::GameObject& battery) { return battery.child(1); }

}  // namespace

void ArrowRainHandler::start() {
    for (px::GameObject* arrow : rackOf(gameObject()).children()) arrowList.emplace_back(arrow);
    gameManager = componentOn<GameManager>("GameManager");
    camFollow = componentOn<CameraFollow>("MainCamera");
    if (lockPanel) lockPanel->setActive(false);
}

void ArrowRainHandler::update() {
    if (!triggerFind) return;
    // Lowered first, so that a broken set-up reports once instead of every frame.
    triggerFind = false;
    Fire();
}

void ArrowRainHandler::Fire() {
    if (canFire) FindClosest(gameManager->enemyList);
}

void ArrowRainHandler::FindClosest(const GameManager::ObjectList& enemies) {
    px::GameObject* nearest = units::closest(enemies, transform().position());
    if (!nearest) return;
    px::GameObject* centre = nearest->parent();
    // Checked before anything is changed, so a target without a parent leaves the zone, the camera
    // and the level controller's flag untouched.
    if (!centre) throw px::MissingReference(nearest->path() + " has no parent object for the arrows to aim at");

    firingZone::hide(*CatapultTrigger);
    camFollow->arrowTarget = rackOf(gameObject());
    gameManager->hasFiredArrowRain = true;

    myTargetSoldier = nearest;
    myTarget = centre;
    const px::Vec3 aim = centre->transform().position();
    targetLookOb = px::instantiate(targetPrefab, aim, px::Quat::identity());
    SearchTargets(targetLookOb->transform().position(), kAimRadius);

    // The aim point takes the battery's own height, so it turns level instead of tipping toward
    // the target.
    px::tweens()
        .lookAt(gameObject(), {aim.x, transform().position().y, aim.z}, kTurnSeconds)
        .setEase(px::Ease::Linear)
        .onComplete([this] { startRoutine(ArrowDelay()); });
}

void ArrowRainHandler::SearchTargets(px::Vec3 center, float radius) {
    for (const px::Ref<px::Collider>& found : px::physics().overlapSphere(center, radius, kEnemySoldierMask))
        targetList.emplace_back(found->gameObject());
}

px::Routine ArrowRainHandler::ArrowDelay() {
    co_await px::wait(kLaunchDelaySeconds);
    ShootArrow();
}

px::GameObject& ArrowRainHandler::nextAimPoint() {
    // A soldier carried over from an earlier volley may be gone by now; he is passed over.
    while (!targetList.empty()) {
        // Copied, because the erase would invalidate a reference to the front entry.
        px::Ref<px::GameObject> soldier = targetList.front();
        targetList.erase(targetList.begin());
        if (soldier) return *soldier;
    }
    // Only arrows without a soldier use up a spare point: with 20 arrows and 12 living soldiers
    // listed, the other 8 arrows take children 0 to 7.
    return targetLookOb->child(targetCtr++);
}

void ArrowRainHandler::ShootArrow() {
    if (!myTarget) return;
    canFire = false;
    px::audio().play("ArrowVolley");

    const px::Quat facing = transform().rotation();
    const px::Vec3 ahead = transform().forward() * kGoalAhead;
    for (std::size_t k = 0; k < arrowList.size(); ++k) {
        // The rack arrow is only hidden and lends its position to a new flying one, so reloaded()
        // can show the same rack again.
        px::GameObject& rackArrow = *arrowList[k];
        rackArrow.setActive(false);
        px::GameObject& arrow = px::instantiate(arrowPrefab, rackArrow.transform().position(), facing);
        arrow.name = "PlayerArrow";
        arrowDumpList.emplace_back(arrow);
        if (k == kWatchedArrow) camFollow->arrowTarget = arrow;

        const px::Vec3 goal = nextAimPoint().transform().position() + ahead;
        // Nose first: the arrow keeps looking at its goal all the way down.
        px::Ref<px::GameObject> flying(arrow);
        // The callback outlives this pass of the loop, so it holds its own copies of the arrow
        // reference and the goal.
        px::tweens()
            .jump(arrow, goal - px::Vec3{0, kLandingDepth, 0}, kJumpPower, 1, kFlightSeconds)
            .setEase(px::Ease::Linear)
            .onUpdate([flying, goal] { flying->transform().lookAt(goal); });
    }
    startRoutine(EquipArrow());
    targetCtr = 0;
    // The goals were taken as plain positions, so the aim pattern is no longer needed once the
    // arrows are launched.
    px::destroy(*targetLookOb);
    targetLookOb.reset();
}

px::Routine ArrowRainHandler::EquipArrow() {
    co_await px::wait(kCameraHoldSeconds);
    // The reload begins when the turn back has ended: 3 seconds of holding, 1 of turning and 180
    // of reloading make about 184 from launch to ready.
    px::tweens().rotate(gameObject(), {0, 0, 0}, kTurnSeconds).onComplete([this] {
        firingZone::startReload(*CatapultTrigger, kReloadSeconds).onComplete([this] { reloaded(); });
    });
    // These steps do not wait for the turn; the camera is released and the arrows are cleared as
    // it begins.
    gameManager->hasFiredArrowRain = false;
    camFollow->arrowTarget.reset();
    // One volley's worth, oldest first.
    for (std::size_t n = 0; n < arrowList.size() && !arrowDumpList.empty(); ++n) {
        // An arrow that is already gone only loses its entry.
        if (px::GameObject* arrow = arrowDumpList.front().get()) px::destroy(*arrow);
        arrowDumpList.erase(arrowDumpList.begin());
    }
}

void ArrowRainHandler::reloaded() {
    for (const px::Ref<px::GameObject>& arrow : arrowList) arrow->setActive(true);
    firingZone::showReady(*CatapultTrigger, !gameManager->enemyList.empty());
    canFire = true;
}

}  // namespace phalanx
