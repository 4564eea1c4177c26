#pragma once
// The two windowed modes of `phalanx`: their loops, with the renderer (src/render) as the backend. Both
// start the engine through app::Session (scene, data folder, seed, --input script), so a run here
// behaves as the headless runner does.
//
//   runWindowed   the game in a resizable window (portrait 540 x 960 unless --size says otherwise,
//                 --fullscreen fills the screen), vsync, one engine frame per displayed frame with the
//                 real frame time (the engine keeps its fixed 0.02 s physics step). Touches and the
//                 left mouse button go into px::input() as pointer events; --autoplay adds the autoplay
//                 player's. --record FILE writes them as JSON lines for --input; a recorded run steps
//                 whole frames of the fixed frame time instead, catching up with the clock, so that
//                 --headless replays it frame for frame. F3 shows frame times; Escape or closing the
//                 window quits. --frames N ends the run after N frames, --levels and --until-level
//                 once the run has what they ask for.
//   runScreenshot --screenshot FILE: steps --frames N frames (default 60) at the fixed frame time,
//                 drawing each into an off-screen target of --size (default 540 x 960) in a hidden
//                 window, and writes the last as PNG. Needs a display; under Xvfb where there is none.
//
// Exit status: 0 done, 1 the run failed (a write failed, the GL driver refused), 2 broken input
// (scene, --input, --record), 3 no display to open a window on, 4 the run ended before it had what
// --levels or --until-level asked for.
#include "app/Options.h"

namespace app {

int runInWindow(const Options& options);  // runScreenshot when options.screenshot is set, else runWindowed
int runWindowed(const Options& options);
int runScreenshot(const Options& options);

}  // namespace app
