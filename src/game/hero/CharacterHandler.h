#pragma once
// The hero: the scene object "Player", tagged "PlayerArmy". He runs by the joystick, targets the
// closest enemy or the boss, carries a stack of shields on his back, pays them into zones, and falls
// and rises again. Other components read isDead, isAttacking, the shield lists and isMaxRank, and
// change isAttacking, isMaxRank and the power-up circle's visibility.
//
// The operations live in files by concern: CharacterMovement.cpp (the frame, the physics step,
// steering and targeting), CharacterStack.cpp (pickups and the stack's layout), CharacterZones.cpp
// (what touches his trigger volume, in the order it is tested: pickups, hits and siege triggers on
// entering; paying, the forge, the exchange, the attack button and the well while he stays; taking
// enemy tiles) and CharacterHealth.cpp (hits, death, resurrection and rank strength).
#include "platform/anim/Animator.h"
#include "platform/content/Registry.h"
#include "platform/content/Template.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Widgets.h"

#include <vector>

namespace phalanx {

class ArrowRainHandler;
class CatapultHandler;
class Controls;
class GameManager;
class GeneratorHandler;

class CharacterHandler : public px::Behaviour {
public:
    using ObjectList = std::vector<px::Ref<px::GameObject>>;

    // Height each carried shield adds to the stack, and the scale a shield takes on his back.
    static constexpr float kShieldStep = 0.05f;
    static constexpr float kCarriedShieldScale = 0.69f;
    static constexpr float kShieldScaleSeconds = 0.3f;
    // A target closer than this is in sword reach.
    static constexpr float kAttackReach = 2.2f;
    // Physics layer mask of the allied soldiers (layer 9).
    static constexpr unsigned kAlliedSoldierMask = 1u << 9;
    // Seconds he lies dead, and the height he stands up at.
    static constexpr float kResurrectSeconds = 2.0f;
    static constexpr float kResurrectHeight = 0.055f;
    // Paid shields leave his back this many seconds apart.
    static constexpr float kPaymentInterval = 0.05f;
    // The exchange carries one own shield to its intake in this time.
    static constexpr float kExchangeSeconds = 0.3f;
    // The well heals this much health and fills this much of the bar per second, up to this health.
    static constexpr float kWellHealPerSecond = 5.0f;
    static constexpr float kWellFillPerSecond = 0.5f;
    static constexpr float kWellHealthCap = 10.0f;
    // The attack button grows in over this time.
    static constexpr float kAttackButtonSeconds = 0.3f;
    // Enemy tiles within this radius are taken; they lie on layer 8.
    static constexpr float kInvadeRadius = 1.0f;
    static constexpr unsigned kEnemyTileMask = 1u << 8;
    static constexpr float kTileRecolourSeconds = 0.15f;

    px::Ref<GameManager> gameManager;
    px::Ref<CatapultHandler> catapultHandler;
    px::Ref<ArrowRainHandler> arrowRainHandler;
    float SpartanHealth = 10;
    float SpartanMaxHealth = 0;           // set by rank
    px::Ref<px::GameObject> healthBar;    // world-space bar above the hero
    px::Ref<px::Image> healthBarFill;
    float Damage = 0;
    px::Ref<px::Animator> animator;       // his own, taken at level start
    px::Ref<px::Rigidbody> playerRigidbody;  // his own, taken at level start
    float moveSpeed = 6;                  // world units per second
    float speed = 0;                      // this step's speed: 0 or moveSpeed
    float turningRate = 1000;             // degrees per second
    px::Vec3 velocity;                    // desired velocity for this step
    px::Ref<Controls> joystick;           // the scene's only joystick, found at level start
    px::Quat targetRotation;              // heading he turns towards
    px::Ref<px::GameObject> myTarget;     // closest enemy or the boss, or none
    px::Color playerTileColor;            // floor colour of captured tiles
    px::Color playerGroutColor;           // grout colour of captured tiles
    bool isOnSite = false;
    bool canFill = false;                 // he has paid at this stop; cleared by steering
    bool canAttack = false;               // the attack button has been offered at this stop
    bool isAttacking = false;             // the army's attack is under way
    bool isDead = false;
    px::Template shieldPrefab;
    px::Ref<px::GameObject> shieldHolder; // parent of the carried shields, on his back
    px::Template enemyshieldPrefab;
    ObjectList playerShieldList;          // carried own shields, bottom to top
    ObjectList enemyShieldList;           // carried enemy shields, bottom to top
    ObjectList shieldList;                // every carried shield, in pickup order
    std::vector<float> shieldPosYList;
    int helmetCount = 0;                  // number of carried shields
    ObjectList armyList;
    ObjectList rankHelmetList;
    float stackDelay = 0;
    px::Ref<px::CapsuleCollider> mySwordCollider;  // the sword's trigger, switched by the attack clip
    px::Template bloodFx;                 // placed where he is hit
    px::Ref<px::GameObject> healFx;       // shown while healing at a well
    px::Ref<px::ParticleEffect> rankUpFx; // played at each rank change
    px::Ref<px::GameObject> ressurectionPoint;
    bool canExchange = true;              // the shield exchange may take the next shield
    px::Template enemyShieldPrefab;       // enemy shield made by the shield exchange
    bool bossIsDead = false;
    bool enemyIsEmpty = false;
    float myRadius = 5;                   // radius of the power-up circle
    px::Ref<px::GameObject> powerUpCircle;
    bool isMaxRank = false;

