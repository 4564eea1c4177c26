/*
 * Translates window events into engine pointer events in the order they arrive. Quit and overlay
 * requests are returned to the caller instead of being queued, and resizes are dropped.
 */
#include "render/PointerFeed.h"

#include "platform/core/Input.h"

namespace render {

FeedResult feedPointerEvents(const std::vector<WindowEvent>& events, px::Input& input) {
    FeedResult result;
    for (const WindowEvent& e : events) {
        px::PointerEvent p;
        switch (e.kind) {
            case WindowEvent::Kind::Quit: result.quit = true; continue;
            // Flips on each event, so two presses in one batch cancel out and report false.
            case WindowEvent::Kind::ToggleOverlay: result.toggleOverlay = !result.toggleOverlay; continue;
            case WindowEvent::Kind::Resized: continue;
            case WindowEvent::Kind::PointerDown: p.type = px::PointerEvent::Type::Down; break;
            case WindowEvent::Kind::PointerDrag: p.type = px::PointerEvent::Type::Drag; break;
            case WindowEvent::Kind::PointerUp: p.type = px::PointerEvent::Type::Up; break;
        }
        p.position = {e.position.x, e.position.y};
        p.pointerId = e.pointerId;
        input.push(p);
    }
    return result;
}

}  // namespace render
