#pragma once
// The siege weapons' test field: the real level scene started at a saved level, with the hero walked
// by a finger on the joystick, as a player walks him. A test may stand its own enemy soldiers in
// place of the layout's, around a holder of their own (the object the weapons aim at).
#include "game/hero/CharacterHandler.h"
#include "game/level/GameManager.h"
#include "game/siege/ArrowRainHandler.h"
#include "game/siege/CatapultHandler.h"
#include "platform/core/Scene.h"
#include "platform/services/Log.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace test {

class SiegeField : public ::testing::Test {
protected:
    // The joystick's rest place on the 1080 x 1920 screen, and how far the finger pulls the knob.
    static constexpr px::Vec2 kRest{540, 400};
    static constexpr float kPull = 100;
    // Where the test's own soldiers gather: in front of the walls, where the layouts stand.
    static constexpr px::Vec3 kHolder{0, 0, 13};

    void SetUp() override;
    void TearDown() override;

    // Loads the level scene as a save at `level` has it start, and runs the level's first frame.
    void startLevel(int level);
    // Replaces the layout's soldiers by soldiers of the enemy template at the given offsets from a
    // new holder standing at `holder`; they join the enemy list in the order given.
    std::vector<px::GameObject*> soldiersAround(const std::vector<px::Vec3>& offsets, px::Vec3 holder = kHolder);

    // A finger on the joystick steers the hero to the point (correcting his heading as he goes) and
    // lifts there, or as soon as `stop` holds; false if neither happened in the time given.
    bool walkTo(px::Vec3 point, const std::function<bool()>& stop = {}, float maxSeconds = 15);
    // Frames of the app's fixed length until the condition holds; the seconds it took, or -1.
    static float until(const std::function<bool()>& condition, float maxSeconds);
    static void seconds(float s);

    px::GameObject& object(const std::string& path) const;
    px::Vec3 heroAt() const { return hero_->transform().position(); }
    // The centre of a weapon's firing zone on the ground.
    static px::Vec3 zoneOf(const px::Ref<px::GameObject>& zone) { return zone->transform().position(); }

    phalanx::GameManager* level_ = nullptr;
    phalanx::CharacterHandler* hero_ = nullptr;
    phalanx::CatapultHandler* catapult_ = nullptr;
    phalanx::ArrowRainHandler* battery_ = nullptr;
    std::unique_ptr<px::LogCapture> log_;
};

}  // namespace test
