#include "game/army/BarracksHandler.h"

namespace phalanx {
PX_REGISTER_COMPONENT(BarracksHandler);
}  // namespace phalanx
