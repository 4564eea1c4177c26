#include "autoplay/Thumb.h"

namespace autoplay {

namespace {

// A drag that moves the knob less than this (pixels) is not worth an event.
constexpr float kDragStep = 0.5f;

}  // namespace

void Thumb::push(px::Input& input, px::PointerEvent::Type type, px::Vec2 at) {
    px::PointerEvent e;
    e.type = type;
    e.position = at;
    e.pointerId = kPointerId;
    input.push(e);
}

void Thumb::steer(const View& view, px::Vec2 direction, px::Input& input) {
    if (direction.length() < 1e-4f) {
        lift(input);
        return;
    }
    // The game let go of the touch (a fall, the end of the level, the catapult's hint): the ring is
    // gone though the thumb is down. Lift, and touch again a little later.
    if (pressedAt_ && framesDown_ > 0 && !view.joystick.ringShown) {
        lift(input);
        waitFrames_ = kRetryFrames;
        return;
    }
    if (waitFrames_ > 0) {
        --waitFrames_;
        return;
    }
    if (!pressedAt_) {
        if (!view.joystick.present || !view.joystick.thumbPlace) return;
        pressedAt_ = *view.joystick.thumbPlace;
        framesDown_ = 0;
        push(input, px::PointerEvent::Type::Down, *pressedAt_);
    } else {
        ++framesDown_;
    }
    const float radius = view.joystick.radius > 1 ? view.joystick.radius : 50;
    const px::Vec2 to = *pressedAt_ + direction.normalized() * radius;
    if (framesDown_ == 0 || (to - lastDrag_).length() >= kDragStep) {
        push(input, px::PointerEvent::Type::Drag, to);
        lastDrag_ = to;
    }
}

void Thumb::lift(px::Input& input) {
    if (pressedAt_) push(input, px::PointerEvent::Type::Up, lastDrag_);
    if (tapAt_) push(input, px::PointerEvent::Type::Up, *tapAt_);
    pressedAt_.reset();
    tapAt_.reset();
}

bool Thumb::tap(const ShownButton& button, px::Input& input) {
    if (tapAt_) {
        push(input, px::PointerEvent::Type::Up, *tapAt_);
        tapAt_.reset();
        return true;
    }
    if (pressedAt_) lift(input);
    tapAt_ = button.area.center();
    push(input, px::PointerEvent::Type::Down, *tapAt_);
    return false;
}

void Thumb::forget() {
    pressedAt_.reset();
    tapAt_.reset();
    waitFrames_ = 0;
}

}  // namespace autoplay
