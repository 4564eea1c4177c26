/*
 * Drives the social layer frame by frame: init() and setGameShown() only ask for something, and
 * the next tick() runs the callbacks. The fixture stores what the callbacks report in vectors, so
 * tests can check how many came, in which order and with what value. A forced failure comes from
 * the PHALANX_SOCIAL_FAIL variable or from setInitFails(). The variable and the console switch
 * outlive a test, so the fixture sets them both before and after it.
 */
#include "platform/services/Log.h"
#include "platform/services/Social.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace {

using px::LogLevel;
using px::Social;

class SocialTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::unsetenv("PHALANX_SOCIAL_FAIL");
        px::log().setConsole(false);
    }
    void TearDown() override {
        ::unsetenv("PHALANX_SOCIAL_FAIL");
        px::log().setConsole(true);
    }

    // Initialises with a completion that records whether the layer was initialised when it ran.
    void initRecording() {
        social_.init([this] { completions_.push_back(social_.isInitialized()); },
                     [this](bool shown) { shown_.push_back(shown); });
    }

    Social social_;
    std::vector<bool> completions_;
    std::vector<bool> shown_;
    px::LogCapture logged_;
};

TEST_F(SocialTest, InitialisationCompletesOnTheNextFrame) {
    initRecording();
    EXPECT_FALSE(social_.isInitialized());
    EXPECT_TRUE(completions_.empty());

    social_.tick();
    EXPECT_EQ(completions_, std::vector<bool>{true});
    EXPECT_TRUE(social_.isInitialized());

    // A second frame must not run the same completion again.
    social_.tick();
    EXPECT_EQ(completions_.size(), 1u);
}

TEST_F(SocialTest, InitialisationFailsWhenSetTo) {
    struct Case {
        const char* what;
        const char* setting;
        // Empty leaves the decision to the environment variable; the last case shows false winning
        // over a setting of 1.
        std::optional<bool> forced;
        bool fails;
    };
    const Case cases[] = {
        {"setting 1", "1", std::nullopt, true},
        {"setting 0", "0", std::nullopt, false},
        {"switch on", nullptr, true, true},
        {"switch off beats the setting", "1", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One Social serves all the cases, so the previous case's state and completion are cleared
        // first.
        social_.reset();
        completions_.clear();
        if (c.setting) ::setenv("PHALANX_SOCIAL_FAIL", c.setting, 1);
        else ::unsetenv("PHALANX_SOCIAL_FAIL");
        social_.setInitFails(c.forced);

        initRecording();
        social_.tick();
        // The completion runs once on failure too, with the layer still uninitialised.
        EXPECT_EQ(completions_, std::vector<bool>{!c.fails});
        EXPECT_EQ(social_.isInitialized(), !c.fails);
    }
}

TEST_F(SocialTest, AFailedInitialisationCanBeTriedAgain) {
    social_.setInitFails(true);
    initRecording();
    social_.tick();
    social_.setInitFails(false);
    initRecording();
    social_.tick();
    EXPECT_EQ(completions_, (std::vector<bool>{false, true}));
}

TEST_F(SocialTest, ActivationNeedsAnInitialisedLayer) {
    social_.activateApp();
    EXPECT_EQ(social_.activations(), 0);
    EXPECT_EQ(logged_.count(LogLevel::Error), 1);

    // Activating from inside the completion works, because the layer already counts as initialised
    // when it runs.
    social_.init([this] { social_.activateApp(); }, nullptr);
    social_.tick();
    EXPECT_EQ(social_.activations(), 1);
}

TEST_F(SocialTest, TheHideCallbackHearsOfCoverAndUncoverOnTheNextFrame) {
    initRecording();
    social_.tick();
    social_.setGameShown(false);
    EXPECT_TRUE(shown_.empty());
    social_.tick();
    EXPECT_EQ(shown_, std::vector<bool>{false});
    social_.setGameShown(true);
    social_.tick();
    EXPECT_EQ(shown_, (std::vector<bool>{false, true}));
}

// A completion that asks again (the next level's set-up) is served on the following frame, not in a loop.
TEST_F(SocialTest, AnInitialisationAskedFromACompletionWaitsForTheNextFrame) {
    int completions = 0;
    std::function<void()> again = [&] {
        ++completions;
        // Asks again only once, so the chain ends at two; serving it within the same frame would
        // make the count 2 after the first tick() below.
        if (completions == 1) social_.init(again, nullptr);
    };
    social_.init(again, nullptr);
    social_.tick();
    EXPECT_EQ(completions, 1);
    social_.tick();
    EXPECT_EQ(completions, 2);
}

}  // namespace
