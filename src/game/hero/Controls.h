#pragma once
// The floating on-screen joystick on the HUD's touch panel. Where the finger lands a ring is shown; a
// knob inside it follows the drag, clamped to the ring's radius. The hero reads isControlled and the
// knob's offset every physics step.
//
// The joystick works in screen pixels (origin bottom-left, y up), the units of the touch positions:
// the ring and the knob are UI rectangles on a screen-space canvas, placed through the UI system, and
// the canvas's scale turns the ring's radius (canvas units) into pixels.
#include "platform/content/Registry.h"
#include "platform/core/Behaviour.h"
#include "platform/ui/Pointer.h"
#include "platform/ui/Widgets.h"

namespace phalanx {

class CharacterHandler;
class GameManager;

class Controls final : public px::Behaviour, public px::PointerDownHandler, public px::DragHandler, public px::PointerUpHandler {
public:
    px::Ref<px::GameObject> outerJoyStick;  // the ring, hidden while no finger is down
    px::Ref<px::GameObject> innerJoyStick;  // the knob, a child of the ring
    float radius = 0;                       // canvas units: half the ring's width, taken at level start
    bool isControlled = false;              // a drag is steering the hero
    bool canControl = true;                 // touches are ignored while false
    px::Ref<px::RectTransform> canvasTransform;  // its canvas's scale turns canvas units into screen units
    px::Vec3 allowedPos;                    // the knob's clamped offset from the ring's centre, screen units
    px::Vec3 distance;                      // touch point minus knob at touch-down
    px::Vec3 originalPosition;              // the ring's centre for the current touch: the knob's rest place
    px::Ref<CharacterHandler> characterHandler;
    px::Ref<GameManager> gameManager;       // read for isGameOver

    // Level start: the radius, and the knob's rest place at the joystick's first child.
    void start() override;

    // A finger touches the panel at a screen point: the ring appears there. Steering starts only with
    // the first drag, so a tap leaves the hero standing.
    void Down(px::Vec2 screenPoint);
    // The finger moves: the knob follows it inside the ring and the hero steers.
    void Drag(px::Vec2 screenPoint);
    // The finger is lifted: the ring hides, the knob goes back to the centre, steering stops. Always
    // accepted, even while touches are ignored.
    void Up();
    // Switches the joystick on or off; off also lets go of the hero at once.
    void Toggle(bool controllable);
    // Lets go of the hero: ring hidden, knob back at originalPosition, isControlled false. The hero's
    // death, the capture area and the catapult hint stop him this way.
    void release();

    // The knob's offset from the ring's centre in canvas units (its local position under the ring);
    // the hero's heading is the direction of this vector.
    px::Vec2 knobOffset() const;
    // Screen-pixel positions of the ring's and the knob's centres.
    px::Vec2 ringPosition() const;
    px::Vec2 knobPosition() const;

    void onPointerDown(const px::PointerEventData& e) override { Down(e.position); }
    void onDrag(const px::PointerEventData& e) override { Drag(e.position); }
    void onPointerUp(const px::PointerEventData&) override { Up(); }

    static void describe(px::Fields<Controls>& f);

private:
    bool ignoresTouches() const;
    // The ring's radius in screen pixels: radius times the canvas's horizontal scale.
    float screenRadius() const;
    void moveRing(px::Vec3 screenPoint);
    void moveKnob(px::Vec3 screenPoint);
};

}  // namespace phalanx
