// phalanx: the game in a window, the headless runner, and the save and events tools.
#include "app/OptionChecks.h"
#include "app/Options.h"
#include "app/SaveSet.h"
#include "app/Session.h"
#include "app/Tools.h"
#include "platform/services/Log.h"

#include <CLI/CLI.hpp>

#include <cmath>
#include <iostream>

#ifdef PHALANX_HAS_RENDER
#include "app/window/WindowModes.h"
#endif

namespace {

// Returns 2 when the session cannot start, otherwise the status that finishing gives.
int runHeadless(const app::Options& o) {
    app::Session session;
    if (!session.start(o)) return 2;
    // A run with a goal goes on until it is met, for at most an hour of game time unless told otherwise.
    const double seconds = o.seconds >= 0 ? o.seconds : o.levels > 0 || o.untilLevel > 0 ? 3600 : -1;
    // An explicit frame count wins, then seconds, then 600 frames. For 2 seconds at the default
    // frame time, the float 1/60 is slightly above the true value, so the quotient lands just
    // under 120 and ceil makes it 120. The hour given to a run with a goal comes to 216000 frames
    // the same way.
    long long frames = o.frames >= 0 ? o.frames : seconds >= 0 ? static_cast<long long>(std::ceil(seconds / o.frameTime)) : 600;
    // The goal is tested before each step, so the run stops right after the frame that met it, and
    // --frames 0 goes straight to finishing.
    for (long long i = 0; i < frames && !session.goalReached(); ++i) session.step(o.frameTime);
    return session.finish();
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Phalanx: lead a Spartan army across twenty levels"};
    app::Options o;
    // One option fills two numbers, so its text is kept here and split after parsing.
    std::string size;
    auto* headless = cli.add_flag("--headless", o.headless, "run without a window at a fixed frame time, as fast as possible");
    // The check refuses negative input, which keeps -1 free to mean "not set".
    cli.add_option("--frames", o.frames, "number of frames to run (wins over --seconds)")->check(app::wholeNumber(1000000000000));
    // The limit keeps the frame count within long long: 1e12 seconds at 1/60 is about 6e13 frames.
    cli.add_option("--seconds", o.seconds, "game seconds to run")->check(app::decimal(1e12));
    // Bound to an optional, so --seed 0 is a real seed and differs from giving none.
    cli.add_option("--seed", o.seed, "random seed; without it the seed comes from the clock and is logged")
        ->check(app::wholeNumber(UINT64_MAX));
    cli.add_option("--data-dir", o.dataDir, "folder of the save file, analytics queue and log")->check(app::nonEmptyName())->type_name("DIR");
    cli.add_option("--scene", o.scene, "scene file to load in place of the level scene")->check(app::nonEmptyName());
    cli.add_option("--input", o.input, "pointer events to replay (JSON lines)")->check(app::nonEmptyName());
    auto* screenshot = cli.add_option("--screenshot", o.screenshot, "render the frames and write a PNG here")->check(app::nonEmptyName());
    cli.add_option("--record", o.record, "write the window's pointer events here (JSON lines)")
        ->check(app::nonEmptyName())
        ->excludes(headless)
        ->excludes(screenshot);
    cli.add_option("--dump", o.dump, "write the scene as JSON here when the run ends")->check(app::nonEmptyName());
    cli.add_option("--size", size, "screen size WxH in pixels")->check(app::screenSize());
    cli.add_flag("--fullscreen", o.fullscreen, "fill the screen");
    cli.add_flag("--mute", o.mute, "no sound this run (the mute button's setting stays as it is)");
    cli.add_flag("--autoplay", o.autoplay, "the autoplay player plays, in the window or with --headless");
    // Starts at 1 because 0 in the options stands for "not asked".
    cli.add_option("--levels", o.levels, "stop after winning N levels; exit status 4 if the run ends first")->check(CLI::Range(1, 1000000));
    cli.add_option("--until-level", o.untilLevel, "stop once level N has started; exit status 4 if the run ends first")
        ->check(CLI::Range(1, 1000000));

    auto* save = cli.add_subcommand("save", "the save file");
    auto* saveShow = save->add_subcommand("show", "print the save file as JSON");
    auto* saveReset = save->add_subcommand("reset", "write the fresh-start record");
    auto* saveSet = save->add_subcommand("set", "write the save with the named members changed (the others kept)");
    std::vector<std::string> assignments;
    saveSet->add_option("assignments", assignments, "members to change, such as level=4 rankIndex=3")->type_name("NAME=VALUE")->required();
    // A bare "save" is a parse error; it needs one of its three subcommands.
    save->require_subcommand(1);
    auto* events = cli.add_subcommand("events", "print the queued analytics events as JSON lines");
    std::string soundsFolder;
    auto* sounds = cli.add_subcommand("sounds", "write every sound and the music as WAV files into a folder");
    sounds->add_option("folder", soundsFolder, "where the files go")->required()->check(app::nonEmptyName());
    // All of these bind to the same field as the main option, so the folder may be given before or
    // after the tool's name. The sounds tool is left out, as it uses no data folder.
    for (auto* sub : {save, saveShow, saveReset, saveSet, events}) sub->add_option("--data-dir", o.dataDir, "data folder")->check(app::nonEmptyName())->type_name("DIR");
    // The tools say themselves what they take, in place of CLI11's bare "not expected".
    for (auto* tool : {saveShow, saveReset, events}) tool->allow_extras();

    // The macro returns from main on a parse error and also for --help, so the code below runs
    // only with options that passed their checks.
    CLI11_PARSE(cli, argc, argv);
    // Only the tools that allow extras are looked at; for the others CLI11 reports surplus
    // arguments itself during the parse.
    for (auto* tool : {saveShow, saveReset, events})
        if (*tool && !tool->remaining().empty()) return app::refuseExtras(*tool, tool->remaining());
    // The result can be ignored: the option's validator has already run this same function on the
    // text. Without --size both numbers stay 0, and the session then leaves the screen size alone.
    if (!size.empty()) app::parseSize(size, o.width, o.height);

    // A subcommand converts to true when it was given. Tools are tried before the game, so
    // "--headless events" lists the events and runs no frames.
    if (*saveShow) return app::saveShow(o);
    if (*saveReset) return app::saveReset(o);
    if (*saveSet) return app::saveSet(o, assignments);
    if (*events) return app::listEvents(o);
    if (*sounds) return app::writeSounds(soundsFolder);
    if (o.headless) return runHeadless(o);
#ifdef PHALANX_HAS_RENDER
    // Declared in a header included under the same macro, so the two conditions must change
    // together.
    return app::runInWindow(o);
#else
    std::cerr << "phalanx: this build has no window; use --headless\n";
    return 2;
#endif
}
