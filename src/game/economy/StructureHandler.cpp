#include "game/economy/StructureHandler.h"

namespace phalanx {
PX_REGISTER_COMPONENT(StructureHandler);
}  // namespace phalanx
