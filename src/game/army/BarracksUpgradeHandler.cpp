#include "game/army/BarracksUpgradeHandler.h"

namespace phalanx {
PX_REGISTER_COMPONENT(BarracksUpgradeHandler);
}  // namespace phalanx
