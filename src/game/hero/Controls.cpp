/*
 * Turns touches on the panel into a ring, a knob and a steering flag. Down() places the ring under
 * the finger, Drag() moves the knob and sets isControlled, and Up() and Toggle(false) both end in
 * release(). originalPosition links these calls: the ring's centre is stored there, drags are
 * measured from it and the knob returns to it. Positions are kept in screen pixels; only radius
 * and the result of knobOffset() are in canvas units, so both are converted with the canvas's
 * scale factor.
 */
#include "game/hero/Controls.h"

#include "game/hero/CharacterHandler.h"
#include "game/level/GameManager.h"
#include "platform/ui/UiSystem.h"

namespace phalanx {

namespace {

px::Vec3 onScreen(px::Vec2 p) { return {p.x, p.y, 0}; }

px::RectTransform& rectOf(const px::Ref<px::GameObject>& object) {
    auto rect = object->getComponent<px::RectTransform>();
    if (!rect) throw px::MissingReference(object->path() + " has no RectTransform to place on the screen");
    return *rect;
}

}  // namespace

void Controls::start() {
    radius = 0.5f * px::ui().canvasRect(rectOf(outerJoyStick)).size.x;
    distance = px::Vec3::zero();
    auto rest = gameObject().child(0).getComponent<px::RectTransform>();
    if (!rest) throw px::MissingReference(gameObject().child(0).path() + " has no RectTransform to place on the screen");
    // Needed before the first touch: Toggle(false) may call release() by then, which puts the knob
    // here.
    originalPosition = onScreen(px::ui().screenPosition(*rest));
}

bool Controls::ignoresTouches() const { return !canControl || gameManager->isGameOver; }

float Controls::screenRadius() const {
    const px::Canvas* canvas = px::ui().canvasOf(canvasTransform->gameObject());
    if (!canvas) throw px::MissingReference(canvasTransform->gameObject().path() + " is not on a canvas");
    return radius * px::ui().scaleFactorFor(*canvas);
}

void Controls::moveRing(px::Vec3 p) { px::ui().setScreenPosition(rectOf(outerJoyStick), {p.x, p.y}); }
void Controls::moveKnob(px::Vec3 p) { px::ui().setScreenPosition(rectOf(innerJoyStick), {p.x, p.y}); }

px::Vec2 Controls::ringPosition() const { return px::ui().screenPosition(rectOf(outerJoyStick)); }
px::Vec2 Controls::knobPosition() const { return px::ui().screenPosition(rectOf(innerJoyStick)); }

px::Vec2 Controls::knobOffset() const {
    // Without a canvas, or with a scale of zero or less, the offset is divided by 1, whereas
    // screenRadius() throws when the canvas is missing.
    const px::Canvas* canvas = px::ui().canvasOf(*innerJoyStick);
    const float scale = canvas ? px::ui().scaleFactorFor(*canvas) : 1.0f;
    return (knobPosition() - ringPosition()) / (scale > 0 ? scale : 1.0f);
}

void Controls::Down(px::Vec2 screenPoint) {
    if (ignoresTouches()) return;
    const px::Vec3 p = onScreen(screenPoint);
    outerJoyStick->setActive(true);
    moveRing(p);
    originalPosition = p;
    // Read after the ring has moved, since the knob is its child and travels along. A knob resting
    // in the centre gives zero.
    distance = p - onScreen(knobPosition());
}

void Controls::Drag(px::Vec2 screenPoint) {
    if (ignoresTouches()) return;
    const px::Vec3 p = onScreen(screenPoint);
    // A drag whose touch-down was not accepted (the joystick was off then) starts the ring here.
    if (!outerJoyStick->activeSelf()) {
        outerJoyStick->setActive(true);
        moveRing(p);
        originalPosition = p;
    }
    allowedPos = (p - distance) - originalPosition;
    const float limit = screenRadius();
    // With a ring 200 canvas units wide and a scale of 1.5, radius is 100 and the limit 150
    // pixels: a drag 240 pixels to the right is cut to 150, and knobOffset() then gives 100.
    // Shorter drags keep their length, so a zero vector is not normalized.
    if (allowedPos.length() > limit) allowedPos = allowedPos.normalized() * limit;
    moveKnob(originalPosition + allowedPos);
    isControlled = true;
}

void Controls::Up() { release(); }

void Controls::Toggle(bool controllable) {
    canControl = controllable;
    if (!controllable) release();
}

void Controls::release() {
    outerJoyStick->setActive(false);
    moveKnob(originalPosition);
    isControlled = false;
}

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
        .field("gameManager", &C::gameManager)
        .op("Toggle", &C::Toggle);
}


}  // namespace phalanx
