#pragma once
// An allied chariot: a horse (child 0) and a group of two spear riders (child 1, riders its children
// 0 and 1). It waits in its place until the attack order, then fights like a foot soldier, moving by
// direct steps and throwing both riders' spears together.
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

class ChariotHandler : public px::Behaviour {
public:
    enum class SpartanType : int { spear = 0 };
    friend constexpr std::array<std::string_view, 1> enumNames(SpartanType) { return {"spear"}; }

    static constexpr float kAttackRange = 5.0f;

    SpartanType spartanType = SpartanType::spear;
    // The level controller on the object "GameManager", found when the chariot starts.
    px::Ref<GameManager> gameManager;
    int SpartanHealth = 5;
    // Animators of the chariot (not used), the horse ("isRunning") and the two riders
    // ("isAttacking"); its rigid body and body volume (not used) and its navigation agent (switched
    // off at death; the chariot moves by direct steps).
    px::Ref<px::Animator> myAnim;
    px::Ref<px::Animator> horseAnim;
    px::Ref<px::Animator> sp1Anim;
    px::Ref<px::Animator> sp2Anim;
    px::Ref<px::Rigidbody> myRb;
    px::Ref<px::NavAgent> myAgent;
    px::Ref<px::CapsuleCollider> myCollider;
    // A dead chariot keeps its shields.
    px::Ref<px::GameObject> myShield;
    px::Ref<px::GameObject> myshield2;
    // Not used by any operation.
    px::Ref<px::Rigidbody> spearRb;
    px::Ref<px::Collider> spearCollider;
    // Held spears of riders 1 and 2, and the spears each threw last.
    px::Ref<px::GameObject> mySpear;
    px::Ref<px::GameObject> mySpear2;
    px::Ref<px::GameObject> spear;
    px::Ref<px::GameObject> spear2;
    px::Template spearPrefab;
    px::Vec3 spearPos;
    px::Vec3 spearPos2;
    px::Ref<px::GameObject> target;
    px::Ref<px::GameObject> myTarget;
    px::Ref<px::GameObject> handTransform;
    float timeAttack = 0;
    float throwTime = 2.0f;
    // Speed of each step towards the target, units per second.
    float moveSpeed = 1.0f;
    float attackRange = 0;
    // The attack order has been given.
    bool Attack = false;
    bool canAttack = false;
    // Cleared through the riders' clip events.
    bool hasAttacked = false;
    bool isOnAttackPosition = false;
    bool isDead = false;
    // Rider throw events since the last throw; both spears fly once it exceeds 1.
    int animCtr = 0;
    px::Template bloodFx;
    // Rider 1's and rider 2's override components; rider 1 receives the attack set.
    px::Ref<AnimatorCverrider> overrider;
    px::Ref<AnimatorCverrider> overrider2;
    // Animation override sets: 0 the spear attack.
    std::vector<px::AnimatorOverride> overrideControllers;
    // Riders' weapons: element 0 the spear, shown at start; weapon element 1 is a hit volume.
    std::vector<px::Ref<px::GameObject>> weapon;
    std::vector<px::Ref<px::GameObject>> weapon2;
    std::vector<px::Ref<px::GameObject>> spartanHelmet;
    px::Color horseColor1 = px::Color::clear();
    px::Color horseColor2 = px::Color::clear();
    px::Color horseColor3 = px::Color::clear();
    px::Color horseColor4 = px::Color::clear();
    px::Color horseColor5 = px::Color::clear();

    // Start-up: the level controller, the riders' override components and animators, the horse's
    // animator, its own components, then setCharacterType.
    void start() override;
    // Every frame after the attack order, while it stands: Move, and once both riders have reached
    // their throw moment, both spears fly together.
    void update() override;
    // Hits by an enemy spear or sword (1 each); the boss's weapon passes it by.
    void onTriggerEnter(px::Collider& other) override;

    // Rider 1's attack set, both riders' spears shown, the attack range.
    void setCharacterType();
    // Plays entry `value` of overrideControllers on rider 1 (0 the spear attack).
    void SetAttack(int value);
    // One frame of the fight: enemy soldiers, then walls, then the boss (see AlliedTurn.h).
    void Move();
    // myTarget = the nearest object of the list; an empty list changes nothing.
    void FindClosest(const std::vector<px::Ref<px::GameObject>>& targetList);
    // Both riders throw at myTarget, from their own hands to one landing point.
    void ThrowSpear();
    // Shows both held spears again a second after a throw.
    px::Routine EquipSpear();
    // The shield drop every unit has; a fallen chariot keeps its riders' shields, so nothing calls it.
    void disarmShield();

