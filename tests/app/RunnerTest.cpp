// What the headless runner reports: a JSON line for each level won, a summary at the end, and an exit
// status that says whether the run got what --levels and --until-level asked for. The plays are the
// short field without walls walked by an input file (the win screen after some 130 frames, the next-level
// button at frame 420), and the autoplay player on the real level and on that field.
#include "support/Engine.h"
#include "support/Run.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

struct Report {
    test::RunResult run;
    std::vector<nlohmann::json> levels;  // the per-level lines, in order
    nlohmann::json summary;
};

// The JSON lines of standard output; the log goes to standard error, but both arrive here together.
Report parse(test::RunResult run) {
    Report r{std::move(run), {}, {}};
    std::istringstream lines(r.run.output);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line.front() != '{') continue;
        auto j = nlohmann::json::parse(line);
        if (j.contains("summary")) r.summary = j["summary"];
        else r.levels.push_back(j);
    }
    return r;
}

Report walkToCapture(const std::string& tag, std::vector<std::string> extra) {
    std::vector<std::string> args = {"--headless", "--scene", test::fixture("scenes/levelend.json"), "--input",
                                     test::fixture("input/walk_to_capture.jsonl"), "--data-dir", test::tempDir(tag)};
    args.insert(args.end(), extra.begin(), extra.end());
    return parse(test::runPhalanx(args));
}

TEST(Runner, ReportsEachWinAndStopsWhenTheGoalIsMet) {
    struct Case {
        std::vector<std::string> args;
        int status;
        int wins;
        int levelReached;
        std::string message;  // on a missed goal
    };
    const Case cases[] = {
        // No goal: the run goes its length, reports the win and ends well.
        {{"--frames", "300"}, 0, 1, 1, ""},
        // One win asked for: the run stops at it, long before its 600 frames.
        {{"--frames", "600", "--levels", "1"}, 0, 1, 1, ""},
        // Level 2 starts once the overlay's button is pressed.
        {{"--frames", "600", "--until-level", "2"}, 0, 1, 2, ""},
        {{"--seconds", "10", "--until-level", "3"}, 4, 1, 2, "level 3 was not reached within 10 game seconds; the run got to level 2"},
        {{"--seconds", "10", "--levels", "2"}, 4, 1, 2, "2 levels were to be won within 10 game seconds; the run won 1"},
        {{"--frames", "100", "--levels", "1"}, 4, 0, 1, "1 levels were to be won"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const Report r = walkToCapture("runner-" + std::to_string(n++), c.args);
        EXPECT_EQ(r.run.status, c.status) << r.run.output;
        ASSERT_EQ(r.levels.size(), std::size_t(c.wins)) << r.run.output;
        ASSERT_TRUE(r.summary.is_object()) << r.run.output;
        EXPECT_EQ(r.summary["levels_won"], c.wins);
        EXPECT_EQ(r.summary["level_reached"], c.levelReached);
        if (c.message.empty()) EXPECT_EQ(r.run.output.find("was not reached"), std::string::npos);
        else EXPECT_NE(r.run.output.find(c.message), std::string::npos) << r.run.output;
    }

    const Report once = walkToCapture("runner-line", {"--frames", "600", "--levels", "1"});
    ASSERT_EQ(once.levels.size(), 1u);
    const auto& won = once.levels.front();
    std::vector<std::string> keys;
    for (auto it = won.begin(); it != won.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(won["level"], 1);
    // The walk takes about a second and a half, the cage and the camera about as long.
    EXPECT_GT(won["frames"].get<int>(), 90);
    EXPECT_LT(won["frames"].get<int>(), 400);
    EXPECT_NEAR(won["seconds"].get<double>(), won["frames"].get<int>() / 60.0, 0.02);
    EXPECT_EQ(once.summary["frames"], won["frames"]) << "the run stopped at the win";
    for (const char* key : {"shields_collected", "shields_paid", "units_produced", "units_lost", "hero_deaths", "enemy_kills",
                            "shields_exchanged", "shields_forged"})
        EXPECT_EQ(won[key], 0) << key;
}

TEST(Runner, TheAutoplayPlayerCountsTheShieldsItCollectsAndPaysAndTheEnemiesItsCatapultKills) {
    const std::string dir = test::tempDir("runner-autoplay");
    ASSERT_EQ(test::runPhalanx({"save", "set", "level=4", "appMetricaLevel=4", "--data-dir", dir}).status, 0);
    const Report r = parse(test::runPhalanx({"--headless", "--autoplay", "--seed", "3", "--seconds", "60", "--data-dir", dir}));
    ASSERT_EQ(r.run.status, 0) << r.run.output;
    EXPECT_EQ(r.summary["level_reached"], 4);
    // The pile's fifteen, and the shields of the soldiers the catapult and the first attack killed
    // (left lying while an enemy stands near them), and of any ally who fell.
    const int kills = r.summary["enemy_kills"];
    EXPECT_GT(kills, 0);
    EXPECT_GT(r.summary["shields_collected"].get<int>(), 15);
    EXPECT_LE(r.summary["shields_collected"].get<int>(), 15 + kills + r.summary["units_lost"].get<int>());
    EXPECT_GT(r.summary["shields_paid"].get<int>(), 0) << "a barracks bought";
    EXPECT_EQ(r.summary["hero_deaths"], 0);
}

TEST(Runner, TheAutoplayPlayerPlaysLevelAfterLevelAndTheSameSeedPlaysTheSame) {
    std::vector<nlohmann::json> lines[2];
    for (int i = 0; i < 2; ++i) {
        const Report r = parse(test::runPhalanx({"--headless", "--autoplay", "--scene", test::fixture("scenes/levelend.json"), "--seed", "11",
                                                 "--until-level", "4", "--seconds", "60", "--data-dir",
                                                 test::tempDir("runner-again-" + std::to_string(i))}));
        ASSERT_EQ(r.run.status, 0) << r.run.output;
        EXPECT_EQ(r.summary["level_reached"], 4);
        lines[i] = r.levels;
    }
    ASSERT_EQ(lines[0].size(), 3u);
    for (int level = 1; level <= 3; ++level) EXPECT_EQ(lines[0][level - 1]["level"], level);
    EXPECT_EQ(lines[0], lines[1]);
}

}  // namespace
