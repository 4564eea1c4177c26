// The game's events reach the sound room, in scripted plays driven by pointer events: the hero walking
// into the level's shield pile hears each landing shield one step higher, and a short field played to
// its end hears the cage open and the win. Sounds are counted by name as the room receives them.
#include "platform/audio/Audio.h"
#include "platform/content/Resources.h"
#include "platform/core/Input.h"
#include "platform/services/Log.h"
#include "platform/services/Storage.h"
#include "support/Engine.h"
#include "support/Run.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class GameSounds : public ::testing::Test {
protected:
    void SetUp() override {
        test::resetEngine();
        px::storage().setDataDir(test::tempDir("game-sounds"));
    }
    void TearDown() override { px::storage().setDataDir(""); }

    static void load(const std::string& file) {
        std::string error;
        ASSERT_TRUE(px::scene().load(file, &error)) << error;
    }

    px::AudioCapture captured_;
    px::LogCapture logged_;
};

TEST_F(GameSounds, ShieldsLandingFromThePileClimbAScale) {
    load(px::resources().file("scenes/level"));
    test::step();
    // A finger held up the screen walks the hero straight ahead into the pile five tiles away.
    px::input().push({px::PointerEvent::Type::Down, {540, 400}, 0});
    px::input().push({px::PointerEvent::Type::Drag, {540, 560}, 0});
    test::step(150);

    ASSERT_GE(captured_.asked("ShieldPickup"), 5) << "the pile's shields landed on his back";
    std::vector<float> pitches;
    for (const px::Voice& v : captured_.started())
        if (v.name == "ShieldPickup") pitches.push_back(v.pitch);
    ASSERT_GE(pitches.size(), 3u);
    // Up the scale landing by landing (each voice within its 2 % of wander), and the run reaches high.
    for (size_t i = 1; i < pitches.size(); ++i) EXPECT_GE(pitches[i], pitches[i - 1] * 0.96f) << "landing " << i;
    EXPECT_GT(pitches.back(), 1.4f * pitches.front());
    EXPECT_EQ(logged_.count(px::LogLevel::Error, "No sound named"), 0);
}

TEST_F(GameSounds, ThePlayedOutFieldHearsTheCageOpenAndTheWinOnce) {
    load(test::fixture("scenes/levelend.json"));
    const px::InputScript walk = px::InputScript::load(test::fixture("input/walk_to_capture.jsonl"));
    for (long long frame = 0; frame < 400; ++frame) {
        walk.feed(frame, px::input());
        test::step();
    }
    EXPECT_EQ(captured_.asked("CageOpen"), 1);
    EXPECT_EQ(captured_.voices("CageOpen"), 1);
    EXPECT_EQ(captured_.asked("Win"), 1);
    EXPECT_EQ(captured_.voices("Win"), 1);
    EXPECT_EQ(logged_.count(px::LogLevel::Error, "No sound named"), 0);
}

}  // namespace
