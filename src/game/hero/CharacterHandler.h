#pragma once
// The hero: the scene object "Player", tagged "PlayerArmy". He runs by the joystick, targets the
// closest enemy or the boss, carries a stack of shields on his back, pays them into zones, and falls
// and rises again. Other components read isDead, isAttacking, the shield lists and isMaxRank, and
// change isAttacking, isMaxRank and the power-up circle's visibility.
//
// The references to the catapult and arrow battery, the animator, the rigid body, the sword's collider
// and the rank-up effect join this list, in their places, when those component types exist.
#include "platform/content/Registry.h"
#include "platform/content/Template.h"
#include "platform/core/Behaviour.h"
#include "platform/ui/Widgets.h"

#include <vector>

namespace phalanx {

class Controls;
class GameManager;

class CharacterHandler : public px::Behaviour {
public:
    using ObjectList = std::vector<px::Ref<px::GameObject>>;

    px::Ref<GameManager> gameManager;
    float SpartanHealth = 10;
    float SpartanMaxHealth = 0;           // set by rank
    px::Ref<px::GameObject> healthBar;    // world-space bar above the hero
    px::Ref<px::Image> healthBarFill;
    float Damage = 0;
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
    px::Template bloodFx;                 // placed where he is hit
    px::Ref<px::GameObject> healFx;       // shown while healing at a well
    px::Ref<px::GameObject> ressurectionPoint;
    bool canExchange = true;              // the shield exchange may take the next shield
    px::Template enemyShieldPrefab;       // enemy shield made by the shield exchange
    bool bossIsDead = false;
    bool enemyIsEmpty = false;
    float myRadius = 5;                   // radius of the power-up circle
    px::Ref<px::GameObject> powerUpCircle;
    bool isMaxRank = false;

    static void describe(px::Fields<CharacterHandler>& f);
};

}  // namespace phalanx
