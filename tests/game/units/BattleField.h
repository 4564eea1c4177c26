#pragma once
// The battle's test field: the fixture scene scenes/battle.json (the hero on flat walkable ground, a
// level controller whose level start is off, the joystick panel and an attack button bound to the
// attack area's order) and what the battle tests put on it: units, walls and weapons from their real
// templates, listed as the level start lists them.
#include "game/level/GameManager.h"
#include "platform/core/Input.h"
#include "platform/core/Scene.h"
#include "platform/services/Log.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace test {

class BattleField : public ::testing::Test {
protected:
    // Where the attack button sits on the 1080 x 1920 screen.
    static constexpr px::Vec2 kAttackButton{540, 320};
    // One frame is one physics step, so hits land frame by frame.
    static constexpr float kStep = 0.02f;

    void SetUp() override;
    void TearDown() override;

    static void steps(int n = 1);
    static void seconds(float s);
    // A tap on the attack button, pressed and released over the next two frames.
    static void tapAttack();

    // An object of a template placed in the world, listed as the level start lists its kind: walls
    // in wallList, enemy soldiers in enemyList, allied units in playerArmyList.
    px::GameObject& place(const std::string& templatePath, px::Vec3 at, float yaw = 0);
    px::GameObject& object(const std::string& path) const;

    // A missile of a template (a thrown spear, an arrow of the rain) that arrives at a point in the
    // next physics step, with the damage an allied weapon carries and, if given, another tag. The
    // step has run on return.
    px::Ref<px::GameObject> missile(const std::string& templatePath, px::Vec3 at, int damage = 1, const std::string& tag = {});
    // An allied sword held at a point along +Z, its hit volume switched off (tag "CharacterSword").
    px::GameObject& sword(px::Vec3 at);
    // One stroke: the volume on for two steps and off for two, as the sword clip switches it.
    static void swing(px::GameObject& sword, int damage = 1);

    phalanx::GameManager* level_ = nullptr;
    std::unique_ptr<px::LogCapture> log_;
};

}  // namespace test