    // The steps of the fight that are the chariot's own (see AlliedTurn.h): it drives by direct
    // steps, the horse runs and the riders attack.
    void approach(px::GameObject& target);
    void holdAndAttack(px::GameObject& target);
    void holdAtBoss();
    void standDown();
    void endOfTurn();

    // Animation events of the unit pattern; the riders' own events go through ChariotAnimScript.
    void Attacked();
    void enableSwordCollider();
    void disableSwordCollider();

    static void describe(px::Fields<ChariotHandler>& f) {
        f.field("spartanType", &ChariotHandler::spartanType)
            .field("gameManager", &ChariotHandler::gameManager)
            .field("SpartanHealth", &ChariotHandler::SpartanHealth)
            .field("myAnim", &ChariotHandler::myAnim)
            .field("horseAnim", &ChariotHandler::horseAnim)
            .field("sp1Anim", &ChariotHandler::sp1Anim)
            .field("sp2Anim", &ChariotHandler::sp2Anim)
            .field("myRb", &ChariotHandler::myRb)
            .field("myAgent", &ChariotHandler::myAgent)
            .field("myCollider", &ChariotHandler::myCollider)
            .field("myShield", &ChariotHandler::myShield)
            .field("myshield2", &ChariotHandler::myshield2)
            .field("spearRb", &ChariotHandler::spearRb)
            .field("spearCollider", &ChariotHandler::spearCollider)
            .field("mySpear", &ChariotHandler::mySpear)
            .field("mySpear2", &ChariotHandler::mySpear2)
            .field("spear", &ChariotHandler::spear)
            .field("spear2", &ChariotHandler::spear2)
            .field("spearPrefab", &ChariotHandler::spearPrefab)
            .field("spearPos", &ChariotHandler::spearPos)
            .field("spearPos2", &ChariotHandler::spearPos2)
            .field("target", &ChariotHandler::target)
            .field("myTarget", &ChariotHandler::myTarget)
            .field("handTransform", &ChariotHandler::handTransform)
            .field("timeAttack", &ChariotHandler::timeAttack)
            .field("throwTime", &ChariotHandler::throwTime)
            .field("moveSpeed", &ChariotHandler::moveSpeed)
            .field("attackRange", &ChariotHandler::attackRange)
            .field("Attack", &ChariotHandler::Attack)
            .field("canAttack", &ChariotHandler::canAttack)
            .field("hasAttacked", &ChariotHandler::hasAttacked)
            .field("isOnAttackPosition", &ChariotHandler::isOnAttackPosition)
            .field("isDead", &ChariotHandler::isDead)
            .field("animCtr", &ChariotHandler::animCtr)
            .field("bloodFx", &ChariotHandler::bloodFx)
            .field("overrider", &ChariotHandler::overrider)
            .field("overrider2", &ChariotHandler::overrider2)
            .field("overrideControllers", &ChariotHandler::overrideControllers)
            .field("weapon", &ChariotHandler::weapon)
            .field("weapon2", &ChariotHandler::weapon2)
            .field("spartanHelmet", &ChariotHandler::spartanHelmet)
            .field("horseColor1", &ChariotHandler::horseColor1)
            .field("horseColor2", &ChariotHandler::horseColor2)
            .field("horseColor3", &ChariotHandler::horseColor3)
            .field("horseColor4", &ChariotHandler::horseColor4)
            .field("horseColor5", &ChariotHandler::horseColor5)
            .op("Attacked", &ChariotHandler::Attacked)
            .op("enableSwordCollider", &ChariotHandler::enableSwordCollider)
            .op("disableSwordCollider", &ChariotHandler::disableSwordCollider);
    }

private:
    // Falls (below 1 health): no more walking, out of the army, the body sunk and removed.
    void fall(bool bySpear);
    // The horse's flashing materials pulse towards white and back.
    void flashHorse();
};

}  // namespace phalanx
