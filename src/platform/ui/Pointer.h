#pragma once
// Pointer handlers: a component that also derives from one of these receives touches on its UI element.
//
//   class Controls : public px::Behaviour, public px::PointerDownHandler, public px::DragHandler,
//                    public px::PointerUpHandler { ... };
//
// A touch down hit-tests the topmost element that takes pointer events; from that element up through its
// parents, the nearest object with a down handler gets the down, the nearest with a drag handler gets
// every drag of that touch, and the nearest with an up handler gets the up, wherever the finger is then.
// Handlers run inside the callback guard, only while their component is active and enabled.
#include "platform/core/Math.h"

namespace px {

struct PointerEventData {
    Vec2 position;       // screen pixels, origin bottom-left, y up
    Vec2 pressPosition;  // where this touch went down
    Vec2 delta;          // movement since this touch's previous event
    int pointerId = 0;
};

class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void onPointerDown(const PointerEventData& e) = 0;
};

class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void onDrag(const PointerEventData& e) = 0;
};

class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void onPointerUp(const PointerEventData& e) = 0;
};

}  // namespace px
