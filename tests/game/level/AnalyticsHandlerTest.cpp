// The level's contact with outside services: the social layer's set-up at each level start and the
// pause while it covers the game.
#include "game/level/AnalyticsHandler.h"
#include "platform/services/Social.h"
#include "support/Engine.h"

#include <gtest/gtest.h>

namespace {

class AnalyticsHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::resetEngine();
        px::social().reset();
    }
    void TearDown() override {
        px::social().reset();
        px::time().timeScale = 1;
    }
    // A new level scene in the same run of the app: the social layer keeps its state.
    void startLevel() {
        px::scene().clear();
        px::scene().createObject("AnalyticsHandler").addComponent<phalanx::AnalyticsHandler>();
    }
};

TEST_F(AnalyticsHandlerTest, TheFirstLevelInitialisesAndLaterLevelsActivateAtOnce) {
    px::LogCapture log;
    startLevel();
    test::step();  // start asks for initialisation; it completes on the next frame
    EXPECT_EQ(px::social().activations(), 0);
    test::step();
    EXPECT_TRUE(px::social().isInitialized());
    EXPECT_EQ(px::social().activations(), 1);
    EXPECT_EQ(log.count(px::LogLevel::Error), 0);

    startLevel();
    test::step();
    EXPECT_EQ(px::social().activations(), 2);
    EXPECT_EQ(log.count(px::LogLevel::Error, "Facebook Activate App"), 1);
}

TEST_F(AnalyticsHandlerTest, AFailedInitialisationIsLoggedAndTheGameRunsOn) {
    px::social().setInitFails(true);
    px::LogCapture log;
    startLevel();
    test::step(3);
    EXPECT_FALSE(px::social().isInitialized());
    EXPECT_EQ(log.count(px::LogLevel::Error, "Couldn't Initialized Facebook!"), 1);
    EXPECT_EQ(px::time().timeScale, 1);
}

TEST_F(AnalyticsHandlerTest, TimeStandsStillWhileTheSocialLayerCoversTheGame) {
    startLevel();
    test::step(2);
    px::social().setGameShown(false);
    test::step();
    EXPECT_EQ(px::time().timeScale, 0);
    double frozen = px::time().time;
    test::step(10);
    EXPECT_EQ(px::time().time, frozen);
    px::social().setGameShown(true);
    test::step();
    EXPECT_EQ(px::time().timeScale, 1);
}

}  // namespace
