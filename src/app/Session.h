#pragma once
// Owns the engine of a run: makes it with every component type registered, prepares it (data folder,
// log file, seed, input script, scene) and steps frames.
#include "app/Options.h"
#include "platform/core/Input.h"
#include "platform/engine/Engine.h"

#include <optional>
#include <string>

namespace app {

class Session {
public:
    Session();

    // Returns false with a message on stderr when the scene or the input file is broken.
    bool start(const Options& options);
    // One frame: this frame's scripted events, then the engine's frame.
    void step(float dt);
    long long frame() const { return frame_; }
    // Ends the run: onApplicationQuit, then the dump when asked for.
    bool finish();
    const Options& options() const { return options_; }

    px::Engine& engine() { return engine_; }

private:
    px::Engine engine_;
    Options options_;
    std::optional<px::InputScript> script_;
    long long frame_ = 0;
};

std::string levelScenePath();

}  // namespace app
