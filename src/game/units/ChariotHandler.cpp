#include "game/units/ChariotHandler.h"

namespace phalanx {

// Behaviour comes with the unit's own work.
void ChariotHandler::Attacked() {}
void ChariotHandler::enableSwordCollider() {}
void ChariotHandler::disableSwordCollider() {}

}  // namespace phalanx
