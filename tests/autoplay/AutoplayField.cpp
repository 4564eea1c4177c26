/*
 * Gives each test a freshly reset engine, starts a scene over its own temporary data directory,
 * and steps the game while the test's callback makes the moves. Starting a level goes in order:
 * data directory, save, screen size, then scene.
 */
#include "AutoplayField.h"

#include "game/level/SaveData.h"
#include "game/level/SaveSystem.h"
#include "platform/content/Resources.h"
#include "platform/core/Input.h"
#include "platform/core/Scene.h"
#include "platform/services/Storage.h"
#include "support/Engine.h"
#include "support/Run.h"

namespace test {

void AutoplayField::SetUp() {
    resetEngine();
    // Capturing starts after the reset, so messages from clearing the previous state are not held
    // against this test.
    log_ = std::make_unique<px::LogCapture>();
}

void AutoplayField::TearDown() {
    // The player never breaks the game: no callback stopped with an error while it played. (Every
    // level after a run's first logs its app activation at error level, as the game always has.)
    if (log_)
        for (const px::LogLine& line : log_->lines())
            if (line.level == px::LogLevel::Error && line.text != "Facebook Activate App") ADD_FAILURE() << "error in the log: " << line.text;
    log_.reset();
    px::storage().setDataDir("");
    resetEngine();
}

void AutoplayField::startLevel(int level, px::Vec2 screen) {
    dataDir_ = tempDir("autoplay-level-" + std::to_string(level)) + "/data";
    px::storage().setDataDir(dataDir_);
    phalanx::SaveData saved;
    saved.level = saved.appMetricaLevel = level;
    // A failed ASSERT leaves only this function; the calling test carries on.
    ASSERT_TRUE(phalanx::SaveSystem::write(saved));
    px::input().screenSize = screen;
    std::string error;
    ASSERT_TRUE(px::scene().load(px::resources().file("scenes/level"), &error)) << error;
}

void AutoplayField::startScene(const std::string& fixtureScene) {
    dataDir_ = tempDir("autoplay-scene") + "/data";
    px::storage().setDataDir(dataDir_);
    std::string error;
    ASSERT_TRUE(px::scene().load(fixture("scenes/" + fixtureScene), &error)) << error;
}

// The condition is checked before each move: one that already holds returns 0 without a step, one
// met after three steps returns 3 * kFrame.
float AutoplayField::until(const std::function<bool()>& condition, const std::function<void()>& act, float maxSeconds) {
    for (float t = 0; t <= maxSeconds; t += kFrame) {
        if (condition()) return t;
        act();
        step(1);
    }
    return -1;
}

autoplay::View AutoplayField::view() {
    // New eyes on each call, so nothing found in an earlier scene is reused.
    autoplay::Eyes eyes;
    return eyes.look(px::scene());
}

// Needs a loaded scene with a Player, as the found pointer is dereferenced directly.
px::Vec3 AutoplayField::heroAt() { return px::scene().find("Player")->transform().position(); }

}  // namespace test
