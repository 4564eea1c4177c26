/*
 * Registers PlayerTile as a component type; the class adds no behaviour.
 */
#include "game/economy/PlayerTile.h"

namespace phalanx {
PX_REGISTER_COMPONENT(PlayerTile);
}  // namespace phalanx
