// The command-line tools: the save file as JSON, its reset, and the queued analytics events.
#include "support/Engine.h"
#include "support/Run.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <gtest/gtest.h>

namespace {

TEST(Tools, SaveShowPrintsTheRecordAndRefusesADamagedFile) {
    std::string dir = test::tempDir("tools-save");
    auto none = test::runPhalanx({"save", "show", "--data-dir", dir});
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.output.find("no save file"), std::string::npos) << none.output;

    ASSERT_EQ(test::runPhalanx({"save", "reset", "--data-dir", dir}).status, 0);
    auto shown = test::runPhalanx({"save", "show", "--data-dir", dir});
    ASSERT_EQ(shown.status, 0) << shown.output;
    auto record = nlohmann::ordered_json::parse(shown.output.substr(shown.output.find('{')));
    EXPECT_EQ(record.size(), 32u);
    EXPECT_EQ(record["level"], 1);
    EXPECT_EQ(record["ChariotPosSLot"], 1);
    EXPECT_EQ(record.begin().key(), "level");

    std::filesystem::copy_file(test::fixture("saves/truncated_values.olvro"), dir + "/logs.olvro",
                               std::filesystem::copy_options::overwrite_existing);
    std::string before = test::readFile(dir + "/logs.olvro");
    auto damaged = test::runPhalanx({"save", "show", "--data-dir", dir});
    EXPECT_EQ(damaged.status, 1);
    EXPECT_NE(damaged.output.find("logs.olvro"), std::string::npos) << damaged.output;
    EXPECT_EQ(test::readFile(dir + "/logs.olvro"), before) << "showing never writes";
}

TEST(Tools, EventsListsNothingForAFreshFolder) {
    std::string dir = test::tempDir("tools-events");
    auto r = test::runPhalanx({"events", "--data-dir", dir});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.output, "");
}

}  // namespace
