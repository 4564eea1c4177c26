/*
 * Checks the audio service by asking it for sounds, running frames and reading what came of it.
 * Asks go to the one shared px::audio() and turn into voices when test::step() ends the frame, so
 * a check on voices has to follow a step. What started is read from an AudioCapture and what was
 * reported from a LogCapture, neither of which needs a sound device. The tests that do open one
 * also read the level mixed on the driver's own thread, which moves on in real time and not by
 * frames.
 */
#include "platform/audio/Audio.h"
#include "platform/audio/AudioDevice.h"
#include "platform/services/Log.h"
#include "support/Engine.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

using px::LogLevel;

// gtest builds the captures before SetUp and destroys them after TearDown, so they are in place
// across the engine reset and the closing of the device.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::resetEngine();
        px::log().setConsole(false);
    }
    void TearDown() override {
        px::audio().closeDevice();
        ::unsetenv("SDL_AUDIODRIVER");
        px::log().setConsole(true);
    }

    px::AudioCapture captured_;
    px::LogCapture logged_;
};

TEST_F(AudioTest, ManyAsksForOneSoundInAFrameAreOneVoice) {
    // The volumes run from 0.2 to 0.2 + 0.01 * 49 = 0.69, and the last one is the volume expected
    // of the merged voice below.
    for (int i = 0; i < 50; ++i) px::audio().play("SwordHit", 0.2f + 0.01f * static_cast<float>(i));
    px::audio().play("Death");
    px::audio().play("Death");
    EXPECT_EQ(captured_.voices(), 0) << "voices start at the end of the frame";
    test::step();

    EXPECT_EQ(captured_.asked("SwordHit"), 50);
    EXPECT_EQ(captured_.voices("SwordHit"), 1);
    EXPECT_EQ(captured_.voices("Death"), 1);
    EXPECT_EQ(captured_.voices(), 2);
    // The loudest ask sets the voice's volume.
    EXPECT_FLOAT_EQ(captured_.started()[0].volume, 0.69f);

    px::audio().play("SwordHit");
    // Two frames pass but the ask was made once, so the count goes from 1 to 2 and not to 3.
    test::step(2);
    EXPECT_EQ(captured_.voices("SwordHit"), 2) << "each frame has its own voice";
}

TEST_F(AudioTest, PitchVariesSlightlyAroundTheAskedPitchAndTheLatestAskWins) {
    // A pile's shields landing in one frame sound as the highest of them.
    for (int step = 0; step < 4; ++step) px::audio().play("ShieldPickup", 1, px::Audio::risingPitch(step));
    test::step();
    ASSERT_EQ(captured_.voices("ShieldPickup"), 1);
    // The tolerance is a share of the expected pitch, 3 percent, because the variation scales with
    // the pitch asked for.
    EXPECT_NEAR(captured_.started()[0].pitch, px::Audio::risingPitch(3), 0.03f * px::Audio::risingPitch(3));

    // Without this the shield's raised pitch would be counted into low and high below.
    captured_.clear();
    for (int i = 0; i < 40; ++i) {
        px::audio().play("SwordHit");
        test::step();
    }
    // Both start outside the possible range, so the first voice replaces them. With no voices at
    // all the two bounds would still pass, but high - low would be -10 and fail the last check.
    float low = 10, high = 0;
    for (const px::Voice& v : captured_.started()) low = std::min(low, v.pitch), high = std::max(high, v.pitch);
    EXPECT_GE(low, 0.92f);
    EXPECT_LE(high, 1.08f);
    EXPECT_GT(high - low, 0.02f) << "repeated hits should not all sound the same";
}

TEST_F(AudioTest, RisingPitchClimbsAScaleAndHoldsAtTheTop) {
    EXPECT_FLOAT_EQ(px::Audio::risingPitch(0), 1.0f);
    // Strictly rising up to step 8; the last check, where step 40 equals step 8, makes that the
    // top of the scale.
    for (int step = 1; step < 9; ++step) EXPECT_GT(px::Audio::risingPitch(step), px::Audio::risingPitch(step - 1));
    EXPECT_NEAR(px::Audio::risingPitch(5), 2.0f, 1e-4f) << "an octave after five steps";
    EXPECT_FLOAT_EQ(px::Audio::risingPitch(40), px::Audio::risingPitch(8));
}

