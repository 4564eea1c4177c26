/*
 * Registers the drawing, camera and light components with the content registry.
 */
#include "platform/gfx/MeshRenderer.h"

namespace px {
PX_REGISTER_COMPONENT(MeshRenderer);
PX_REGISTER_COMPONENT(SpriteRenderer);
PX_REGISTER_COMPONENT(Camera);
PX_REGISTER_COMPONENT(Light);
}  // namespace px
