// Registers the physics components with the content registry under their class names.
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/Rigidbody.h"

namespace px {
PX_REGISTER_COMPONENT(Rigidbody);
PX_REGISTER_COMPONENT(BoxCollider);
PX_REGISTER_COMPONENT(SphereCollider);
PX_REGISTER_COMPONENT(CapsuleCollider);
PX_REGISTER_COMPONENT(PhysicsSettings);
}  // namespace px
