#pragma once
// Hands the window's pointer events to the engine's input queue, the same queue --input files fill
// (and from which the session records them, --record FILE).
#include "render/Window.h"

#include <vector>

namespace px {
class Input;
}

namespace render {

struct FeedResult {
    bool quit = false;
    bool toggleOverlay = false;
};

// Pushes the pointer events into `input`; reports whether quit or the overlay key came by.
FeedResult feedPointerEvents(const std::vector<WindowEvent>& events, px::Input& input);

}  // namespace render