    // Level start: the joystick, his animator and his rigid body.
    void start() override;
    // Every frame: the health bar faces the camera, the stack is laid out, and while the army attacks
    // the soldiers near him are powered up.
    void update() override;
    // Every physics step: steering and targeting, unless he is dead or held for the catapult hint.
    void fixedUpdate() override;
    // Something entered his trigger volume: pickups, hits, siege triggers, the capture area.
    void onTriggerEnter(px::Collider& other) override;
    // Every physics step in a zone: the exchange, the forge, the sites, the rank area, the attack
    // area, the well and the upgrade pads, tested in that order.
    void onTriggerStay(px::Collider& other) override;
    // Leaving a zone: sites, pads and the rank area clear isOnSite; the attack area takes its button
    // back at once; the well's effect stops.
    void onTriggerExit(px::Collider& other) override;

    // Movement and targeting (CharacterMovement.cpp).
    // One step of steering and motion; called only from the physics step.
    void Move();
    void SetBlendedEulerAngles(px::Vec3 angles);
    // myTarget = the closest entry of the list (the earlier one on a tie); an empty list changes nothing.
    void FindClosest(const ObjectList& targetList);
    // Powers up the allied soldiers within radius of center; clears them all when none is there.
    void checkNearbySpartan(px::Vec3 center, float radius);

    // Shield stack (CharacterStack.cpp).
    // Takes a loose own shield, a loose enemy shield, or the whole mixed pile.
    void takeArmyShield(px::GameObject& shield);
    void takeEnemyShield(px::GameObject& shield);
    void takeShieldPile(px::GameObject& pile);
    // Puts the enemy shields on top of the own shields when he carries both kinds.
    void layOutStack();

    // Zones and territory (CharacterZones.cpp).
    // Takes the enemy tiles within kInvadeRadius of him, recolouring each to the player's colours
    // the first time. Bindable: the run clip calls it at every stride.
    void Invade();

    // Health (CharacterHealth.cpp).
    // One point of damage, or two from the boss (never below 0); either may kill him.
    void TakeDamage();
    void BossTakeDamage();
    // Waits, then brings him back at the resurrection point with full health.
    px::Routine Ressurrect();
    // Plays the rank-up effect, sets his health and maximum for a rank index 0 to 7 (any other
    // index leaves them) and fills the bar.
    void UpgradeCharacter(int rankIndex);
    // Called by the attack clip's events.
    void OnSwordCollider();
    void OffSwordCollider();

    // Stops a hint's blinking text and hides the hint (the hero's and the sites' tutorial steps).
    static void hideHint(px::GameObject& hint);

    static void describe(px::Fields<CharacterHandler>& f);

private:
    // The local height of the shield holder, which every shield placement adds.
    float holderHeight() const;
    // Where an enemy shield joining the stack goes when no own shield is carried: at the carried
    // count's height if it is the first enemy shield, else one step above the last one.
    float nextEnemyShieldHeight() const;
    // Hits: a thrown spear (destroyed, and marked so that it counts once), a sword, the boss's weapon.
    void hitBySpear(px::GameObject& spear);
    void hitBySword();
    void hitByBoss();
    // Leaves a copy of the blood effect just above him.
    void placeBlood();
    // Health lowered to `health`: the bar follows, and at 0 or less he falls. A death by the boss
    // leaves the joystick taking touches.
    void loseHealth(float health, bool keepTouches);
    void stopForCatapultHint();
    // The payment of the sites, the upgrade pads and the rank area: once per stop (canFill), up to
    // `amount` shields of a kind leave his back, top first, kPaymentInterval apart, for `point`; each
    // landing calls `land` on the zone. The amount is read once, before the first shield goes.
    template <class Zone>
    void payInto(Zone& zone, px::GameObject& point, int amount, ObjectList& kind, void (Zone::*land)());
    // Zones: the forge takes every enemy shield he carries; the exchange swaps one own shield for an
    // enemy shield; the attack area offers the attack button; the well heals him.
    void depositInto(GeneratorHandler& forge);
    void exchangeShield(px::GameObject& exchange);
    void offerAttack();
    void healAtWell();
    // Takes the top shield of a kind off his back: out of its list and of shieldList, one fewer carried.
    px::Ref<px::GameObject> takeTopShield(ObjectList& kind);
};

}  // namespace phalanx
