#include "game/units/ChariotHandler.h"

namespace phalanx {

PX_REGISTER_COMPONENT(ChariotHandler);

// Behaviour comes with the unit's own work.
void ChariotHandler::Attacked() {}
void ChariotHandler::enableSwordCollider() {}
void ChariotHandler::disableSwordCollider() {}

}  // namespace phalanx
