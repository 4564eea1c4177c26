#include "game/units/AttackHandler.h"

namespace phalanx {

PX_REGISTER_COMPONENT(AttackHandler);

void AttackHandler::Attack() {
    // Behaviour comes with the unit's own work.
}

}  // namespace phalanx
