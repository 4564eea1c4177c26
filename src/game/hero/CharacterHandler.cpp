/*
 * Ties the hero's members to the text names by which the registry knows them: the data members as
 * fields, and three parameterless methods as operations. It only hands over names and member
 * pointers, so it reads and changes no hero. The header merely forward-declares the level, siege
 * and joystick types that some of these references point to; their full definitions come in here.
 */
#include "game/hero/CharacterHandler.h"

#include "game/hero/Controls.h"
#include "game/level/GameManager.h"
#include "game/siege/ArrowRainHandler.h"
#include "game/siege/CatapultHandler.h"

namespace phalanx {

// Static, because it describes the class and not one hero. A new data member or clip-called method
// stays unknown to the registry until it gets an entry here.
void CharacterHandler::describe(px::Fields<CharacterHandler>& f) {
    using C = CharacterHandler;
    // The strings are separate from the C++ identifiers, so renaming a member does not rename its
    // entry. Case matters: enemyshieldPrefab and enemyShieldPrefab are two different members. A
    // value given to joystick, animator or playerRigidbody lasts only until start() looks them up
    // again, and Move() recomputes speed and velocity.
    f.field("gameManager", &C::gameManager)
        .field("catapultHandler", &C::catapultHandler)
        .field("arrowRainHandler", &C::arrowRainHandler)
        .field("SpartanHealth", &C::SpartanHealth)
        .field("SpartanMaxHealth", &C::SpartanMaxHealth)
        .field("healthBar", &C::healthBar)
        .field("healthBarFill", &C::healthBarFill)
        .field("Damage", &C::Damage)
        .field("animator", &C::animator)
        .field("playerRigidbody", &C::playerRigidbody)
        .field("moveSpeed", &C::moveSpeed)
        .field("speed", &C::speed)
        .field("turningRate", &C::turningRate)
        .field("velocity", &C::velocity)
        .field("joystick", &C::joystick)
        .field("targetRotation", &C::targetRotation)
        .field("myTarget", &C::myTarget)
        .field("playerTileColor", &C::playerTileColor)
        .field("playerGroutColor", &C::playerGroutColor)
        .field("isOnSite", &C::isOnSite)
        .field("canFill", &C::canFill)
        .field("canAttack", &C::canAttack)
        .field("isAttacking", &C::isAttacking)
        .field("isDead", &C::isDead)
        .field("shieldPrefab", &C::shieldPrefab)
        .field("shieldHolder", &C::shieldHolder)
        .field("enemyshieldPrefab", &C::enemyshieldPrefab)
        .field("playerShieldList", &C::playerShieldList)
        .field("enemyShieldList", &C::enemyShieldList)
        .field("shieldList", &C::shieldList)
        .field("shieldPosYList", &C::shieldPosYList)
        .field("helmetCount", &C::helmetCount)
        .field("armyList", &C::armyList)
        .field("rankHelmetList", &C::rankHelmetList)
        .field("stackDelay", &C::stackDelay)
        .field("mySwordCollider", &C::mySwordCollider)
        .field("bloodFx", &C::bloodFx)
        .field("healFx", &C::healFx)
        .field("rankUpFx", &C::rankUpFx)
        .field("ressurectionPoint", &C::ressurectionPoint)
        .field("canExchange", &C::canExchange)
        .field("enemyShieldPrefab", &C::enemyShieldPrefab)
        .field("bossIsDead", &C::bossIsDead)
        .field("enemyIsEmpty", &C::enemyIsEmpty)
        .field("myRadius", &C::myRadius)
        .field("powerUpCircle", &C::powerUpCircle)
        .field("isMaxRank", &C::isMaxRank)
        .op("Invade", &C::Invade)
        .op("OnSwordCollider", &C::OnSwordCollider)
        .op("OffSwordCollider", &C::OffSwordCollider);
}


}  // namespace phalanx
