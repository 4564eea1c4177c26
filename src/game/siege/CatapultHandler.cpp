/*
 * Runs a shot as a chain in which each step starts the next: Fire turns the catapult, swing moves
 * the arm, releaseTest frees the boulder, land deals the damage, and reloaded seats the boulder
 * again. The links are tween updates and completions. canFire stays false from Fire to reloaded,
 * which also stops the search for targets, and hasReleased lets one boulder go per swing. The
 * boulder lands about 3 seconds after Fire (1 turning, 1 waiting, 1 flying), and the weapon is
 * loaded again about 181 seconds after that.
 */
#include "game/siege/CatapultHandler.h"

#include "game/Lookup.h"
#include "game/siege/FiringZone.h"
#include "game/units/SpartanEnemyHandler.h"
#include "game/units/UnitDeath.h"
#include "game/units/UnitTargets.h"
#include "platform/audio/Audio.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/Tweens.h"

namespace phalanx {

void CatapultHandler::start() {
    gameManager = componentOn<GameManager>("GameManager");
    camShake = componentOn<CameraShake>("MainCamera");
    // Read while the boulder still sits in the arm, because reloaded puts it back at this position
    // relative to the arm.
    boulderOrigPos = boulderRock->transform().localPosition();
    if (lockPanel) lockPanel->setActive(false);
}

void CatapultHandler::update() {
    // A target is kept until its reference goes empty, even if another soldier comes nearer
    // meanwhile.
    if (!myTarget && canFire) FindClosest(gameManager->enemyList);
}

void CatapultHandler::FindClosest(const GameManager::ObjectList& targetList) {
    if (px::GameObject* nearest = units::closest(targetList, transform().position())) myTarget = nearest;
}

// Needs a target that is still there, since myTarget is read without a test; a target with no
// parent throws.
px::Vec3 CatapultHandler::aimPoint() const {
    const px::GameObject* parent = myTarget->parent();
    if (!parent) throw px::MissingReference(myTarget->path() + " has no parent object for the catapult to aim at");
    return parent->transform().position();
}

void CatapultHandler::Fire() {
    if (!myTarget) return;
    // Aimed before any flag changes, so a throw from aimPoint leaves the weapon loaded and the
    // camera's view unchanged.
    aim_ = aimPoint();

    gameManager->hasFiredCatapult = true;
    canFire = false;
    firingZone::hide(*CatapultTrigger);
    // The point to face takes the catapult's own height, so it turns level instead of tipping
    // towards a higher or lower target.
    px::tweens()
        .lookAt(gameObject(), {aim_.x, transform().position().y, aim_.z}, kTurnSeconds)
        .onComplete([this] { swing(); });
}

void CatapultHandler::swing() {
    px::tweens()
        .rotateLocal(*catapultFlinger, {kArmSwungAngle, 0, 0}, kSwingSeconds)
        .setDelay(kSwingDelaySeconds)
        .setEase(px::Ease::OutBack)
        .onUpdate([this] { releaseTest(); });
}

void CatapultHandler::releaseTest() {
    // From the rest angle (-6.651, read as 353.349) the test passes at once, so the boulder leaves
    // on the swing's first step.
    if (!hasReleased && catapultFlinger->transform().localEulerAngles().x >= kReleaseAngle) release();
}

void CatapultHandler::release() {
    px::audio().play("CatapultRelease");
    // Read again at the release; a target gone by now leaves the aim taken when the shot began.
    if (myTarget) aim_ = aimPoint();

    px::GameObject& boulder = *boulderRock;
    boulder.transform().setParent(nullptr, true);

    // Drawn one after the other, in this order, so a seed always gives the same spin.
    px::Random& random = px::random();
    const float a = random.range(-360.0f, 360.0f);
    const float b = random.range(-360.0f, 360.0f);
    const float c = random.range(-360.0f, 360.0f);
    px::tweens().rotate(boulder, {a, b, c}, kFlightSeconds).setEase(px::Ease::Linear).setLoops(px::kEndlessLoops, px::LoopType::Incremental);

    // The boulder has left the catapult's tree, so its tweens outlive a catapult destroyed meanwhile.
    px::Ref<CatapultHandler> self(this);
    px::tweens()
        .jump(boulder, {aim_.x, kLandingHeight, aim_.z}, kJumpPower, 1, kFlightSeconds)
        .setEase(px::Ease::Linear)
        .onComplete([self] { self->land(); });
    hasReleased = true;
}

void CatapultHandler::land() {
    px::audio().play("CatapultImpact");
    px::GameObject& boulder = *boulderRock;
    const px::Vec3 at = boulder.transform().position();
    ExplosionDamage(at, kBlastRadius);

    px::GameObject& debris = px::instantiate(BoulderDebrisPrefab, at, px::Quat::identity());
    px::GameObject& smoke = px::instantiate(boulderSmokeFx, {at.x, kSmokeHeight, at.z}, px::Quat::identity());
    smoke.transform().rotate({-90, 0, 0});
    px::Random& random = px::random();
    for (px::GameObject* piece : debris.children()) {
        const float x = random.range(-kDebrisSideways, kDebrisSideways);
        const float y = random.range(kDebrisLiftLow, kDebrisLiftHigh);
        const float z = random.range(-kDebrisSideways, kDebrisSideways);
        auto body = piece->getComponent<px::Rigidbody>();
        if (!body) throw px::MissingReference(piece->path() + " has no rigid body to throw");
        body->addForce({x, y, z}, px::ForceMode::Impulse);
        px::destroy(*piece, kDebrisSeconds);
    }
    // The emptied holders of the debris and of the smoke (whose plume clears itself away) go with
    // the last pieces.
    px::destroy(debris, kDebrisSeconds);
    px::destroy(smoke, kDebrisSeconds);

    // Switching the shake on is enough: it records the camera's position and switches itself off
    // after 1 second.
    camShake->setEnabled(true);
    boulder.setActive(false);
    startRoutine(moveBackCamera());
    px::tweens().rotateLocal(*catapultFlinger, {kArmRestAngle, 0, 0}, kSwingSeconds);
    px::tweens().rotate(gameObject(), {0, 0, 0}, kTurnSeconds).onComplete([this] {
        firingZone::startReload(*CatapultTrigger, kReloadSeconds).onComplete([this] { reloaded(); });
    });
}

void CatapultHandler::ExplosionDamage(px::Vec3 center, float radius) {
    GameManager& level = *gameManager;
    // The mask lets through layer 12 alone, and each object hit must carry a SpartanEnemyHandler,
    // which is used without a test.
    for (const px::Ref<px::Collider>& hit : px::physics().overlapSphere(center, radius, kEnemySoldierMask)) {
        px::GameObject& soldier = hit->gameObject();
        units::removeFromList(level.enemyList, soldier);
        soldier.getComponent<SpartanEnemyHandler>()->Dead();
    }
}

px::Routine CatapultHandler::moveBackCamera() {
    co_await px::wait(kCameraHoldSeconds);
    canFire = false;
    gameManager->hasFiredCatapult = false;
    // The turn back that began at the landing takes 1 second, so at 2.5 seconds it is done and has
    // started the reload. If the hold were shorter than the turn, this would end the turn early
    // and the reload would not begin.
    px::tweens().kill(gameObject());
}

void CatapultHandler::reloaded() {
    px::GameObject& boulder = *boulderRock;
    // The endless spin of the last flight.
    px::tweens().kill(boulder);
    boulder.setActive(true);
    px::Transform& seat = boulder.transform();
    // The parent comes first, because the angles and position set next are relative to the arm.
    seat.setParent(&catapultFlinger->transform(), true);
    seat.setLocalEulerAngles({kBoulderSeatAngle, 0, 0});
    seat.setLocalPosition(boulderOrigPos);
    firingZone::showReady(*CatapultTrigger, !gameManager->enemyList.empty());
    // The weapon counts as loaded even with no enemy left; only the ready marker stays off then.
    canFire = true;
    hasReleased = false;
}

}  // namespace phalanx
