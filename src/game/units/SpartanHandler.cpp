#include "game/units/SpartanHandler.h"

namespace phalanx {

// Behaviour comes with the unit's own work.
void SpartanHandler::Attacked() {}
void SpartanHandler::ThrowSpear() {}
void SpartanHandler::enableSwordCollider() {}
void SpartanHandler::disableSwordCollider() {}

}  // namespace phalanx
