#pragma once
// The hero's test field: the fixture scene scenes/hero.json (the Player template on flat ground, the
// HUD's joystick panel and counters, a level controller whose level start is off) and the ways a
// player reaches it: pointer events on the joystick panel, whole physics steps, and what is on screen.
#include "game/hero/CharacterHandler.h"
#include "game/hero/Controls.h"
#include "game/level/GameManager.h"
#include "platform/core/Input.h"
#include "platform/core/Scene.h"
#include "platform/services/Log.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace test {

class HeroField : public ::testing::Test {
protected:
    // The ring's rest place on the 1080 x 1920 screen, and its radius in canvas units.
    static constexpr px::Vec2 kRest{540, 400};
    static constexpr float kRingRadius = 150;
    // One frame is one physics step, so positions can be checked step by step.
    static constexpr float kStep = 0.02f;

    // Loads the field; nothing has run yet, so a test can add what the level starts with.
    void SetUp() override;
    void TearDown() override;
    // The level's first frame: every start-up runs (the joystick measures its ring).
    static void begin() { steps(1); }
    // Checks the last field and loads a fresh one, for tables of cases.
    void reload();

    // Pointer events reach the panel at the start of the next frame.
    static void down(px::Vec2 p) { px::input().push({px::PointerEvent::Type::Down, p, 0}); }
    static void drag(px::Vec2 p) { px::input().push({px::PointerEvent::Type::Drag, p, 0}); }
    static void up(px::Vec2 p) { px::input().push({px::PointerEvent::Type::Up, p, 0}); }
    // A finger put down at the rest place and pulled by `offset` pixels, held there.
    static void pull(px::Vec2 offset) {
        down(kRest);
        drag(kRest + offset);
    }
    static void steps(int n = 1);
    static void seconds(float s);

    px::Vec3 position() const { return hero_->transform().position(); }
    // The hero's heading in degrees, 0 to 360 (0 faces +Z, 90 faces +X).
    float heading() const { return hero_->transform().eulerAngles().y; }
    bool ringShown() const { return stick_->outerJoyStick->activeSelf(); }
    std::string text(const std::string& path) const;
    px::GameObject& object(const std::string& path) const;

    // An enemy soldier standing at a point, listed as the level would list him. His behaviour is off:
    // the hero only reads his health.
    px::GameObject& enemyAt(px::Vec3 at, int health = 6);
    // The boss at a point, listed as the level's boss target.
    px::GameObject& bossAt(px::Vec3 at, float health = 30);
    // A loose shield of either kind lying at a point, as its template makes it (with its own trigger).
    px::GameObject& looseShield(const std::string& templatePath, px::Vec3 at);

    phalanx::CharacterHandler* hero_ = nullptr;
    phalanx::Controls* stick_ = nullptr;
    phalanx::GameManager* level_ = nullptr;
    std::unique_ptr<px::LogCapture> log_;
};

}  // namespace test