TEST_F(AudioTest, ARisingRunClimbsWhileAsksFollowCloselyAndStartsAgainAfterAPause) {
    for (int i = 0; i < 4; ++i) {
        px::audio().playRising("ShieldPickup");
        test::step(6);  // a tenth of a second apart
    }
    // With the six frames stepped after the fourth ask, the gap before the fifth is 66 frames,
    // against 6 within the run.
    test::step(60);  // a second's pause: the next pile
    px::audio().playRising("ShieldPickup");
    test::step();
    // An assertion and not an expectation, since the checks below index voices 0 to 4.
    ASSERT_EQ(captured_.voices("ShieldPickup"), 5);
    const auto& v = captured_.started();
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(v[static_cast<size_t>(i)].pitch, px::Audio::risingPitch(i), 0.021f * px::Audio::risingPitch(i)) << i;
    EXPECT_NEAR(v[4].pitch, 1.0f, 0.021f);
}

TEST_F(AudioTest, AnUnknownNameIsOneErrorLineAndNoVoice) {
    for (int i = 0; i < 3; ++i) px::audio().play("Kazoo");
    px::audio().loopMusic("Polka");
    test::step();
    EXPECT_EQ(captured_.voices(), 0);
    EXPECT_EQ(logged_.count(LogLevel::Error, "No sound named 'Kazoo'"), 1);
    EXPECT_EQ(logged_.count(LogLevel::Error, "No music named 'Polka'"), 1);
    // A refused name must not be taken as the current music.
    EXPECT_EQ(px::audio().music(), "");
}

TEST_F(AudioTest, MutedNothingStartsButAsksAreStillCounted) {
    px::audio().setMuted(true);
    px::audio().play("Win");
    test::step();
    EXPECT_EQ(captured_.asked("Win"), 1);
    EXPECT_EQ(captured_.voices(), 0);

    // An ask made just before muting is dropped too.
    px::audio().setMuted(false);
    // Sound is on when this ask is made and off when the frame ends, so the switch has to count at
    // the moment voices start and not only when play() is called.
    px::audio().play("Win");
    px::audio().setMuted(true);
    test::step();
    EXPECT_EQ(captured_.voices(), 0);

    px::audio().setMuted(false);
    px::audio().play("Win");
    test::step();
    // The capture was never cleared, so a total of 1 also confirms that neither earlier ask became
    // a voice.
    EXPECT_EQ(captured_.voices("Win"), 1);
}

TEST_F(AudioTest, TheMuteSwitchIsKeptInTheSettingsFile) {
    const std::string file = test::tempDir("audio-settings") + "/settings.json";
    px::audio().useSettings(file);
    EXPECT_FALSE(px::audio().muted()) << "no file yet: sound on";
    EXPECT_EQ(logged_.count(LogLevel::Error), 0);

    // The file is read back with no frame in between, so toggling has to write it at once.
    px::audio().toggleMute();
    EXPECT_TRUE(px::audio().muted());
    EXPECT_EQ(nlohmann::json::parse(test::readFile(file)), nlohmann::json({{"muted", true}}));

    test::resetEngine();  // the next start
    px::audio().useSettings(file);
    EXPECT_TRUE(px::audio().muted()) << "the next run starts muted";

    // The second round shows that switching sound on is written too; otherwise the old true would
    // be read back after the reset.
    px::audio().toggleMute();
    EXPECT_FALSE(px::audio().muted());
    test::resetEngine();  // the next start
    px::audio().useSettings(file);
    EXPECT_FALSE(px::audio().muted());
}

