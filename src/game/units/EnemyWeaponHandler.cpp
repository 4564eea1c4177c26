/*
 * Registers EnemyWeaponHandler, a component that adds nothing to its base behaviour.
 */
#include "game/units/EnemyWeaponHandler.h"

namespace phalanx {
PX_REGISTER_COMPONENT(EnemyWeaponHandler);
}  // namespace phalanx
