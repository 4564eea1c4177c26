/*
 * Registers EnemySpearHandler, whose hasHit flag travels with each thrown spear.
 */
#include "game/units/EnemySpearHandler.h"

namespace phalanx {
PX_REGISTER_COMPONENT(EnemySpearHandler);
}  // namespace phalanx
