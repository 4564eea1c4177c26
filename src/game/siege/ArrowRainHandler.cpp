#include "game/siege/ArrowRainHandler.h"

namespace phalanx {

void ArrowRainHandler::Fire() {
    // The shot comes with the siege weapon's own work.
}

PX_REGISTER_COMPONENT(ArrowRainHandler);
}  // namespace phalanx
