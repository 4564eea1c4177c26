#include "game/siege/ArrowRainHandler.h"

namespace phalanx {

void ArrowRainHandler::Fire() {
    // The shot comes with the siege weapon's own work.
}

}  // namespace phalanx
