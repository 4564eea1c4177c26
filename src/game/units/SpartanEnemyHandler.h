#pragma once
// An enemy foot soldier (sword or spear) of the level's enemy layout. It guards its post: engages
// allied units that come within reach, chases them on a short leash, walks home when they leave,
// and at death leaves the enemy list and drops an enemy shield.
#include "game/level/GameManager.h"
#include "game/units/AnimatorCverrider.h"
#include "platform/anim/Animator.h"
#include "platform/content/Registry.h"
#include "platform/content/Template.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

#include <string>
#include <vector>

namespace phalanx {

class SpartanEnemyHandler : public px::Behaviour {
public:
    // archer has no behaviour: no weapon, no attack set, no ranges.
    enum class SpartanType : int { sword = 0, spear = 1, archer = 2 };
    friend constexpr std::array<std::string_view, 3> enumNames(SpartanType) { return {"sword", "spear", "archer"}; }

    // Leash around the post and attack distance, by kind.
    static constexpr float kSwordLeash = 4.0f;
    static constexpr float kSwordAttackRange = 2.5f;
    static constexpr float kSpearLeash = 2.0f;
    static constexpr float kSpearAttackRange = 5.0f;
    // Health by helmet grade 0 to 7: base + step x grade; other grades keep the initial health.
    static constexpr int kHelmetHealthBase = 8;
    static constexpr int kHelmetHealthStep = 2;
    static constexpr int kHighestHelmet = 7;

    SpartanType spartanType = SpartanType::sword;
    // The level controller on the object "GameManager", found when the enemy starts.
    px::Ref<GameManager> gameManager;
    int SpartanHealth = 6;
    // Own animator, rigid body (not used), navigation agent and body volume. The agent is only
    // switched off at death; the enemy moves by direct steps.
    px::Ref<px::Animator> myAnim;
    px::Ref<px::Rigidbody> myRb;
    px::Ref<px::NavAgent> myAgent;
    px::Ref<px::CapsuleCollider> myCollider;
    px::Ref<px::GameObject> myShield;
    px::Ref<px::GameObject> mySpear;
    // The most recently thrown spear.
    px::Ref<px::GameObject> spear;
    px::Template spearPrefab;
    px::Vec3 spearPos;
    px::Ref<px::GameObject> target;
    // Current target: the hero, an allied soldier or a chariot.
    px::Ref<px::GameObject> myTarget;
    px::Ref<px::GameObject> handTransform;
    float timeAttack = 0;
    float throwTime = 2.0f;
    // Speed of every step towards a target or home, units per second.
    float moveSpeed = 1.0f;
    // The enemy engages only while closer than this to its post.
    float rangeToOrigPos = 0;
    float attackRange = 0;
    bool Attack = false;
    bool canAttack = false;
    bool hasAttacked = false;
    bool isOnAttackPosition = false;
    bool isDead = false;
    bool hasTarget = false;
    px::Template bloodFx;
    // Its post: world position and world Euler angles (degrees) at start.
    px::Vec3 origPos;
    px::Vec3 origRot;
    // At its post facing its starting direction.
    bool isOnIdle = true;
    bool goBackToPos = false;
    px::Ref<AnimatorCverrider> overrider;
    // Animation override sets: 0 the spear attack, 1 the sword attack.
    std::vector<px::AnimatorOverride> overrideControllers;
    // Element 0 the spear model, element 1 the sword with its hit volume.
    std::vector<px::Ref<px::GameObject>> weapon;
    // Helmet grade, 0 to 7; sets the health.
    int helmetIndex = 0;
    std::vector<px::Ref<px::GameObject>> HelmetList;

    // Start-up: its references, its post and facing, then its kind.
    void start() override;
    // Every frame while alive: Move.
    void update() override;
    // Hits by allied weapons (Algorithms of the hit reaction below).
    void onTriggerEnter(px::Collider& other) override;

