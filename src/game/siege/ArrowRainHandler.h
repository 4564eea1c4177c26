#pragma once
// The arrow battery: when the hero walks into its firing zone it launches its rack of arrows at the
// enemy soldiers around the one nearest to it, each arrow killing the soldier it touches, then takes
// three minutes to reload. Child 1 is the rack; the firing zone's child 1 holds the reload bar and
// child 2 the ready marker.
#include "game/level/GameManager.h"
#include "game/siege/CameraFollow.h"
#include "platform/content/Registry.h"
#include "platform/content/Template.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"

#include <vector>

namespace phalanx {

class ArrowRainHandler : public px::Behaviour {
public:
    // Arrows in the rack, all launched in one volley.
    static constexpr int kRackSize = 20;
    // Enemy soldiers within this distance of the aim point each draw an arrow.
    static constexpr float kAimRadius = 7.0f;
    static constexpr float kReloadSeconds = 180.0f;
    // The camera watches the arrows this long after the launch, seconds.
    static constexpr float kCameraHoldSeconds = 3.0f;
    // The turn to the aim (and back), and the pause before the launch, seconds.
    static constexpr float kTurnSeconds = 1.0f;
    static constexpr float kLaunchDelaySeconds = 1.0f;
    // Each arrow's flight: seconds, the arc's height, and how far below its goal it comes to rest.
    static constexpr float kFlightSeconds = 1.0f;
    static constexpr float kJumpPower = 8.0f;
    static constexpr float kLandingDepth = 0.055f;
    // Each arrow's goal lies this far beyond its aim point along the battery's facing.
    static constexpr float kGoalAhead = 0.5f;
    // The camera rides along with this arrow of the volley (0-based).
    static constexpr int kWatchedArrow = 3;
    // Enemy soldiers sit on layer 12; the aim area finds nothing else.
    static constexpr unsigned kEnemySoldierMask = 1u << 12;

    // The level controller on the object "GameManager", found when the battery starts.
    px::Ref<GameManager> gameManager;
    // The camera on the object "MainCamera", pointed at the rack and then at an arrow.
    px::Ref<CameraFollow> camFollow;
    // The aim pattern of the current volley; unset between volleys.
    px::Ref<px::GameObject> targetLookOb;
    // Rack arrows in child order, and launched arrows, oldest first.
    std::vector<px::Ref<px::GameObject>> arrowList;
    std::vector<px::Ref<px::GameObject>> arrowDumpList;
    // The enemy soldier nearest to the battery at the last volley, and his parent: the aim's centre.
    px::Ref<px::GameObject> myTargetSoldier;
    px::Ref<px::GameObject> myTarget;
    // Soldiers found around the aim and not yet aimed at, in search order; carried to the next volley.
    std::vector<px::Ref<px::GameObject>> targetList;
    px::Template arrowPrefab;
    // The aim pattern; its children are spare aim points.
    px::Template targetPrefab;
    // Loaded and ready to fire.
    bool canFire = true;
    // When set, the battery fires on the next frame.
    bool triggerFind = false;
    // Next spare aim point of the aim pattern.
    int targetCtr = 0;
    // The firing zone, tagged "ArrowRainTrigger".
    px::Ref<px::GameObject> CatapultTrigger;
    px::Ref<px::GameObject> lockPanel;

    // Start-up, when the level first switches the battery on: the rack's arrows, the level controller
    // and the camera; the lock overlay goes.
    void start() override;
    // Every frame: a raised triggerFind fires the battery.
    void update() override;

    // The volley, asked for by the hero when he walks into the firing zone while the weapon is loaded.
    // Nothing while unloaded or with no enemy soldier left. Virtual so that a test can stand in for
    // the weapon and see the call.
    virtual void Fire();
    // Aims at the entry of the list nearest to the battery (the earlier one on a tie): the aim area
    // around his parent, the soldiers in it, the turn; then the launch. An empty list does nothing.
    void FindClosest(const GameManager::ObjectList& enemies);
    // Appends every enemy soldier whose body lies within radius of center to targetList, in the
    // order found; the list keeps what it held.
    void SearchTargets(px::Vec3 center, float radius);
    // Waits a moment after the turn, then launches.
    px::Routine ArrowDelay();
    // Launches the whole rack at once: one arrow for each soldier of targetList, the rest at the
    // aim pattern's spare points.
    void ShootArrow();
    // Holds the camera on the arrows, then clears them away, turns back and starts the reload.
    px::Routine EquipArrow();

    static void describe(px::Fields<ArrowRainHandler>& f) {
        f.field("gameManager", &ArrowRainHandler::gameManager)
            .field("camFollow", &ArrowRainHandler::camFollow)
            .field("targetLookOb", &ArrowRainHandler::targetLookOb)
            .field("arrowList", &ArrowRainHandler::arrowList)
            .field("arrowDumpList", &ArrowRainHandler::arrowDumpList)
            .field("myTargetSoldier", &ArrowRainHandler::myTargetSoldier)
            .field("myTarget", &ArrowRainHandler::myTarget)
            .field("targetList", &ArrowRainHandler::targetList)
            .field("arrowPrefab", &ArrowRainHandler::arrowPrefab)
            .field("targetPrefab", &ArrowRainHandler::targetPrefab)
            .field("canFire", &ArrowRainHandler::canFire)
            .field("triggerFind", &ArrowRainHandler::triggerFind)
            .field("targetCtr", &ArrowRainHandler::targetCtr)
            .field("CatapultTrigger", &ArrowRainHandler::CatapultTrigger)
            .field("lockPanel", &ArrowRainHandler::lockPanel);
    }

private:
    // The next aim point: the first soldier of targetList that still exists, else the aim pattern's
    // next spare point.
    px::GameObject& nextAimPoint();
    void reloaded();
};

}  // namespace phalanx
