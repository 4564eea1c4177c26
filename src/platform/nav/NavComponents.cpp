// Registers the navigation components with the content registry under their class names.
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavMeshSource.h"

namespace px {
PX_REGISTER_COMPONENT(NavMeshSource);
PX_REGISTER_COMPONENT(NavAgent);
}  // namespace px
