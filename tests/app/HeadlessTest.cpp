// The headless runner end to end: it runs a scene, dumps it, repeats itself for a seed, seeds itself
// from the clock without one, and refuses broken input with a clear message.
#include "support/Engine.h"
#include "support/Run.h"
#include "game/level/SaveData.h"
#include "game/level/SaveSystem.h"
#include "platform/content/LoadContext.h"
#include "platform/core/Input.h"
#include "platform/services/Storage.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cctype>

namespace {

TEST(Headless, RunsASceneAndDumpsItsObjects) {
    std::string dir = test::tempDir("headless");
    auto r = test::runPhalanx({"--headless", "--frames", "120", "--scene", test::fixture("scenes/small.json"), "--data-dir",
                               dir, "--dump", dir + "/out.json"});
    ASSERT_EQ(r.status, 0) << r.output;
    auto dump = nlohmann::json::parse(test::readFile(dir + "/out.json"));
    EXPECT_EQ(dump["frame"], 120);
    // At 60 frames a second, 120 frames make 2.0 seconds; the tolerance leaves room for rounding
    // in the time.
    EXPECT_NEAR(dump["time"].get<double>(), 2.0, 1e-4);
    std::vector<std::string> paths;
    for (auto& o : dump["objects"]) paths.push_back(o["path"]);
    EXPECT_EQ(paths, (std::vector<std::string>{"MainCamera", "Sun", "Ground", "Crate", "Crate/Lid"}));
    auto& lid = dump["objects"][4];
    // Compared as exact numbers, so the dump has to print 1.1 and not the widened float
    // 1.10000002.
    EXPECT_EQ(lid["position"], nlohmann::json::parse("[1.0, 1.1, 2.0]"));
    EXPECT_EQ(lid["components"]["MeshRenderer"]["mesh"], "plane");
    EXPECT_EQ(dump["objects"][3]["tag"], "SpearCrate");
}

TEST(Headless, FindsTheGamesAssetsFromItsBuildTreeWithoutASetting) {
    const std::string dir = test::tempDir("assets-found");
    test::ScopedEnvironment assets("PHALANX_ASSETS", std::nullopt);
    // No --scene is given, so the Player object looked for below has to come from the scene the
    // program picks itself.
    auto r = test::runPhalanx({"--headless", "--frames", "2", "--data-dir", dir, "--dump", dir + "/out.json"}, "/");
    ASSERT_EQ(r.status, 0) << r.output;
    auto dump = nlohmann::json::parse(test::readFile(dir + "/out.json"));
    bool hasHero = false;
    for (auto& o : dump["objects"]) hasHero = hasHero || o["path"] == "Player";
    EXPECT_TRUE(hasHero) << "the level scene was loaded";
}

TEST(Headless, TheSameSeedAndInputGiveTheSameDump) {
    std::string dir = test::tempDir("determinism");
    test::writeFile(dir + "/input.jsonl", "{\"frame\": 3, \"type\": \"down\", \"x\": 540, \"y\": 400}\n"
                                          "{\"frame\": 10, \"type\": \"drag\", \"x\": 600, \"y\": 500}\n"
                                          "{\"frame\": 20, \"type\": \"up\", \"x\": 600, \"y\": 500}\n");
    std::string dumps[2];
    for (int i = 0; i < 2; ++i) {
        std::string out = dir + "/dump" + std::to_string(i) + ".json";
        // Each run has a data folder of its own, so the second does not start from anything the
        // first saved. At 60 frames a second the 3 seconds are 180 frames, well past the release
        // at frame 20.
        auto r = test::runPhalanx({"--headless", "--seconds", "3", "--seed", "99", "--data-dir", dir + "/data" + std::to_string(i),
                                   "--input", dir + "/input.jsonl", "--dump", out});
        ASSERT_EQ(r.status, 0) << r.output;
        dumps[i] = test::readFile(out);
    }
    // Two empty dumps would also compare equal.
    EXPECT_FALSE(dumps[0].empty());
    // Comparing hashes makes a failure print two numbers, not two whole dumps.
    EXPECT_EQ(std::hash<std::string>{}(dumps[0]), std::hash<std::string>{}(dumps[1]));
}

// Without --seed every launch draws its own seed from the clock and logs it; passing that seed back
// replays the run. Past level 20 the level start draws its layout at random, so the seed shows there.
TEST(Headless, WithoutASeedEachRunLogsItsOwnAndThatSeedReplaysIt) {
    const std::string dir = test::tempDir("clock-seed");
    px::storage().setDataDir(dir + "/save");
    phalanx::SaveData save;
    save.level = save.appMetricaLevel = 23;
    ASSERT_TRUE(phalanx::SaveSystem::write(save));
    px::storage().setDataDir("");
    // The save is written once and its bytes are copied into the folder of each run, so the three
    // start alike even if a run changes its own copy.
    const std::string saveBytes = test::readFile(dir + "/save/logs.olvro");

    struct Run {
        std::string seed, dump;
    };
    // Runs the program on a fresh copy of the save and returns the seed it logged together with
    // its dump. The checks are EXPECT ones because ASSERT needs a function that returns void.
    auto run = [&](const std::string& name, const std::vector<std::string>& extra) {
        const std::string data = dir + "/" + name;
        test::writeFile(data + "/logs.olvro", saveBytes);
        std::vector<std::string> args = {"--headless", "--frames", "60", "--data-dir", data, "--dump", data + "/dump.json"};
        args.insert(args.end(), extra.begin(), extra.end());
        const auto r = test::runPhalanx(args);
        EXPECT_EQ(r.status, 0) << r.output;
        const std::string line = "Random seed ";
        const auto at = r.output.find(line);
        EXPECT_NE(at, std::string::npos) << r.output;
        std::string seed;
        // Collects the digits after the marker: "Random seed 42" gives "42". When the marker is
        // missing, the loop starts at the end of the output and the seed stays empty.
        for (auto i = at == std::string::npos ? r.output.size() : at + line.size(); i < r.output.size() && std::isdigit(r.output[i]); ++i)
            seed += r.output[i];
        return Run{seed, test::readFile(data + "/dump.json")};
    };
    const Run first = run("first", {});
    const Run second = run("second", {});
    EXPECT_NE(first.seed, second.seed) << "each launch seeds itself";
    const Run replay = run("replay", {"--seed", first.seed});
    EXPECT_EQ(replay.seed, first.seed);
    EXPECT_FALSE(first.dump.empty());
    // The plain comparison keeps both dumps out of a failure message. The runs use different data
    // folders, so a folder name in the dump would break the match.
    EXPECT_TRUE(replay.dump == first.dump) << "the logged seed replays the run";
}

TEST(Headless, BrokenInputIsRefusedWithAClearMessage) {
    std::string dir = test::tempDir("headless-broken");
    // A number stands where a string belongs, and the expected message names the place by its JSON
    // path.
    test::writeFile(dir + "/bad.json", "{\"objects\": [ {\"name\": 3} ]}");
    test::writeFile(dir + "/bad.jsonl", "{\"frame\": 1, \"type\": \"down\", \"x\": 1, \"y\": 2}\n{\"frame\": 2, \"type\": \"tap\"}\n");
    struct Case {
        std::vector<std::string> args;
        std::string expect;
    };
    std::vector<Case> cases = {
        {{"--headless", "--scene", dir + "/bad.json"}, "bad.json at /objects/0/name: expected a string"},
        {{"--headless", "--scene", dir + "/none.json"}, "none.json: file not found"},
        {{"--headless", "--scene", test::fixture("scenes/small.json"), "--input", dir + "/bad.jsonl"}, "bad.jsonl at line 2"},
        {{"--headless", "--frames", "many"}, "--frames"},
        {{"--headless", "--size", "big"}, "WxH"},
    };
    for (auto& c : cases) {
        c.args.insert(c.args.end(), {"--data-dir", dir + "/data"});
        auto r = test::runPhalanx(c.args);
        EXPECT_NE(r.status, 0) << r.output;
        EXPECT_NE(r.output.find(c.expect), std::string::npos) << r.output;
    }
}

TEST(InputScript, EventsArriveAtTheStartOfTheirFrame) {
    std::string dir = test::tempDir("input-script");
    // Frame 2 comes before frame 0 in the file, with a blank line between. Loading skips the blank
    // line and sorts by frame, which is why entries[1] is the "up" event further down.
    test::writeFile(dir + "/in.jsonl", "{\"frame\": 2, \"type\": \"up\", \"x\": 5, \"y\": 6}\n\n"
                                       "{\"frame\": 0, \"type\": \"down\", \"x\": 1.5, \"y\": 2}\n");
    auto script = px::InputScript::load(dir + "/in.jsonl");
    ASSERT_EQ(script.entries.size(), 2u);
    px::Input in;
    script.feed(0, in);
    auto events = in.take();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, px::PointerEvent::Type::Down);
    EXPECT_EQ(events[0].position, (px::Vec2{1.5f, 2}));
    // Frame 1 has no event, and take() has already removed the one from frame 0.
    script.feed(1, in);
    EXPECT_TRUE(in.take().empty());
    // Writing an event back gives one compact JSON line, with whole coordinates printed as 5.0.
    EXPECT_EQ(px::InputScript::line(2, script.entries[1].event), R"({"frame":2,"type":"up","x":5.0,"y":6.0})");
}

TEST(InputScript, ASizeLineSetsTheScreenFromItsFrameAndPushesNoTouch) {
    const std::string dir = test::tempDir("input-size");
    test::writeFile(dir + "/in.jsonl", px::InputScript::sizeLine(1, {540, 960}) + "\n" + R"({"frame": 1, "type": "down", "x": 5, "y": 6})" "\n");
    auto script = px::InputScript::load(dir + "/in.jsonl");
    px::Input in;
    script.feed(0, in);
    // The size line is for frame 1, so after frame 0 the screen still has its starting 1080x1920.
    EXPECT_EQ(in.screenSize, (px::Vec2{1080, 1920}));
    script.feed(1, in);
    EXPECT_EQ(in.screenSize, (px::Vec2{540, 960}));
    const auto events = in.take();
    // Frame 1 carries a size and a touch; the size went into screenSize and left just the touch
    // among the events.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, px::PointerEvent::Type::Down);

    // One zero side is enough to be refused, and that happens on loading, before a frame is fed.
    test::writeFile(dir + "/zero.jsonl", R"({"frame": 0, "type": "size", "x": 0, "y": 960})" "\n");
    EXPECT_THROW(px::InputScript::load(dir + "/zero.jsonl"), px::ContentError);
}

}  // namespace
