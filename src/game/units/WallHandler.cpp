#include "game/units/WallHandler.h"

namespace phalanx {
PX_REGISTER_COMPONENT(WallHandler);
}  // namespace phalanx
