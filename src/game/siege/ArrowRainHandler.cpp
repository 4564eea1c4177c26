#include "game/siege/ArrowRainHandler.h"

namespace phalanx {
PX_REGISTER_COMPONENT(ArrowRainHandler);
}  // namespace phalanx
