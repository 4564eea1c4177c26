#include "game/units/AnimatorCverrider.h"

namespace phalanx {
PX_REGISTER_COMPONENT(AnimatorCverrider);
}  // namespace phalanx
