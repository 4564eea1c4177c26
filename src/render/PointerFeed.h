#pragma once
// Hands the window's pointer events to the engine's input queue, the same queue --input files fill,
// and writes each one as an --input line when the run records (--record FILE).
#include "render/Window.h"

#include <ostream>
#include <vector>

namespace px {
class Input;
}

namespace render {

struct FeedResult {
    bool quit = false;
    bool toggleOverlay = false;
};

// Pushes the pointer events into `input` for the given frame (the frame they will be applied in) and,
// when `record` is set, writes them to it; reports whether quit or the overlay key came by.
FeedResult feedPointerEvents(const std::vector<WindowEvent>& events, long long frame, px::Input& input, std::ostream* record);

}  // namespace render
