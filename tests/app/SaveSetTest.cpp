// `phalanx save set NAME=VALUE ...`: the named members change, the others are kept (or take their
// fresh-start values without a file); an unknown name, a value of the wrong type or a damaged file is
// refused with a message, and nothing is written then.
#include "support/Engine.h"
#include "support/Run.h"
#include "game/level/SaveData.h"
#include "game/level/SaveSystem.h"
#include "platform/services/Storage.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <gtest/gtest.h>

namespace {

// Runs the program's own "save show" and parses what it prints from the first brace on, since log
// lines may come before the JSON. A failed status doesn't stop the helper, and output without a
// brace makes substr throw, which fails the calling test. The ordered type keeps members in
// printed order, and comparing two such objects compares that order too.
nlohmann::ordered_json shown(const std::string& dir) {
    auto r = test::runPhalanx({"save", "show", "--data-dir", dir});
    EXPECT_EQ(r.status, 0) << r.output;
    return nlohmann::ordered_json::parse(r.output.substr(r.output.find('{')));
}

TEST(SaveSet, WithoutAFileTheOthersTakeTheirFreshStartValues) {
    const std::string dir = test::tempDir("save-set-fresh");
    // One command sets whole numbers, a decimal and a flag together. 12.5 has an exact binary
    // form, so the later comparison with it needs no tolerance.
    auto r = test::runPhalanx({"save", "set", "level=17", "appMetricaLevel=17", "rankIndex=5", "rankCost=12.5", "hasSpearBarracks1=true",
                               "--data-dir", dir});
    ASSERT_EQ(r.status, 0) << r.output;
    auto record = shown(dir);
    EXPECT_EQ(record["level"], 17);
    EXPECT_EQ(record["appMetricaLevel"], 17);
    EXPECT_EQ(record["rankIndex"], 5);
    EXPECT_EQ(record["rankCost"], 12.5);
    EXPECT_EQ(record["hasSpearBarracks1"], true);
    // The rest is the fresh-start record's.
    ASSERT_EQ(test::runPhalanx({"save", "reset", "--data-dir", dir + "/fresh"}).status, 0);
    auto fresh = shown(dir + "/fresh");
    // The reset went to a subfolder, so the record under test stayed untouched. With the five
    // assigned members erased from both sides, whatever remains must match in name, value and
    // order.
    for (const char* changed : {"level", "appMetricaLevel", "rankIndex", "rankCost", "hasSpearBarracks1"}) {
        record.erase(changed);
        fresh.erase(changed);
    }
    EXPECT_EQ(record, fresh);
}

TEST(SaveSet, AnExistingFileKeepsEveryMemberNotNamed) {
    const std::string dir = test::tempDir("save-set-keep");
    // This process and the program it starts must share one folder: the save is written here,
    // changed by the program through --data-dir, then loaded here again.
    px::storage().setDataDir(dir);
    phalanx::SaveData before;
    before.level = 9;
    // Neither 0.1 nor one third is exact in binary, so saving them with too few digits would
    // change their bits and fail the final comparison.
    before.currentRankCost = 0.1f;
    before.rankFillProgress = 1.0f / 3.0f;
    before.swordBarracks2Rank = 6;
    before.hasChariotBarracks2 = true;
    before.Chariot2rankTargetCost = 77;
    ASSERT_TRUE(phalanx::SaveSystem::write(before));

    // The assignments cover a negative number and 0 as a spelling of false. rankTargetCost also
    // ends the name of Chariot2rankTargetCost, whose 77 must survive.
    auto r = test::runPhalanx({"save", "set", "level=12", "rankTargetCost=-3", "hasChariotBarracks2=0", "--data-dir", dir});
    ASSERT_EQ(r.status, 0) << r.output;
    auto after = phalanx::SaveSystem::Load();
    // Done before the next ASSERT, because a failed one leaves the test at once and would skip it.
    px::storage().setDataDir("");
    ASSERT_TRUE(after);
    phalanx::SaveData expected = before;
    expected.level = 12;
    expected.rankTargetCost = -3;
    expected.hasChariotBarracks2 = false;
    EXPECT_TRUE(phalanx::progress::identical(*after, expected)) << "the other members are kept bit for bit";
}

TEST(SaveSet, RefusesWhatItCannotWriteAndLeavesTheFileAsItWas) {
    const std::string dir = test::tempDir("save-set-refused");
    ASSERT_EQ(test::runPhalanx({"save", "set", "level=3", "--data-dir", dir}).status, 0);
    const std::string before = test::readFile(dir + "/logs.olvro");
    struct Case {
        std::vector<std::string> assignments;
        std::string message;
    };
    // Names are matched by case, so Level is unknown although level exists. 2147483648 is one more
    // than a 32-bit int holds, and 1e99 fits a double but not a float, whose limit is about
    // 3.4e38.
    const Case cases[] = {
        {{"levle=4"}, "no member 'levle'"},
        {{"level=4", "Level=5"}, "no member 'Level'"},
        {{"level"}, "'level' is not NAME=VALUE"},
        {{"=4"}, "'=4' is not NAME=VALUE"},
        {{"level=four"}, "level takes a whole number"},
        {{"level=4.5"}, "level takes a whole number"},
        {{"level=2147483648"}, "level takes a whole number"},
        {{"level="}, "level takes a whole number"},
        {{"rankCost=ten"}, "rankCost takes a finite decimal number"},
        {{"rankCost=nan"}, "rankCost takes a finite decimal number"},
        {{"rankCost=1e99"}, "rankCost takes a finite decimal number"},
        {{"hasSpearBarracks1=yes"}, "hasSpearBarracks1 takes true or false"},
        // A refused assignment stops the others too: the file keeps level 3.
        {{"level=8", "rankIndex=x"}, "rankIndex takes a whole number"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"save", "set"};
        args.insert(args.end(), c.assignments.begin(), c.assignments.end());
        args.insert(args.end(), {"--data-dir", dir});
        auto r = test::runPhalanx(args);
        EXPECT_EQ(r.status, 2) << c.assignments.front() << ": " << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("nothing is written"), std::string::npos) << r.output;
        // The whole file is compared after each case, so even a rewrite that kept level 3 but
        // changed other bytes would show.
        EXPECT_EQ(test::readFile(dir + "/logs.olvro"), before);
    }

    // Without a file a refused assignment writes none.
    const std::string empty = test::tempDir("save-set-refused-none");
    EXPECT_EQ(test::runPhalanx({"save", "set", "level=x", "--data-dir", empty}).status, 2);
    EXPECT_FALSE(std::filesystem::exists(empty + "/logs.olvro"));
}

TEST(SaveSet, ADamagedFileIsNotReplaced) {
    const std::string dir = test::tempDir("save-set-damaged");
    std::filesystem::copy_file(test::fixture("saves/truncated_values.olvro"), dir + "/logs.olvro");
    const std::string before = test::readFile(dir + "/logs.olvro");
    // The assignment itself is valid, so the refusal comes from the file alone. It ends with
    // status 1, where a bad assignment gives 2.
    auto r = test::runPhalanx({"save", "set", "level=4", "--data-dir", dir});
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("cannot be read, so nothing is written"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("save reset"), std::string::npos) << r.output;
    EXPECT_EQ(test::readFile(dir + "/logs.olvro"), before);
}

}  // namespace
