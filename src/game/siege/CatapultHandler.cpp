#include "game/siege/CatapultHandler.h"

namespace phalanx {

void CatapultHandler::Fire() {
    // The shot comes with the siege weapon's own work.
}

PX_REGISTER_COMPONENT(CatapultHandler);
}  // namespace phalanx
