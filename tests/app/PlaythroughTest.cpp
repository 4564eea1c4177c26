// The autoplay player plays the real game from a fresh save: it wins levels 1 to 3 one after the
// other, each in one to four minutes of game time, with each level's start and finish reported and
// the save written at each next level; and the same seed plays the same levels the same way.
#include "support/Engine.h"
#include "support/Run.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

struct Played {
    test::RunResult run;
    std::vector<nlohmann::json> levels;
    std::string dir;
};

Played play(const std::string& tag, int untilLevel) {
    Played p;
    p.dir = test::tempDir(tag);
    p.run = test::runPhalanx({"--headless", "--autoplay", "--seed", "2", "--until-level", std::to_string(untilLevel), "--seconds", "900",
                              "--data-dir", p.dir});
    std::istringstream lines(p.run.output);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("{\"level\"", 0) == 0) p.levels.push_back(nlohmann::json::parse(line));
    return p;
}

nlohmann::json saved(const std::string& dir) {
    auto r = test::runPhalanx({"save", "show", "--data-dir", dir});
    EXPECT_EQ(r.status, 0) << r.output;
    return nlohmann::json::parse(r.output.substr(r.output.find('{')));
}

TEST(Playthrough, TheAutoplayPlayerWinsTheFirstThreeLevelsAndTheSameSeedPlaysThemAlike) {
    // The same seed from a fresh save, stopped after one, two and three wins: each run's lines are the
    // longest run's first lines, and its save holds the level it was stopped at.
    std::vector<Played> runs;
    for (int untilLevel = 2; untilLevel <= 4; ++untilLevel) {
        SCOPED_TRACE("until level " + std::to_string(untilLevel));
        runs.push_back(play("playthrough-" + std::to_string(untilLevel), untilLevel));
        const Played& run = runs.back();
        ASSERT_EQ(run.run.status, 0) << run.run.output;
        ASSERT_EQ(run.levels.size(), static_cast<size_t>(untilLevel - 1)) << run.run.output;
        const auto save = saved(run.dir);
        EXPECT_EQ(save["level"], untilLevel);
        EXPECT_EQ(save["appMetricaLevel"], untilLevel);
    }
    const Played& three = runs.back();
    for (const Played& shorter : runs)
        for (size_t i = 0; i < shorter.levels.size(); ++i) EXPECT_EQ(shorter.levels[i], three.levels[i]) << "level " << i + 1;

    for (int level = 1; level <= 3; ++level) {
        const auto& line = three.levels[level - 1];
        EXPECT_EQ(line["level"], level);
        EXPECT_GT(line["seconds"].get<double>(), 60) << line;
        EXPECT_LT(line["seconds"].get<double>(), 240) << line;
        EXPECT_GT(line["units_produced"].get<int>(), 0) << line;
        EXPECT_GT(line["enemy_kills"].get<int>(), 0) << line;
    }

    // Every level's start and its win were reported, in the order they were played.
    const auto events = test::runPhalanx({"events", "--data-dir", three.dir});
    std::vector<std::string> reported;
    std::istringstream lines(events.output);
    for (std::string line; std::getline(lines, line);) {
        const auto e = nlohmann::json::parse(line);
        std::string said = e["name"].get<std::string>();
        for (const char* key : {"level_number", "result"})
            if (e["params"].contains(key)) said.append(" ").append(e["params"][key].get<std::string>());
        reported.push_back(said);
    }
    EXPECT_EQ(reported, (std::vector<std::string>{"level_start 1", "level_finish 1 Win", "level_start 2", "level_finish 2 Win",
                                                  "level_start 3", "level_finish 3 Win", "level_start 4"}));
}

}  // namespace
