// The README's example commands run as written: its paths exist and its options are taken. The
// examples write only under /tmp/phalanx; here that folder is a scratch one, and the tools' default
// data folder too, so that nothing of the machine's own data is touched.
#include "support/Engine.h"
#include "support/Run.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string kSource = test::sourceFolder();

// The commands of the README's "Running without a window" block, as argument lists without the program.
std::vector<std::vector<std::string>> exampleCommands(const std::string& readme) {
    std::vector<std::vector<std::string>> commands;
    std::size_t block = readme.find("## Running without a window");
    std::size_t begin = readme.find("```\n", block) + 4;
    std::istringstream lines(readme.substr(begin, readme.find("```", begin) - begin));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line.substr(0, line.find('#')));
        std::vector<std::string> args;
        for (std::string word; words >> word;) args.push_back(word);
        if (!args.empty() && args.front() == "build/release/phalanx") commands.emplace_back(args.begin() + 1, args.end());
    }
    return commands;
}

TEST(Readme, TheExampleCommandsRunAsWritten) {
    const std::string scratch = test::tempDir("readme");
    const auto commands = exampleCommands(test::readFile(kSource + "/README.md"));
    ASSERT_EQ(commands.size(), 9u) << "the README's example block changed; this check reads it";
    test::ScopedEnvironment data("PHALANX_DATA_DIR", scratch + "/data");
    // The screenshot example says it needs no display.
    test::ScopedEnvironment display("DISPLAY", std::nullopt);
    // Run as written, from the source folder with no setting: the game finds its assets on its own.
    test::ScopedEnvironment assets("PHALANX_ASSETS", std::nullopt);
    for (std::vector<std::string> args : commands) {
        for (std::string& arg : args) {
            if (arg.rfind("/tmp/phalanx", 0) == 0) arg = scratch + arg.substr(12);
            else if (arg.rfind("tests/", 0) == 0) arg = kSource + "/" + arg;
        }
        auto r = test::runPhalanx(args, kSource);
        EXPECT_EQ(r.status, 0) << testing::PrintToString(args) << "\n" << r.output;
    }
    EXPECT_FALSE(test::readFile(scratch + "/out.json").empty());
    EXPECT_FALSE(test::readFile(scratch + "/shot.png").empty());
    EXPECT_FALSE(test::readFile(scratch + "/sounds/Theme.wav").empty());
}

}  // namespace
