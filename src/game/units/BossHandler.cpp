#include "game/units/BossHandler.h"

namespace phalanx {

PX_REGISTER_COMPONENT(BossHandler);

// Behaviour comes with the unit's own work.
void BossHandler::Attacked() {}
void BossHandler::enableSwordCollider() {}
void BossHandler::disableSwordCollider() {}
void BossHandler::PlayTauntFX() {}
void BossHandler::EndTaunt() {}

}  // namespace phalanx
