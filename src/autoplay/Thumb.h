#pragma once
// The player's thumb: the one finger the autoplay player has on the screen. It steers the hero with
// the joystick (down on the joystick's panel, a drag the way he should run, up to stop) and taps
// buttons. Every move is a pointer event pushed into the input queue that touches use, in screen
// pixels with the origin at the bottom-left.
//
// The hero's heading follows the knob's direction on the screen: up is the field's +z, right its +x,
// whatever the camera shows. So a drag from where the thumb went down by (dx, dz) times the ring's
// radius runs him along (dx, dz) on the field.
#include "autoplay/View.h"
#include "platform/core/Input.h"

#include <optional>

namespace autoplay {

class Thumb {
public:
    // The pointer id the thumb's events carry; the window's mouse and fingers use others.
    static constexpr int kPointerId = 7;
    // Frames to wait before touching again when the game did not take a touch (the hero has fallen,
    // the level is over, the joystick is switched off).
    static constexpr int kRetryFrames = 20;

    // This frame's events to run the hero along a direction of the field (x, z); a zero direction
    // stops him. Goes down on the joystick first if the thumb is up.
    void steer(const View& view, px::Vec2 direction, px::Input& input);
    // Lifts the thumb if it is on the screen (off the joystick, or off a button before its tap is over).
    void lift(px::Input& input);
    // A tap on a button: down in its middle in this frame, up in the next one. The thumb lifts off
    // the joystick first. Returns false while the tap is still under way.
    bool tap(const ShownButton& button, px::Input& input);
    // A new level is on the screen: the touches of the last one are gone.
    void forget();

private:
    void push(px::Input& input, px::PointerEvent::Type type, px::Vec2 at);

    std::optional<px::Vec2> pressedAt_;  // where the thumb went down on the joystick
    px::Vec2 lastDrag_;
    int framesDown_ = 0;
    int waitFrames_ = 0;
    std::optional<px::Vec2> tapAt_;      // a tap's down has gone, its up is due
};

}  // namespace autoplay
