/*
 * Registers PlayerSpearHandler, a component that adds nothing to its base behaviour.
 */
#include "game/units/PlayerSpearHandler.h"

namespace phalanx {
PX_REGISTER_COMPONENT(PlayerSpearHandler);
}  // namespace phalanx
