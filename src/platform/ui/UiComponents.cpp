/*
 * Makes the UI component types known to the component registry.
 */
#include "platform/ui/Widgets.h"

namespace px {
PX_REGISTER_COMPONENT(Canvas);
PX_REGISTER_COMPONENT(RectTransform);
PX_REGISTER_COMPONENT(Image);
PX_REGISTER_COMPONENT(Text);
PX_REGISTER_COMPONENT(Button);
}  // namespace px