    // Kind, ranges, weapon model and health by helmet grade.
    void setCharacterType();
    // Plays the attack set `value` of overrideControllers (0 spear, 1 sword).
    void SetAttack(int value);
    // One frame of guarding its post.
    void Move();
    // myTarget = the nearest unit of the list if it is closer than 6, else none.
    void FindClosest(const std::vector<px::Ref<px::GameObject>>& targetList);
    // Death: the body falls, the shield drops as a pickup, the enemy leaves the enemy list and the
    // kill bar moves; the body sinks and is gone 5 s later. Once only: the catapult and a second blow
    // in the killing step find it dead already.
    void Dead();
    // The carried shield drops as an enemy shield.
    void disarmShield();
    // Shows the held spear again 0.5 s after a throw.
    px::Routine EquipSpear();

    // Animation events of the attack clips.
    void Attacked();
    void ThrowSpear();
    void enableSwordCollider();
    void disableSwordCollider();

    static void describe(px::Fields<SpartanEnemyHandler>& f) {
        f.field("spartanType", &SpartanEnemyHandler::spartanType)
            .field("gameManager", &SpartanEnemyHandler::gameManager)
            .field("SpartanHealth", &SpartanEnemyHandler::SpartanHealth)
            .field("myAnim", &SpartanEnemyHandler::myAnim)
            .field("myRb", &SpartanEnemyHandler::myRb)
            .field("myAgent", &SpartanEnemyHandler::myAgent)
            .field("myCollider", &SpartanEnemyHandler::myCollider)
            .field("myShield", &SpartanEnemyHandler::myShield)
            .field("mySpear", &SpartanEnemyHandler::mySpear)
            .field("spear", &SpartanEnemyHandler::spear)
            .field("spearPrefab", &SpartanEnemyHandler::spearPrefab)
            .field("spearPos", &SpartanEnemyHandler::spearPos)
            .field("target", &SpartanEnemyHandler::target)
            .field("myTarget", &SpartanEnemyHandler::myTarget)
            .field("handTransform", &SpartanEnemyHandler::handTransform)
            .field("timeAttack", &SpartanEnemyHandler::timeAttack)
            .field("throwTime", &SpartanEnemyHandler::throwTime)
            .field("moveSpeed", &SpartanEnemyHandler::moveSpeed)
            .field("rangeToOrigPos", &SpartanEnemyHandler::rangeToOrigPos)
            .field("attackRange", &SpartanEnemyHandler::attackRange)
            .field("Attack", &SpartanEnemyHandler::Attack)
            .field("canAttack", &SpartanEnemyHandler::canAttack)
            .field("hasAttacked", &SpartanEnemyHandler::hasAttacked)
            .field("isOnAttackPosition", &SpartanEnemyHandler::isOnAttackPosition)
            .field("isDead", &SpartanEnemyHandler::isDead)
            .field("hasTarget", &SpartanEnemyHandler::hasTarget)
            .field("bloodFx", &SpartanEnemyHandler::bloodFx)
            .field("origPos", &SpartanEnemyHandler::origPos)
            .field("origRot", &SpartanEnemyHandler::origRot)
            .field("isOnIdle", &SpartanEnemyHandler::isOnIdle)
            .field("goBackToPos", &SpartanEnemyHandler::goBackToPos)
            .field("overrider", &SpartanEnemyHandler::overrider)
            .field("overrideControllers", &SpartanEnemyHandler::overrideControllers)
            .field("weapon", &SpartanEnemyHandler::weapon)
            .field("helmetIndex", &SpartanEnemyHandler::helmetIndex)
            .field("HelmetList", &SpartanEnemyHandler::HelmetList)
            .op("Attacked", &SpartanEnemyHandler::Attacked)
            .op("ThrowSpear", &SpartanEnemyHandler::ThrowSpear)
            .op("enableSwordCollider", &SpartanEnemyHandler::enableSwordCollider)
            .op("disableSwordCollider", &SpartanEnemyHandler::disableSwordCollider);
    }
};

}  // namespace phalanx