TEST_F(AudioTest, ABrokenSettingsFileIsReportedAndSoundStaysOn) {
    const std::string dir = test::tempDir("audio-broken-settings");
    const struct {
        const char* text;
        const char* problem;
    } cases[] = {
        {"{\"muted\": tru", "not a JSON object"},
        {"[true]", "not a JSON object"},
        {"{\"muted\": \"yes\"}", "\"muted\" is not true or false"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // All cases share one capture and one path, so the counts of 1 below hold only if each
        // case starts from an empty log.
        logged_.clear();
        const std::string file = dir + "/settings.json";
        test::writeFile(file, c.text);
        px::audio().useSettings(file);
        EXPECT_FALSE(px::audio().muted());
        EXPECT_EQ(logged_.count(LogLevel::Error, file), 1);
        EXPECT_EQ(logged_.count(LogLevel::Error, c.problem), 1);
    }
}

TEST_F(AudioTest, WritingTheSwitchKeepsTheFilesOtherSettings) {
    const std::string file = test::tempDir("audio-other-settings") + "/settings.json";
    test::writeFile(file, R"({"muted": false, "language": "el"})");
    px::audio().useSettings(file);
    px::audio().toggleMute();
    // The comparison is of parsed values, so the order of keys and the spacing in the written file
    // do not matter.
    EXPECT_EQ(nlohmann::json::parse(test::readFile(file)), nlohmann::json({{"muted", true}, {"language", "el"}}));
}

TEST_F(AudioTest, WithoutADeviceTheGameIsSilentAndSaysSoOnce) {
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_FALSE(px::audio().openDevice());
    // The second try fails like the first but must not add another line to the log.
    EXPECT_FALSE(px::audio().openDevice());
    EXPECT_FALSE(px::audio().deviceOpen());
    EXPECT_EQ(logged_.count(LogLevel::Info, "No sound device"), 1);

    px::audio().loopMusic("Theme");
    px::audio().play("WallFall");
    test::step(3);
    // Voices start and are counted with no device to play them, and the lack of one is logged as
    // information, not as an error.
    EXPECT_EQ(captured_.voices("WallFall"), 1);
    EXPECT_EQ(logged_.count(LogLevel::Error), 0);
}

// SDL's dummy driver mixes on its own thread in real time, as a sound card would, and throws the
// result away; what the mixer puts out is measured on the way.
void waitForMixedSeconds(double seconds) {
    // The limit keeps a stalled mixer from hanging the run. The function returns quietly when it
    // is reached, so callers check the seconds themselves; they must also have opened the device,
    // as its pointer is used unchecked.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (px::audio().device()->mixed().seconds < seconds && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

TEST_F(AudioTest, AnOpenDeviceMixesTheMusicAndEffects) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The music is asked for before there is a device here and after opening it in the muted test,
    // so both orders are exercised.
    px::audio().loopMusic("Theme");
    ASSERT_TRUE(px::audio().openDevice());
    EXPECT_EQ(logged_.count(LogLevel::Info, "Sound: dummy driver"), 1);
    for (int i = 0; i < 50; ++i) px::audio().play("SwordHit");
    test::step();

    waitForMixedSeconds(0.3);
    // One copy is taken so that the checks describe the same moment while the mixing thread
    // carries on.
    const px::MixedLevel level = px::audio().device()->mixed();
    EXPECT_GE(level.seconds, 0.3);
    EXPECT_GT(level.rms, 0.01f);
    EXPECT_LE(level.peak, 1.0f);
    // Fifty hits at once are one voice: the mix stays well clear of full scale.
    EXPECT_LT(level.peak, 0.8f);

    px::audio().closeDevice();
    EXPECT_FALSE(px::audio().deviceOpen());
    EXPECT_EQ(logged_.count(LogLevel::Info, "s mixed, peak"), 1);
}

TEST_F(AudioTest, MutedAnOpenDeviceMixesSilenceWhateverStarts) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    px::audio().setMuted(true);
    ASSERT_TRUE(px::audio().openDevice());
    px::audio().loopMusic("Theme");
    px::audio().play("Win");
    test::step();
    waitForMixedSeconds(0.3);
    // Shows that mixing really ran: a peak of 0 would mean nothing if no time had been mixed.
    EXPECT_GE(px::audio().device()->mixed().seconds, 0.3);
    EXPECT_EQ(px::audio().device()->mixed().peak, 0);
}

}  // namespace
