#include "game/units/ChariotAnimScript.h"

namespace phalanx {

// Behaviour comes with the unit's own work.
void ChariotAnimScript::ThrowSpear() {}
void ChariotAnimScript::Attacked() {}

}  // namespace phalanx
