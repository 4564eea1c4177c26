#pragma once
// An allied foot soldier (sword or spear). It waits in its formation place until the attack order,
// then fights enemy soldiers, then walls, then the boss; hurt below 1 health it drops its shield,
// sinks and is removed.
#include "game/level/GameManager.h"
#include "game/units/AnimatorCverrider.h"
#include "platform/anim/Animator.h"
#include "platform/content/Registry.h"
#include "platform/content/Template.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/gfx/MeshRenderer.h"
#include "platform/core/Routine.h"

#include <string>
#include <vector>

namespace phalanx {

class SpartanHandler : public px::Behaviour {
public:
    // archer has no behaviour: no weapon, no attack set, no range.
    enum class SpartanType : int { sword = 0, spear = 1, archer = 2 };
    friend constexpr std::array<std::string_view, 3> enumNames(SpartanType) { return {"sword", "spear", "archer"}; }

    static constexpr float kSwordAttackRange = 2.25f;
    static constexpr float kUpgradedSwordAttackRange = 2.5f;
    static constexpr float kSpearAttackRange = 3.5f;

    SpartanType spartanType = SpartanType::sword;
    // The level controller on the object "GameManager", found when the soldier starts.
    px::Ref<GameManager> gameManager;
    int SpartanHealth = 4;
    // Own animator, rigid body (not used), navigation agent (walking to targets) and body volume
    // (switched off at death).
    px::Ref<px::Animator> myAnim;
    px::Ref<px::Rigidbody> myRb;
    px::Ref<px::NavAgent> myAgent;
    px::Ref<px::CapsuleCollider> myCollider;
    // The carried shield, dropped as a pickup at death.
    px::Ref<px::GameObject> myShield;
    // Not used by any operation.
    px::Ref<px::Rigidbody> spearRb;
    px::Ref<px::Collider> spearCollider;
    // The spear held in the hand, hidden while a thrown one flies.
    px::Ref<px::GameObject> mySpear;
    // The most recently thrown spear.
    px::Ref<px::GameObject> spear;
    px::Template spearPrefab;
    px::Vec3 spearPos;
    px::Ref<px::GameObject> target;
    // Current target: an enemy soldier, a wall or the boss.
    px::Ref<px::GameObject> myTarget;
    px::Ref<px::GameObject> handTransform;
    // Attack timer and period, seconds.
    float timeAttack = 0;
    float throwTime = 2.0f;
    // Walking speed is the navigation agent's; this is not read.
    float moveSpeed = 1.0f;
    float attackRange = 0;
    // The attack order has been given.
    bool Attack = false;
    bool canAttack = false;
    // An attack animation started and has not reported its end.
    bool hasAttacked = false;
    bool isOnAttackPosition = false;
    bool isDead = false;
    // Hit effect spawned on every hit.
    px::Template bloodFx;
    px::Ref<AnimatorCverrider> overrider;
    // Animation override sets: 0 the spear attack, 1 the sword attack.
    std::vector<px::AnimatorOverride> overrideControllers;
    // Element 1 is the sword, with its hit volume and PlayerWeaponHandler.
    std::vector<px::Ref<px::GameObject>> weapon;
    std::vector<px::Ref<px::GameObject>> spartanHelmet;
    // Entries of spearList and swordList shown at start; entry 1 of each list is the upgraded model.
    int spearIndex = 0;
    int swordIndex = 0;
    std::vector<px::Ref<px::GameObject>> spearList;
    std::vector<px::Ref<px::GameObject>> swordList;
    // Rank badge above the soldier and its sprite per barracks rank.
    px::Ref<px::SpriteRenderer> rankIcon;
    std::vector<std::string> rankIconList;
    int rank = 0;
    // Inside the hero's power-up circle: the weapon deals double damage.
    bool isOnPowerUp = false;
    // Particle effect played when the soldier has fetched a weapon crate.
    px::Ref<px::ParticleEffect> upgradeWeaponFx;
    px::Ref<px::GameObject> spearHandler;
    px::Ref<px::GameObject> swordHandler;
    // The final stop after the last target has been done.
    bool hasNoMoreEnemies = false;

    // Start-up: the level controller, its own components and camera, then setCharacterType.
    void start() override;
    // Every frame: the badge faces the camera; after the attack order, one frame of fighting.
    void update() override;
    // Hits by an enemy spear (1), an enemy sword (1) and the boss's weapon (2); below 1 it dies.
    void onTriggerEnter(px::Collider& other) override;

