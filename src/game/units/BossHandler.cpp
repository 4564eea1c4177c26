#include "game/units/BossHandler.h"

#include "platform/anim/Animator.h"

namespace phalanx {

void BossHandler::Taunt() { myAnim->play("Taunt"); }

// Behaviour comes with the unit's own work.
void BossHandler::Attacked() {}
void BossHandler::enableSwordCollider() {}
void BossHandler::disableSwordCollider() {}
void BossHandler::PlayTauntFX() {}
void BossHandler::EndTaunt() {}

}  // namespace phalanx
