#include "game/hero/ShieldStackHandler.h"

namespace phalanx {
PX_REGISTER_COMPONENT(ShieldStackHandler);
}  // namespace phalanx
