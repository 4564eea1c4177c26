#include "game/siege/CatapultHandler.h"

namespace phalanx {

void CatapultHandler::Fire() {
    // The shot comes with the siege weapon's own work.
}

}  // namespace phalanx
