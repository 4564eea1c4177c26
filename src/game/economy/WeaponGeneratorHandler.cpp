#include "game/economy/WeaponGeneratorHandler.h"

namespace phalanx {
PX_REGISTER_COMPONENT(WeaponGeneratorHandler);
}  // namespace phalanx
