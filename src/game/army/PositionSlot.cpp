/*
 * Registers the formation's place component, whose only state is the header's occupied flag.
 */
#include "game/army/PositionSlot.h"

namespace phalanx {
PX_REGISTER_COMPONENT(PositionSlot);
}  // namespace phalanx
