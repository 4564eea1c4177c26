// The log file: a line repeated in a row is written once with a count, and the file rotates at a
// fixed size keeping a few older files.
#include "platform/services/Log.h"
#include "support/Engine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The file's lines without their time stamps: "[error] text".
std::vector<std::string> linesOf(const std::string& file) {
    std::vector<std::string> lines;
    std::istringstream in(test::readFile(file));
    for (std::string line; std::getline(in, line);) lines.push_back(line.substr(line.find('[')));
    return lines;
}

TEST(LogFile, ALineRepeatedInARowIsWrittenOnceWithItsCount) {
    std::string dir = test::tempDir("log-repeats");
    {
        px::Logger log;
        log.setConsole(false);
        log.openFile(dir);
        for (int i = 0; i < 5; ++i) log.error("GameManager (GameManager) update: missing reference");
        log.info("Level 1 started");
        log.error("GameManager (GameManager) update: missing reference");
        log.info("Level 1 started");
        // A line logged every frame for a long time gets a count now and then, not only at the end.
        for (int i = 0; i < 2 * int(px::Logger::kRepeatsPerSummary) + 500; ++i) log.error("Boss (BossHandler) update: index out of range");
    }
    EXPECT_EQ(linesOf(dir + "/phalanx.log"), (std::vector<std::string>{
                                                 "[error] GameManager (GameManager) update: missing reference",
                                                 "[error] ... repeated 4 times",
                                                 "[info] Level 1 started",
                                                 "[error] GameManager (GameManager) update: missing reference",
                                                 "[info] Level 1 started",
                                                 "[error] Boss (BossHandler) update: index out of range",
                                                 "[error] ... repeated 1000 times",
                                                 "[error] ... repeated 1000 times",
                                                 "[error] ... repeated 499 times",
                                             }));
}

TEST(LogFile, RotatesAtItsSizeKeepingAFewOlderFiles) {
    std::string dir = test::tempDir("log-rotation");
    const int runs = int(px::Logger::kRotatedFiles) + 2;
    for (int run = 0; run < runs; ++run) {
        // What earlier runs wrote: a full file.
        test::writeFile(dir + "/phalanx.log", std::string(px::Logger::kFileBytes, char('a' + run)));
        px::Logger log;
        log.setConsole(false);
        log.openFile(dir);
        log.info("run " + std::to_string(run));
    }
    EXPECT_EQ(linesOf(dir + "/phalanx.log"), (std::vector<std::string>{"[info] run " + std::to_string(runs - 1)}));
    for (int kept = 1; kept <= int(px::Logger::kRotatedFiles); ++kept) {
        std::string older = dir + "/phalanx." + std::to_string(kept) + ".log";
        ASSERT_TRUE(fs::exists(older)) << older;
        EXPECT_EQ(test::readFile(older), std::string(px::Logger::kFileBytes, char('a' + runs - kept))) << older;
    }
    int files = 0;
    for (const auto& entry : fs::directory_iterator(dir)) files += entry.path().filename().string().rfind("phalanx", 0) == 0;
    EXPECT_EQ(files, int(px::Logger::kRotatedFiles) + 1);
}

}  // namespace
