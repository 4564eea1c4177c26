#include "game/economy/FloorHandler.h"

namespace phalanx {
PX_REGISTER_COMPONENT(FloorHandler);
}  // namespace phalanx
