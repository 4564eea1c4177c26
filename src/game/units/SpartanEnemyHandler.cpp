#include "game/units/SpartanEnemyHandler.h"

namespace phalanx {

PX_REGISTER_COMPONENT(SpartanEnemyHandler);

// Behaviour comes with the unit's own work.
void SpartanEnemyHandler::Attacked() {}
void SpartanEnemyHandler::ThrowSpear() {}
void SpartanEnemyHandler::enableSwordCollider() {}
void SpartanEnemyHandler::disableSwordCollider() {}

}  // namespace phalanx
