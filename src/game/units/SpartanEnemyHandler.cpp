#include "game/units/SpartanEnemyHandler.h"

namespace phalanx {

// Behaviour comes with the unit's own work.
void SpartanEnemyHandler::Attacked() {}
void SpartanEnemyHandler::ThrowSpear() {}
void SpartanEnemyHandler::enableSwordCollider() {}
void SpartanEnemyHandler::disableSwordCollider() {}

}  // namespace phalanx
