#include "game/economy/GeneratorHandler.h"

namespace phalanx {

void GeneratorHandler::StartProduction() {
    // Behaviour comes with the forge's own work.
}

}  // namespace phalanx
