#include "game/economy/GeneratorHandler.h"

namespace phalanx {

PX_REGISTER_COMPONENT(GeneratorHandler);

void GeneratorHandler::StartProduction() {
    // Behaviour comes with the forge's own work.
}

}  // namespace phalanx
