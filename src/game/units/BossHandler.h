#pragma once
// The boss behind the walls of a boss level. It taunts when the camera first reaches it, fights once
// the level controller lets it (canFight), guards its post like an enemy soldier, and dies when its
// health bar falls below a tenth, which wins the level.
#include "game/level/GameManager.h"
#include "platform/content/Registry.h"
#include "platform/content/Template.h"
#include "platform/core/Behaviour.h"
#include "platform/anim/Animator.h"
#include "platform/core/Math.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Widgets.h"

#include <vector>

namespace phalanx {

class BossHandler : public px::Behaviour {
public:
    // The boss dies when the bar's fill drops below this.
    static constexpr float kDeathFill = 0.1f;
    // Health taken by every allied hit, whatever the weapon's damage.
    static constexpr float kDamagePerHit = 1.0f;

    // The level controller on the object "GameManager", found when the boss starts.
    px::Ref<GameManager> gameManager;
    float BossHealth = 30.0f;
    float BossMaxHealth = 30.0f;
    // Own animator, rigid body (not used), navigation agent (switched off at death; the boss moves
    // by direct steps) and body volume (switched off at death).
    px::Ref<px::Animator> myAnim;
    px::Ref<px::Rigidbody> myRb;
    px::Ref<px::NavAgent> myAgent;
    px::Ref<px::CapsuleCollider> myCollider;
    px::Ref<px::GameObject> target;
    // Current target: the hero, a soldier or a chariot.
    px::Ref<px::GameObject> myTarget;
    float timeAttack = 0;
    float throwTime = 2.0f;
    float moveSpeed = 1.0f;
    // Leash around its post and attack distance.
    float rangeToOrigPos = 4.0f;
    float attackRange = 2.0f;
    bool Attack = false;
    bool canAttack = false;
    bool hasAttacked = false;
    bool isOnAttackPosition = false;
    bool isDead = false;
    bool hasTarget = false;
    px::Template bloodFx;
    // Its post: world position and local Euler angles (degrees) at start.
    px::Vec3 origPos;
    px::Vec3 origRot;
    bool isOnIdle = true;
    bool goBackToPos = false;
    // The bar above the boss and its fill (BossHealth / BossMaxHealth).
    px::Ref<px::GameObject> healthBar;
    px::Ref<px::Image> healthBarFill;
    // Not read: those who are hit decide the weapon's damage.
    float Damage = 0;
    // Set by the level controller once the walls are down.
    bool canFight = false;
    // The weapon, with its hit volume tagged "BossWeapon".
    px::Ref<px::GameObject> weapon;
    // The level's capture area, shown once the body has sunk.
    px::Ref<px::GameObject> captureArea;
    // Particle effect of the taunt.
    px::Ref<px::ParticleEffect> tauntFX;

    // Start-up: its references, the level's capture area, its post and local facing.
    void start() override;
    // Every frame: the bar faces the camera; once it may fight and while alive, Move.
    void update() override;
    // Allied spears and swords take one point each, whatever their damage.
    void onTriggerEnter(px::Collider& other) override;

    // One frame of guarding its post, the nearest allied unit within 6 searched for every frame.
    void Move();
    // myTarget = the nearest unit of the list if it is closer than 6, else none.
    void FindClosest(const std::vector<px::Ref<px::GameObject>>& targetList);
    // Death: the level is won at once; the body sinks, and when it is gone (5 s later) the capture
    // area shows.
    void Dead();

    // Plays the animator state "Taunt"; the camera calls it when it first arrives at the boss.
    void Taunt();

    // Animation events of the attack and taunt clips.
    void Attacked();
    void enableSwordCollider();
    void disableSwordCollider();
    void PlayTauntFX();
    // Lets the camera go back to the hero.
    void EndTaunt();

    static void describe(px::Fields<BossHandler>& f) {
        f.field("gameManager", &BossHandler::gameManager)
            .field("BossHealth", &BossHandler::BossHealth)
            .field("BossMaxHealth", &BossHandler::BossMaxHealth)
            .field("myAnim", &BossHandler::myAnim)
            .field("myRb", &BossHandler::myRb)
            .field("myAgent", &BossHandler::myAgent)
            .field("myCollider", &BossHandler::myCollider)
            .field("target", &BossHandler::target)
            .field("myTarget", &BossHandler::myTarget)
            .field("timeAttack", &BossHandler::timeAttack)
            .field("throwTime", &BossHandler::throwTime)
            .field("moveSpeed", &BossHandler::moveSpeed)
            .field("rangeToOrigPos", &BossHandler::rangeToOrigPos)
            .field("attackRange", &BossHandler::attackRange)
            .field("Attack", &BossHandler::Attack)
            .field("canAttack", &BossHandler::canAttack)
            .field("hasAttacked", &BossHandler::hasAttacked)
            .field("isOnAttackPosition", &BossHandler::isOnAttackPosition)
            .field("isDead", &BossHandler::isDead)
            .field("hasTarget", &BossHandler::hasTarget)
            .field("bloodFx", &BossHandler::bloodFx)
            .field("origPos", &BossHandler::origPos)
            .field("origRot", &BossHandler::origRot)
            .field("isOnIdle", &BossHandler::isOnIdle)
            .field("goBackToPos", &BossHandler::goBackToPos)
            .field("healthBar", &BossHandler::healthBar)
            .field("healthBarFill", &BossHandler::healthBarFill)
            .field("Damage", &BossHandler::Damage)
            .field("canFight", &BossHandler::canFight)
            .field("weapon", &BossHandler::weapon)
            .field("captureArea", &BossHandler::captureArea)
            .field("tauntFX", &BossHandler::tauntFX)
            .op("Attacked", &BossHandler::Attacked)
            .op("enableSwordCollider", &BossHandler::enableSwordCollider)
            .op("disableSwordCollider", &BossHandler::disableSwordCollider)
            .op("PlayTauntFX", &BossHandler::PlayTauntFX)
            .op("EndTaunt", &BossHandler::EndTaunt);
    }

private:
    // One point off; the bar follows at once, and the update that takes it below a tenth kills.
    void loseHealth();

    // The camera the bar faces, found at start.
    px::Ref<px::GameObject> camera_;
};

}  // namespace phalanx
