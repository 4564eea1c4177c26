#pragma once
// The floating on-screen joystick on the HUD's touch panel. Where the finger lands a ring is shown; a
// knob inside it follows the drag, clamped to the ring's radius. The hero reads isControlled and the
// knob's offset every physics step.
#include "platform/content/Registry.h"
#include "platform/core/Behaviour.h"
#include "platform/ui/Widgets.h"

namespace phalanx {

class CharacterHandler;
class GameManager;

class Controls : public px::Behaviour {
public:
    px::Ref<px::GameObject> outerJoyStick;  // the ring, hidden while no finger is down
    px::Ref<px::GameObject> innerJoyStick;  // the knob, a child of the ring
    float radius = 0;                       // canvas units: half the ring's width, taken at level start
    bool isControlled = false;              // a drag is steering the hero
    bool canControl = true;                 // touches are ignored while false
    px::Ref<px::RectTransform> canvasTransform;  // its scale turns canvas units into screen units
    px::Vec3 allowedPos;                    // the knob's clamped offset from the ring's centre, screen units
    px::Vec3 distance;                      // touch point minus knob at touch-down
    px::Vec3 originalPosition;              // the ring's centre for the current touch: the knob's rest place
    px::Ref<CharacterHandler> characterHandler;
    px::Ref<GameManager> gameManager;       // read for isGameOver

    static void describe(px::Fields<Controls>& f);
};

}  // namespace phalanx
