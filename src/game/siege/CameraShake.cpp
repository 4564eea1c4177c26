#include "game/siege/CameraShake.h"

namespace phalanx {
PX_REGISTER_COMPONENT(CameraShake);
}  // namespace phalanx
