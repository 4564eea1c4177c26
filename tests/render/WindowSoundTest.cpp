// Sound end to end: the window opens the sound device and plays the music, --mute keeps it silent,
// and the headless runner never opens a device. SDL's disk driver stands in for a sound card and
// writes what the mixer puts out to a file (16-bit stereo samples), which is measured here.
#include "support/Engine.h"
#include "support/Run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

// Length of a recording and its loudness, the latter as a fraction of full scale from 0 to 1.
struct Mixed {
    double seconds = 0;
    double rms = 0;
};

Mixed measure(const std::string& file) {
    const std::string bytes = test::readFile(file);
    Mixed m;
    // Counts 16-bit samples over both channels together; an odd last byte is dropped.
    const size_t count = bytes.size() / 2;
    double squares = 0;
    for (size_t i = 0; i < count; ++i) {
        std::int16_t s;
        // Copied rather than read through a cast pointer, which would break the aliasing rules for
        // a char buffer.
        std::memcpy(&s, bytes.data() + 2 * i, 2);
        squares += static_cast<double>(s) * s;
    }
    // Halved for the two channels, then divided by 44100 frames a second: 176400 bytes are 88200
    // samples, or one second.
    m.seconds = static_cast<double>(count) / 2 / 44100;
    // An empty file measures 0 instead of dividing by zero.
    m.rms = count ? std::sqrt(squares / static_cast<double>(count)) / 32768 : 0;
    return m;
}

// The SDL settings go through the environment because the game runs as a child process, which
// inherits it.
class WindowSound : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come before mixFile(), which builds on dir_. The folder is emptied each time, so
        // a mix left by an earlier test cannot be measured by mistake.
        dir_ = test::tempDir("window-sound");
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIOFILE", mixFile().c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("SDL_AUDIODRIVER");
        ::unsetenv("SDL_DISKAUDIOFILE");
    }
    std::string mixFile() const { return dir_ + "/mix.raw"; }
    test::RunResult run(std::vector<std::string> extra) {
        std::vector<std::string> args{"--frames", "40", "--scene", test::fixture("scenes/small.json"), "--data-dir", dir_ + "/data"};
        args.insert(args.end(), extra.begin(), extra.end());
        return test::runPhalanx(args);
    }
    std::string dir_;
};

// The disk driver is selected here too, so an opened device would leave a mix file behind; its
// absence is the evidence.
TEST_F(WindowSound, TheHeadlessRunnerNeverOpensADevice) {
    auto r = test::runPhalanx({"--headless", "--frames", "40", "--scene", test::fixture("scenes/small.json"), "--data-dir", dir_ + "/data"});
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_FALSE(std::filesystem::exists(mixFile()));
    EXPECT_EQ(r.output.find("Sound:"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("No sound device"), std::string::npos) << r.output;
}

#ifdef PHALANX_HAS_RENDER

TEST_F(WindowSound, TheWindowPlaysTheMusic) {
    auto r = run({});
    // Exit status 3 is taken as having no display, which skips the test rather than failing it.
    if (r.status == 3) GTEST_SKIP() << "no display to open a window on: " << r.output;
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("Sound: disk driver"), std::string::npos) << r.output;
    const Mixed m = measure(mixFile());
    EXPECT_GT(m.seconds, 0.2);
    EXPECT_GT(m.rms, 0.02) << "the music should be heard";
}

TEST_F(WindowSound, MutedOnTheCommandLineTheWindowIsSilent) {
    auto r = run({"--mute"});
    if (r.status == 3) GTEST_SKIP() << "no display to open a window on: " << r.output;
    ASSERT_EQ(r.status, 0) << r.output;
    const Mixed m = measure(mixFile());
    // Checked along with the loudness, since an empty mix would also measure 0.
    EXPECT_GT(m.seconds, 0.2) << "the device is open, only silent";
    // An exact comparison works: the sum of squares is zero just when every sample is zero.
    EXPECT_EQ(m.rms, 0);
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/data/settings.json")) << "--mute is for this run only";
}

#endif

}  // namespace
