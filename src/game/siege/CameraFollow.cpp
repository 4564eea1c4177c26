#include "game/siege/CameraFollow.h"

namespace phalanx {
PX_REGISTER_COMPONENT(CameraFollow);
}  // namespace phalanx
