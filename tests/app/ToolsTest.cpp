// The command-line tools: the save file as JSON, its reset, and the queued analytics events.
#include "support/Engine.h"
#include "support/Run.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <gtest/gtest.h>

namespace {

// The steps share one folder and build on each other: first it is empty, then it holds the save
// that the reset writes, then the damaged copy takes that save's place.
TEST(Tools, SaveShowPrintsTheRecordAndRefusesADamagedFile) {
    std::string dir = test::tempDir("tools-save");
    auto none = test::runPhalanx({"save", "show", "--data-dir", dir});
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.output.find("no save file"), std::string::npos) << none.output;

    ASSERT_EQ(test::runPhalanx({"save", "reset", "--data-dir", dir}).status, 0);
    auto shown = test::runPhalanx({"save", "show", "--data-dir", dir});
    ASSERT_EQ(shown.status, 0) << shown.output;
    // Parsing starts at the first brace, so text printed before the record does no harm. The
    // ordered JSON type keeps the keys as printed; the plain one would sort them and make the
    // check on the first key meaningless.
    auto record = nlohmann::ordered_json::parse(shown.output.substr(shown.output.find('{')));
    EXPECT_EQ(record.size(), 32u);
    EXPECT_EQ(record["level"], 1);
    EXPECT_EQ(record["ChariotPosSLot"], 1);
    EXPECT_EQ(record.begin().key(), "level");

    // The reset has already left a logs.olvro here, and without the overwrite option copy_file
    // would fail on it.
    std::filesystem::copy_file(test::fixture("saves/truncated_values.olvro"), dir + "/logs.olvro",
                               std::filesystem::copy_options::overwrite_existing);
    std::string before = test::readFile(dir + "/logs.olvro");
    auto damaged = test::runPhalanx({"save", "show", "--data-dir", dir});
    EXPECT_EQ(damaged.status, 1);
    EXPECT_NE(damaged.output.find("logs.olvro"), std::string::npos) << damaged.output;
    EXPECT_EQ(test::readFile(dir + "/logs.olvro"), before) << "showing never writes";
}

// A tool that cannot do its work says why, naming the file, and exits non-zero; it speaks of a
// previous file only where there was one.
TEST(Tools, AFailingToolExitsNonZeroWithItsReason) {
    std::string dir = test::tempDir("tools-failing");
    std::string notAFolder = dir + "/not-a-folder";
    test::writeFile(notAFolder, "a file where the data folder should be");
    std::string kept = dir + "/kept";
    // This reset has to succeed before the blocker goes in, because it creates the file that
    // counts as the previous one below.
    ASSERT_EQ(test::runPhalanx({"save", "reset", "--data-dir", kept}).status, 0);
    // A folder in the way of the temporary file blocks the write; the save file stays.
    std::filesystem::create_directories(kept + "/logs.olvro.tmp/blocker");

    struct Case {
        std::vector<std::string> args;
        std::string expect;
        // Compared for equality, so a message that mentions a previous file where there was none
        // fails just as a missing mention does.
        bool previousFile;
    };
    const std::vector<Case> cases = {
        {{"save", "reset", "--data-dir", notAFolder}, "Cannot write the save file " + notAFolder + "/logs.olvro", false},
        {{"save", "reset", "--data-dir", kept}, "Cannot write the save file " + kept + "/logs.olvro", true},
        {{"save", "show", "--data-dir", notAFolder}, "no save file at " + notAFolder + "/logs.olvro", false},
        {{"events", "--data-dir", notAFolder}, "Cannot open the analytics queue " + notAFolder + "/analytics.db", false},
    };
    for (const auto& c : cases) {
        auto r = test::runPhalanx(c.args);
        // Each case has at least two arguments, so args[1] exists; for the events case it is
        // "--data-dir".
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        EXPECT_NE(r.status, 0) << r.output;
        EXPECT_NE(r.output.find(c.expect), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("previous file") != std::string::npos, c.previousFile) << r.output;
    }
}

TEST(Tools, EventsListsNothingForAFreshFolder) {
    std::string dir = test::tempDir("tools-events");
    auto r = test::runPhalanx({"events", "--data-dir", dir});
    EXPECT_EQ(r.status, 0);
    // The whole output is compared, so even a heading or a notice would fail here.
    EXPECT_EQ(r.output, "");
}

}  // namespace
