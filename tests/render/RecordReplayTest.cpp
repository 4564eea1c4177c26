// A play recorded in the window replays in the headless runner: the autoplay player plays level 4 in
// the window (walking over the pile, firing the catapult, whose debris flies at random) with --record;
// the recording, fed to --headless with the same seed, gives the same end of the run, object for
// object. The recording carries the window's screen size, so the replay needs no --size.
#include "support/Engine.h"
#include "support/Run.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(RecordReplay, AWindowedPlayRecordedReplaysHeadlessToTheSameEnd) {
    const std::string dir = test::tempDir("record-replay");
    for (const char* run : {"window", "replay"})
        ASSERT_EQ(test::runPhalanx({"save", "set", "level=4", "appMetricaLevel=4", "--data-dir", dir + "/" + run}).status, 0);
    // Long enough for the boulder to land and its debris to fly.
    const std::string frames = "540";
    const auto played = test::runPhalanx({"--autoplay", "--record", dir + "/play.jsonl", "--frames", frames, "--seed", "5", "--data-dir",
                                          dir + "/window", "--dump", dir + "/window.json"});
    if (played.status == 3) GTEST_SKIP() << "no display to open a window on (run under xvfb-run): " << played.output;
    ASSERT_EQ(played.status, 0) << played.output;
    const std::string recording = test::readFile(dir + "/play.jsonl");
    EXPECT_EQ(recording.rfind("{\"frame\":0,\"type\":\"size\"", 0), 0u) << recording;
    EXPECT_NE(recording.find("\"type\":\"drag\""), std::string::npos) << recording;

    const auto replayed = test::runPhalanx({"--headless", "--input", dir + "/play.jsonl", "--frames", frames, "--seed", "5", "--data-dir",
                                            dir + "/replay", "--dump", dir + "/replay.json"});
    ASSERT_EQ(replayed.status, 0) << replayed.output;
    const std::string window = test::readFile(dir + "/window.json"), replay = test::readFile(dir + "/replay.json");
    ASSERT_FALSE(window.empty());
    EXPECT_TRUE(window == replay) << "the replay ends elsewhere than the play";
    // The play was worth replaying: the catapult fired.
    EXPECT_EQ(played.output.find("\"enemy_kills\":0"), std::string::npos) << played.output;
}

}  // namespace
