/*
 * Registers PlayerWeaponHandler, whose WeaponDamage field enemy soldiers read when hit.
 */
#include "game/units/PlayerWeaponHandler.h"

namespace phalanx {
PX_REGISTER_COMPONENT(PlayerWeaponHandler);
}  // namespace phalanx
