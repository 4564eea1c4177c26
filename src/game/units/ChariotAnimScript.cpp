#include "game/units/ChariotAnimScript.h"

namespace phalanx {

PX_REGISTER_COMPONENT(ChariotAnimScript);

// Behaviour comes with the unit's own work.
void ChariotAnimScript::ThrowSpear() {}
void ChariotAnimScript::Attacked() {}

}  // namespace phalanx
