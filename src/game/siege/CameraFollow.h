#pragma once
// Moves the camera (the object "MainCamera") after the hero, and cuts away to the catapult's boulder,
// the rain of arrows, the boss and the freed captive while the level controller's view flags say so.
// The camera only moves; its rotation stays as the scene sets it.
#include "game/level/GameManager.h"
#include "platform/content/Registry.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"

namespace phalanx {

class CameraFollow : public px::Behaviour {
public:
    // Smoothing time of the catapult tutorial view, seconds.
    static constexpr float kTutorialSmoothTime = 0.5f;
    // Where the camera goes to watch the cage open.
    static constexpr px::Vec3 kCageViewPosition{-1.13f, 8.21f, 40.76f};
    static constexpr float kCageViewSeconds = 0.5f;

    // The hero.
    px::Ref<px::GameObject> target;
    // Shown during a catapult shot and the catapult tutorial: the catapult's boulder.
    px::Ref<px::GameObject> boulderTarget;
    // The boss, set when the level starts on a boss level.
    px::Ref<px::GameObject> Boss;
    // Shown during a rain of arrows; written by the arrow battery.
    px::Ref<px::GameObject> arrowTarget;
    // Smoothing time, seconds.
    float speed = 0.125f;
    // State of the smoothing, shared by every view.
    px::Vec3 velocity;
    // Camera position relative to what it shows.
    px::Vec3 offset{-4, 15, -14};
    // The level controller, whose flags choose the view.
    px::Ref<GameManager> gameManager;
    // Each cut-away that tests one of these happens at most once per level.
    bool isOnBoss = false;
    bool isCatapultTutorial = false;
    bool hasOpenCage = false;

    void start() override;
    // The view selection, after every other component's per-frame work.
    void lateUpdate() override;
    // Holds the catapult tutorial view for 2 s, then lets the camera go back to the hero.
    px::Routine animateCatapultCam();

    static void describe(px::Fields<CameraFollow>& f) {
        f.field("target", &CameraFollow::target)
            .field("boulderTarget", &CameraFollow::boulderTarget)
            .field("Boss", &CameraFollow::Boss)
            .field("arrowTarget", &CameraFollow::arrowTarget)
            .field("speed", &CameraFollow::speed)
            .field("velocity", &CameraFollow::velocity)
            .field("offset", &CameraFollow::offset)
            .field("gameManager", &CameraFollow::gameManager)
            .field("isOnBoss", &CameraFollow::isOnBoss)
            .field("isCatapultTutorial", &CameraFollow::isCatapultTutorial)
            .field("hasOpenCage", &CameraFollow::hasOpenCage);
    }
};

}  // namespace phalanx
