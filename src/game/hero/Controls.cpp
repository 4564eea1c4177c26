#include "game/hero/Controls.h"

#include "game/hero/CharacterHandler.h"
#include "game/level/GameManager.h"

namespace phalanx {

void Controls::describe(px::Fields<Controls>& f) {
    using C = Controls;
    f.field("outerJoyStick", &C::outerJoyStick)
        .field("innerJoyStick", &C::innerJoyStick)
        .field("radius", &C::radius)
        .field("isControlled", &C::isControlled)
        .field("canControl", &C::canControl)
        .field("canvasTransform", &C::canvasTransform)
        .field("allowedPos", &C::allowedPos)
        .field("distance", &C::distance)
        .field("originalPosition", &C::originalPosition)
        .field("characterHandler", &C::characterHandler)
        .field("gameManager", &C::gameManager);
}

PX_REGISTER_COMPONENT(Controls);

}  // namespace phalanx
