/*
 * Registers EnemyTile as a component type; its one flag lives in the header.
 */
#include "game/economy/EnemyTile.h"

namespace phalanx {
PX_REGISTER_COMPONENT(EnemyTile);
}  // namespace phalanx
