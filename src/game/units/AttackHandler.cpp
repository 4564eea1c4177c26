#include "game/units/AttackHandler.h"

namespace phalanx {

void AttackHandler::Attack() {
    // Behaviour comes with the unit's own work.
}

}  // namespace phalanx
