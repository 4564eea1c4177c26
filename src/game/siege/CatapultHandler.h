#pragma once
// The catapult: while loaded it aims at the enemy soldier nearest to it; when the hero walks into its
// firing zone it throws a boulder that kills every enemy soldier near the landing point, then takes
// three minutes to reload. The firing zone's child 1 holds the reload bar, child 2 the ready marker.
#include "game/level/GameManager.h"
#include "game/siege/CameraShake.h"
#include "platform/content/Registry.h"
#include "platform/content/Template.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"

namespace phalanx {

class CatapultHandler : public px::Behaviour {
public:
    // Enemy soldiers within this distance of the landing point die.
    static constexpr float kBlastRadius = 5.0f;
    static constexpr float kReloadSeconds = 180.0f;
    // The camera stays on the boulder this long after it lands, seconds.
    static constexpr float kCameraHoldSeconds = 2.5f;
    // Arm angles about local x, degrees: swung, at rest after a shot, and the boulder's seat.
    static constexpr float kArmSwungAngle = -75.0f;
    static constexpr float kArmRestAngle = -6.651f;
    static constexpr float kBoulderSeatAngle = -4.266f;
    // The boulder leaves the arm once the arm's local x angle (0 to 360) reads this or more.
    static constexpr float kReleaseAngle = 260.0f;
    // The shot's timing, seconds: the turn to the aim (and back), the pause before the swing, the
    // swing (and the arm's return), the boulder's flight; and the flight's arc.
    static constexpr float kTurnSeconds = 1.0f;
    static constexpr float kSwingDelaySeconds = 1.0f;
    static constexpr float kSwingSeconds = 0.7f;
    static constexpr float kFlightSeconds = 1.0f;
    static constexpr float kJumpPower = 5.0f;
    // The boulder comes down at this height, and its smoke rises from this one.
    static constexpr float kLandingHeight = 0.055f;
    static constexpr float kSmokeHeight = 1.0f;
    // Debris pieces fly off with a random impulse (x and z within +-kDebrisSideways, y between the
    // two lifts) and are gone after kDebrisSeconds.
    static constexpr float kDebrisSideways = 10.0f;
    static constexpr float kDebrisLiftLow = 5.0f;
    static constexpr float kDebrisLiftHigh = 10.0f;
    static constexpr float kDebrisSeconds = 4.0f;
    // Enemy soldiers sit on layer 12; the blast hits nothing else.
    static constexpr unsigned kEnemySoldierMask = 1u << 12;

    // The level controller on the object "GameManager", found when the catapult starts.
    px::Ref<GameManager> gameManager;
    // The shake on the object "MainCamera", switched on when the boulder lands.
    px::Ref<CameraShake> camShake;
    // The throwing arm, and the boulder (a child of the arm while loaded).
    px::Ref<px::GameObject> catapultFlinger;
    px::Ref<px::GameObject> boulderRock;
    // The boulder's local position in the arm, recorded at start.
    px::Vec3 boulderOrigPos;
    // The enemy soldier aimed at; the shot flies to his parent object.
    px::Ref<px::GameObject> myTarget;
    // Debris left at the landing point (its children are the pieces) and the smoke there.
    px::Template BoulderDebrisPrefab;
    px::Template boulderSmokeFx;
    // Loaded and ready to fire; the scene starts the catapult loaded.
    bool canFire = false;
    // The boulder has left the arm during the current shot.
    bool hasReleased = false;
    // The firing zone, tagged "CatapultTrigger".
    px::Ref<px::GameObject> CatapultTrigger;
    px::Ref<px::GameObject> lockPanel;

    // Start-up, when the level first switches the catapult on: the level controller, the camera's
    // shake, the boulder's seat in the arm; the lock overlay goes.
    void start() override;
    // Every frame while loaded, a catapult without a target takes the enemy soldier nearest to it.
    void update() override;

    // The shot, asked for by the hero when he walks into the firing zone while the weapon is loaded:
    // turn to the target's parent, swing, throw, and after the landing the reload. Nothing without a
    // target. Virtual so that a test can stand in for the weapon and see the call.
    virtual void Fire();
    // myTarget = the entry of the list nearest to the catapult (the earlier one on a tie); an empty
    // list changes nothing.
    void FindClosest(const GameManager::ObjectList& targetList);
    // Every enemy soldier whose body reaches into the sphere leaves the enemy list and dies.
    void ExplosionDamage(px::Vec3 center, float radius);
    // Holds the camera on the landing for a while, then lets it go back to the hero.
    px::Routine moveBackCamera();

    static void describe(px::Fields<CatapultHandler>& f) {
        f.field("gameManager", &CatapultHandler::gameManager)
            .field("camShake", &CatapultHandler::camShake)
            .field("catapultFlinger", &CatapultHandler::catapultFlinger)
            .field("boulderRock", &CatapultHandler::boulderRock)
            .field("boulderOrigPos", &CatapultHandler::boulderOrigPos)
            .field("myTarget", &CatapultHandler::myTarget)
            .field("BoulderDebrisPrefab", &CatapultHandler::BoulderDebrisPrefab)
            .field("boulderSmokeFx", &CatapultHandler::boulderSmokeFx)
            .field("canFire", &CatapultHandler::canFire)
            .field("hasReleased", &CatapultHandler::hasReleased)
            .field("CatapultTrigger", &CatapultHandler::CatapultTrigger)
            .field("lockPanel", &CatapultHandler::lockPanel);
    }

private:
    // Where the shot goes: the position of the target's parent object.
    px::Vec3 aimPoint() const;
    void swing();
    // Run on every step of the swing: the boulder leaves the arm once the arm has swung far enough.
    void releaseTest();
    void release();
    void land();
    void reloaded();

    // The aim taken when the shot began, kept for a target that is gone before the release.
    px::Vec3 aim_;
};

}  // namespace phalanx
