#pragma once
// The hero's test field: the fixture scene scenes/hero.json (the Player template on flat ground, the
// HUD's joystick panel and counters, a level controller whose level start is off) and the ways a
// player reaches it: pointer events on the joystick panel, whole physics steps, and what is on screen.
#include "game/hero/Controls.h"
#include "platform/core/Input.h"
#include "support/SceneField.h"

namespace test {

class HeroField : public SceneField {
protected:
    // The ring's rest place on the 1080 x 1920 screen, and its radius in canvas units.
    static constexpr px::Vec2 kRest{540, 400};
    static constexpr float kRingRadius = 150;

    // Loads the field; nothing has run yet, so a test can add what the level starts with.
    void SetUp() override;
    // The level's first frame: every start-up runs (the joystick measures its ring).
    static void begin() { steps(1); }

    // Pointer events reach the panel at the start of the next frame.
    static void down(px::Vec2 p) { px::input().push({px::PointerEvent::Type::Down, p, 0}); }
    static void drag(px::Vec2 p) { px::input().push({px::PointerEvent::Type::Drag, p, 0}); }
    static void up(px::Vec2 p) { px::input().push({px::PointerEvent::Type::Up, p, 0}); }
    // A finger put down at the rest place and pulled by `offset` pixels, held there.
    static void pull(px::Vec2 offset) {
        down(kRest);
        drag(kRest + offset);
    }

    // The hero's heading in degrees, 0 to 360 (0 faces +Z, 90 faces +X).
    float heading() const { return hero_->transform().eulerAngles().y; }
    bool ringShown() const { return stick_->outerJoyStick->activeSelf(); }

    phalanx::Controls* stick_ = nullptr;
};

}  // namespace test
