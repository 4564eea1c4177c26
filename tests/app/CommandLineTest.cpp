// The command line takes a value whole or refuses it with a message naming the option and what it
// expects; the tools say which options they take; the run's length comes from --frames, else --seconds.
#include "support/Engine.h"
#include "support/Run.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

// Runs the program once per bad command line and expects a failing status plus output that
// contains the given text. Matching on a part lets a case leave out the rest of the message, such
// as the upper limit for --seconds.
TEST(CommandLine, RefusesValuesItCannotTakeWhole) {
    std::string dir = test::tempDir("command-line");
    struct Case {
        std::vector<std::string> args;
        std::string expect;
    };
    // Several values sit just past a limit: 18446744073709551616 is 2^64, one above the largest
    // seed; 4294967297 is 2^32 + 1, which would wrap to a width of 1 in 32 bits; 1e400 is too
    // large for a double. "0x960" is meant as a width of zero, not as a hexadecimal number.
    const std::vector<Case> cases = {
        {{"--headless", "--seconds", "nan"}, "--seconds: expected a number from 0 to"},
        {{"--headless", "--seconds", "1e400"}, "--seconds: expected a number from 0 to"},
        {{"--headless", "--frames", "abc"}, "--frames: expected a whole number from 0 to 1000000000000, not 'abc'"},
        {{"--headless", "--frames", "12.5"}, "--frames: expected a whole number"},
        {{"--headless", "--seed", "-1"}, "--seed: expected a whole number from 0 to 18446744073709551615, not '-1'"},
        {{"--headless", "--seed", "18446744073709551616"}, "--seed: expected a whole number"},
        {{"--headless", "--size", "540x960junk"}, "--size: expected WxH in pixels"},
        {{"--headless", "--size", "4294967297x1"}, "--size: expected WxH in pixels"},
        {{"--headless", "--size", "0x960"}, "--size: expected WxH in pixels"},
        {{"--headless", "--data-dir", ""}, "--data-dir: expected a name, not an empty one"},
        {{"save", "show", "--data-dir", ""}, "--data-dir: expected a name, not an empty one"},
        {{"--headless", "--input", dir}, dir + ": is a folder"},
        {{"--headless", "--record", dir + "/rec.jsonl"}, "--headless excludes --record"},
        {{"save", "show", "--seed", "1"}, "phalanx save show: '--seed 1' does not apply here; save show takes only --data-dir DIR"},
        {{"save", "reset", "--frames", "2"}, "save reset takes only --data-dir DIR"},
        {{"events", "--headless"}, "events takes only --data-dir DIR"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        // A data folder of the test's own, where the case does not name one.
        if (std::find(args.begin(), args.end(), "--data-dir") == args.end()) args.insert(args.end(), {"--data-dir", dir + "/data"});
        auto r = test::runPhalanx(args);
        EXPECT_NE(r.status, 0) << c.expect << "\n" << r.output;
        EXPECT_NE(r.output.find(c.expect), std::string::npos) << r.output;
    }
    // The refused --record must not have created its file.
    EXPECT_FALSE(std::filesystem::exists(dir + "/rec.jsonl"));
}

// At 60 frames a second, 0.5 seconds is 30 frames and the ten-second default is 600. The first
// case gives both options with different lengths: had --seconds won, the dump would say 600 and
// not 30.
TEST(CommandLine, TheRunLastsItsFramesElseItsSecondsElseTenSeconds) {
    std::string dir = test::tempDir("run-length");
    struct Case {
        std::vector<std::string> args;
        int frames;
    };
    const std::vector<Case> cases = {
        {{"--frames", "30", "--seconds", "10"}, 30},
        {{"--seconds", "0.5"}, 30},
        {{}, 600},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--headless", "--seed", "1", "--scene", test::fixture("scenes/small.json"),
                                         "--data-dir", dir, "--dump", dir + "/out.json"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        auto r = test::runPhalanx(args);
        // Stops the test on a failed run, since the dump parsed next would be absent or left by
        // the case before.
        ASSERT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(nlohmann::json::parse(test::readFile(dir + "/out.json"))["frame"], c.frames) << testing::PrintToString(c.args);
    }
}

}  // namespace