    // Applies the kind: the attack set, the weapon models shown and the attack range.
    void setCharacterType();
    // Plays entry `value` of overrideControllers (0 the spear attack, 1 the sword attack).
    void SetAttack(int value);
    // The badge shows the sprite of a barracks rank, 0 to 7.
    void setCharacterRank(int rankIndex);
    void showRank();
    void hideRank();
    // After a weapon crate: the upgraded weapon model (entry 1) and, for a sword, the longer range.
    void UpgradeWeapon();
    // One frame of the fight: enemy soldiers, then walls, then the boss (see AlliedTurn.h).
    void Move();
    // myTarget = the nearest object of the list; an empty list changes nothing.
    void FindClosest(const std::vector<px::Ref<px::GameObject>>& targetList);
    // Drops the carried shield as a pickup for the hero.
    void disarmShield();
    // Shows the held spear again a second after a throw.
    px::Routine EquipSpear();

    // Animation events of the attack clips.
    void Attacked();
    void ThrowSpear();
    void enableSwordCollider();
    void disableSwordCollider();

    // The steps of the fight that are the soldier's own (see AlliedTurn.h).
    void approach(px::GameObject& target);
    void holdAndAttack(px::GameObject& target);
    void holdAtBoss();
    void standDown();
    void endOfTurn();

    static void describe(px::Fields<SpartanHandler>& f) {
        f.field("spartanType", &SpartanHandler::spartanType)
            .field("gameManager", &SpartanHandler::gameManager)
            .field("SpartanHealth", &SpartanHandler::SpartanHealth)
            .field("myAnim", &SpartanHandler::myAnim)
            .field("myRb", &SpartanHandler::myRb)
            .field("myAgent", &SpartanHandler::myAgent)
            .field("myCollider", &SpartanHandler::myCollider)
            .field("myShield", &SpartanHandler::myShield)
            .field("spearRb", &SpartanHandler::spearRb)
            .field("spearCollider", &SpartanHandler::spearCollider)
            .field("mySpear", &SpartanHandler::mySpear)
            .field("spear", &SpartanHandler::spear)
            .field("spearPrefab", &SpartanHandler::spearPrefab)
            .field("spearPos", &SpartanHandler::spearPos)
            .field("target", &SpartanHandler::target)
            .field("myTarget", &SpartanHandler::myTarget)
            .field("handTransform", &SpartanHandler::handTransform)
            .field("timeAttack", &SpartanHandler::timeAttack)
            .field("throwTime", &SpartanHandler::throwTime)
            .field("moveSpeed", &SpartanHandler::moveSpeed)
            .field("attackRange", &SpartanHandler::attackRange)
            .field("Attack", &SpartanHandler::Attack)
            .field("canAttack", &SpartanHandler::canAttack)
            .field("hasAttacked", &SpartanHandler::hasAttacked)
            .field("isOnAttackPosition", &SpartanHandler::isOnAttackPosition)
            .field("isDead", &SpartanHandler::isDead)
            .field("bloodFx", &SpartanHandler::bloodFx)
            .field("overrider", &SpartanHandler::overrider)
            .field("overrideControllers", &SpartanHandler::overrideControllers)
            .field("weapon", &SpartanHandler::weapon)
            .field("spartanHelmet", &SpartanHandler::spartanHelmet)
            .field("spearIndex", &SpartanHandler::spearIndex)
            .field("swordIndex", &SpartanHandler::swordIndex)
            .field("spearList", &SpartanHandler::spearList)
            .field("swordList", &SpartanHandler::swordList)
            .field("rankIcon", &SpartanHandler::rankIcon)
            .field("rankIconList", &SpartanHandler::rankIconList)
            .field("rank", &SpartanHandler::rank)
            .field("isOnPowerUp", &SpartanHandler::isOnPowerUp)
            .field("upgradeWeaponFx", &SpartanHandler::upgradeWeaponFx)
            .field("spearHandler", &SpartanHandler::spearHandler)
            .field("swordHandler", &SpartanHandler::swordHandler)
            .field("hasNoMoreEnemies", &SpartanHandler::hasNoMoreEnemies)
            .op("Attacked", &SpartanHandler::Attacked)
            .op("ThrowSpear", &SpartanHandler::ThrowSpear)
            .op("enableSwordCollider", &SpartanHandler::enableSwordCollider)
            .op("disableSwordCollider", &SpartanHandler::disableSwordCollider);
    }

private:
    // Falls: "Death", no more hits or walking, the shield dropped, the body sunk and removed, out of
    // the army.
    void die();
    // The held spear waits this long before it shows again.
    static constexpr float kEquipSeconds = 1.0f;

    px::Ref<px::GameObject> camera_;
};

}  // namespace phalanx
