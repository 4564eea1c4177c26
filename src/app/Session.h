#pragma once
// Owns the engine of a run: makes it with every component type registered, prepares it (data folder,
// log file, seed, input script, scene) and steps frames.
#include "app/Options.h"
#include "app/RunReport.h"
#include "autoplay/Player.h"
#include "platform/core/Input.h"
#include "platform/engine/Engine.h"

#include <fstream>
#include <optional>
#include <string>

namespace app {

class Session {
public:
    Session();

    // Returns false with a message on stderr when the scene or the input file is broken, or the
    // recording (--record) cannot be written.
    bool start(const Options& options);
    // One frame: this frame's scripted events and the autoplay player's, then the engine's frame,
    // then the report's look at it. With --record, the pointer events the frame took (the window's
    // touches and the autoplay player's alike) and the screen size they were made on go to the
    // recording, which --input replays.
    void step(float dt);
    long long frame() const { return frame_; }
    // The run has what --levels and --until-level asked for.
    bool goalReached() const { return report_ && report_->reached(); }
    // Ends the run: onApplicationQuit, the dump when asked for, the report's summary. The exit
    // status: 0, 1 when the dump could not be written, kGoalMissed when the run fell short of its goal.
    int finish();
    static constexpr int kGoalMissed = 4;
    const Options& options() const { return options_; }

    px::Engine& engine() { return engine_; }

private:
    px::Engine engine_;
    Options options_;
    std::optional<px::InputScript> script_;
    std::optional<autoplay::Player> player_;
    std::optional<RunReport> report_;
    std::optional<std::ofstream> record_;
    px::Vec2 recordedSize_;
    long long frame_ = 0;
};

std::string levelScenePath();

}  // namespace app
