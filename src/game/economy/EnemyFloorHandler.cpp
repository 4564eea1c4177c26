#include "game/economy/EnemyFloorHandler.h"

namespace phalanx {
PX_REGISTER_COMPONENT(EnemyFloorHandler);
}  // namespace phalanx
