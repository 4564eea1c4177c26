/*
 * Carries one run from start to exit status: the constructor registers the component types,
 * start() applies the options and loads the scene, step() advances one frame, and finish() ends
 * the run. The frame counter ties the parts together, numbering the scripted input, the recorded
 * events and the report's observations. Since step() and finish() use the report without checking
 * for it, they may be called only after start() has returned true.
 */
#include "app/Session.h"

#include "game/Registration.h"
#include "platform/audio/Audio.h"
#include "platform/content/Dump.h"
#include "platform/content/Registry.h"
#include "platform/content/Resources.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/engine/EngineComponents.h"
#include "platform/nav/Navigation.h"
#include "platform/services/Analytics.h"
#include "platform/services/Log.h"
#include "platform/services/Storage.h"

#include <chrono>
#include <iostream>

namespace app {

namespace {
const char* const kSettingsFile = "settings.json";
}  // namespace

std::string levelScenePath() { return px::resources().file("scenes/level"); }

Session::Session() {
    px::registerEngineComponents(engine_.registry());
    phalanx::registerGameComponents(engine_.registry());
}

// The order matters: the data folder is set first because the log, the navigation cache and the
// settings all take their paths from it.
bool Session::start(const Options& options) {
    options_ = options;
    if (!options.dataDir.empty()) px::storage().setDataDir(options.dataDir);
    px::log().openFile(px::storage().dataDir());
    // The level's navigation mesh is kept in the data folder: a start with the same level reads it back.
    px::navigation().setCacheFile(px::storage().path("navmesh.cache"));
    // The analytics queue opens on its own thread while the scene loads; the level's first event finds it open.
    px::openAnalyticsEarly();
    px::audio().useSettings(px::storage().path(kSettingsFile));
    if (options.mute) px::audio().setMuted(true);
    px::audio().loopMusic("Theme");
    // A launch without --seed plays a game of its own; the seed is logged so that it can be replayed.
    const std::uint64_t seed =
        options.seed.value_or(static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    // Seeded before the scene loads, so that random numbers drawn during loading also follow the
    // seed.
    px::random().setSeed(seed);
    px::log().info("Random seed {}{}", seed, options.seed ? "" : " (from the clock; --seed replays this run)");
    if (options.width > 0 && options.height > 0) px::input().screenSize = {float(options.width), float(options.height)};
    if (!options.input.empty()) {
        try {
            script_ = px::InputScript::load(options.input);
        } catch (const std::exception& e) {
            std::cerr << "phalanx: " << e.what() << "\n";
            return false;
        }
    }
    if (!options.record.empty()) {
        record_.emplace(options.record, std::ios::trunc);
        if (!*record_) {
            std::cerr << "phalanx: cannot write the recording '" << options.record << "'\n";
            return false;
        }
    }
    if (options.autoplay) player_.emplace();
    report_.emplace(RunReport::Goal{options.levels, options.untilLevel}, std::cout);
    std::string file = options.scene.empty() ? levelScenePath() : options.scene;
    std::string error;
    if (!px::scene().load(file, &error)) {
        std::cerr << "phalanx: cannot load the scene: " << error << "\n";
        return false;
    }
    // Frame 0 is the loaded scene before any step, so the first level's frames and seconds are
    // counted from here.
    report_->observe(0, px::time().time);
    return true;
}

void Session::step(float dt) {
    if (script_) script_->feed(frame_, px::input());
    if (player_) player_->act(px::input());
    // Read before the engine's frame, so a size changed during the frame is not recorded for
    // events made on the old one.
    const px::Vec2 screen = px::input().screenSize;
    engine_.frame(dt);
    if (record_) {
        // A size line precedes the events it applies to and is repeated only on a change: 540x960
        // throughout gives one line, at frame 0.
        if (frame_ == 0 || screen != recordedSize_) *record_ << px::InputScript::sizeLine(frame_, screen) << '\n';
        recordedSize_ = screen;
        for (const px::PointerEvent& e : px::input().lastFrame()) *record_ << px::InputScript::line(frame_, e) << '\n';
        record_->flush();
    }
    // Script and recording number frames from 0, while the report gets the count of frames run:
    // the first step records as 0 and is observed as 1.
    ++frame_;
    report_->observe(frame_, px::time().time);
}

int Session::finish() {
    px::scene().quit();
    const bool dumped = options_.dump.empty() || px::writeDump(px::scene(), options_.dump);
    const bool reached = report_->finish(std::cerr, px::time().time);
    // A failed dump outranks a missed goal; the summary has been printed either way.
    return !dumped ? 1 : reached ? 0 : kGoalMissed;
}

}  // namespace app
