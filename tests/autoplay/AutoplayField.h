#pragma once
// The autoplay player's test field: the real level scene started from a save at a given level (or a
// fixture scene), stepped at the app's fixed frame time, with the player's pointer events going
// through the engine's input queue as touches do.
#include "autoplay/View.h"
#include "platform/core/Math.h"
#include "platform/services/Log.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace test {

class AutoplayField : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Loads the level scene as a save at `level` starts it, on a screen of the given size.
    void startLevel(int level, px::Vec2 screen = {1080, 1920});
    // Loads a fixture scene (tests/fixtures/scenes/...) with a fresh save.
    void startScene(const std::string& fixture);
    // Frames until the condition holds, each one preceded by `act` (the player's move); the game
    // seconds it took, or -1 when it did not hold within maxSeconds.
    static float until(const std::function<bool()>& condition, const std::function<void()>& act, float maxSeconds);

    static autoplay::View view();
    static px::Vec3 heroAt();
    std::string dataDir_;
    std::unique_ptr<px::LogCapture> log_;
};

}  // namespace test
