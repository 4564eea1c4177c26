#include "game/economy/ShieldExchangeHandler.h"

namespace phalanx {
PX_REGISTER_COMPONENT(ShieldExchangeHandler);
}  // namespace phalanx
