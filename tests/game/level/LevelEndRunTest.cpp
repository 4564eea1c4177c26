// The end of a level as a player plays it, in headless runs of a short field without walls: a finger
// walks the hero into the capture area, the cage sequence ends with the win overlay and the
// level-finish event, and the overlay's next-level button saves level 2.
#include "support/Engine.h"
#include "support/Run.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace {

struct Played {
    std::string dir;
    test::RunResult result;
};

// The fixture field with the walk of the input file (the next-level button is pressed at frame 420).
Played play(const std::string& tag, int frames) {
    Played run{test::tempDir(tag), {}};
    run.result = test::runPhalanx({"--headless", "--scene", test::fixture("scenes/levelend.json"), "--input",
                                   test::fixture("input/walk_to_capture.jsonl"), "--frames", std::to_string(frames), "--data-dir",
                                   run.dir + "/data", "--dump", run.dir + "/dump.json"});
    return run;
}

const nlohmann::json& objectAt(const nlohmann::json& dump, const std::string& path) {
    for (const auto& o : dump["objects"])
        if (o["path"] == path) return o;
    throw std::runtime_error("no " + path + " in the dump");
}

TEST(LevelEndRun, WalkingIntoTheCaptureAreaEndsWithTheWinOverlayAndTheFinishEvent) {
    Played run = play("level-end-win", 400);
    ASSERT_EQ(run.result.status, 0) << run.result.output;
    EXPECT_EQ(run.result.output.find("[error]"), std::string::npos) << run.result.output;

    const auto dump = nlohmann::json::parse(test::readFile(run.dir + "/dump.json"));
    const auto& gm = objectAt(dump, "GameManager")["components"]["GameManager"];
    EXPECT_EQ(gm["isGameOver"], true);
    EXPECT_EQ(gm["toPrincesCam"], true);
    // The hero stopped at the edge of the area.
    const double heroZ = objectAt(dump, "Player")["position"][2];
    EXPECT_GT(heroZ, 38);
    EXPECT_LT(heroZ, 41);
    EXPECT_EQ(objectAt(dump, "CaptureArea/Beacon")["active"], false);
    EXPECT_EQ(objectAt(dump, "MainCamera")["position"], nlohmann::json::parse("[-1.13, 8.21, 40.76]"));
    EXPECT_EQ(objectAt(dump, "HelpText/Text")["components"]["Text"]["text"], "THANK YOU!");
    EXPECT_EQ(objectAt(dump, "HeartFx")["active"], true);
    EXPECT_EQ(objectAt(dump, "Canvas/GameUI")["active"], false);
    EXPECT_EQ(objectAt(dump, "Canvas/WinOverlay")["components"]["RectTransform"]["anchoredPosition"][1], -181);

    auto events = test::runPhalanx({"events", "--data-dir", run.dir + "/data"});
    EXPECT_NE(events.output.find(R"({"name":"level_finish","params":{"level_number":"1","result":"Win"}})"), std::string::npos)
        << events.output;
    auto save = test::runPhalanx({"save", "show", "--data-dir", run.dir + "/data"});
    EXPECT_NE(save.status, 0) << "nothing is saved before the button: " << save.output;
}

TEST(LevelEndRun, TheNextLevelButtonSavesLevelTwoAndStartsIt) {
    Played run = play("level-end-next", 440);
    ASSERT_EQ(run.result.status, 0) << run.result.output;

    auto save = test::runPhalanx({"save", "show", "--data-dir", run.dir + "/data"});
    ASSERT_EQ(save.status, 0) << save.output;
    const auto shown = nlohmann::json::parse(save.output.substr(save.output.find('{')));
    EXPECT_EQ(shown["level"], 2);
    EXPECT_EQ(shown["appMetricaLevel"], 2);

    // The field was loaded again and started level 2.
    const auto dump = nlohmann::json::parse(test::readFile(run.dir + "/dump.json"));
    EXPECT_EQ(objectAt(dump, "Canvas/GameUI/LevelText")["components"]["Text"]["text"], "Level 2");
    EXPECT_EQ(objectAt(dump, "GameManager")["components"]["GameManager"]["isGameOver"], false);
    auto events = test::runPhalanx({"events", "--data-dir", run.dir + "/data"});
    EXPECT_NE(events.output.find(R"({"name":"level_start","params":{"level_number":"2"}})"), std::string::npos) << events.output;
}

}  // namespace
