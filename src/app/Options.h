#pragma once
// What the command line asks for; shared by the headless runner and the windowed game.
#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct Options {
    bool headless = false;
    long long frames = -1;     // -1: not set
    double seconds = -1;
    std::optional<std::uint64_t> seed;  // none: drawn from the clock
    std::string dataDir;
    std::string scene;         // a scene file; empty is the level scene
    std::string input;         // pointer events to replay
    std::string record;        // where the window writes pointer events
    std::string dump;          // scene dump at the end
    std::string screenshot;    // PNG to write after the frames
    int width = 0, height = 0; // --size
    bool fullscreen = false;
    bool mute = false;         // no sound this run, whatever the settings say
    float frameTime = 1.0f / 60.0f;
    bool autoplay = false;     // the autoplay player plays
    int levels = 0;            // --levels: stop after this many wins (0: not asked)
    int untilLevel = 0;        // --until-level: stop once this level has started (0: not asked)
};

}  // namespace app
