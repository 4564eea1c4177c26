#include "game/siege/CatapultHandler.h"

namespace phalanx {
PX_REGISTER_COMPONENT(CatapultHandler);
}  // namespace phalanx
