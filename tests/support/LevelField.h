#pragma once
// The real level scene as a player meets it: loaded from assets/scenes/level.json with a fresh data
// folder, started at a chosen level, and played through the joystick only. A finger is put down on an
// empty part of the screen and pulled the way the hero should run; walkTo keeps re-aiming it, step by
// step, as a player does, and lifts it on arrival.
#include "game/economy/GeneratorHandler.h"
#include "platform/core/Input.h"
#include "support/SceneField.h"

#include <string>

namespace test {

class LevelField : public SceneField {
protected:
    // Where the finger goes down: clear of every HUD element, the attack button included.
    static constexpr px::Vec2 kFinger{540, 900};
    static constexpr float kPull = 120;
    static constexpr const char* kOwnShield = "templates/ArmyShield";
    static constexpr const char* kEnemyShield = "templates/EnemyShield";

    // Loads the level scene; nothing has run yet, so a test can change the scene's set-up first.
    void SetUp() override;
    // The level's first frame at a level number, as a save of that level would start it.
    void begin(int level = 1);

    // Puts the finger down (if it is not) and pulls it towards a heading in degrees (0 runs to +Z,
    // 90 to +X); the hero runs from the next step on.
    void steer(float headingDegrees);
    // Lifts the finger; he stops in the next step.
    void lift();
    // Runs to the point on the ground (x and z) and stops there.
    void walkTo(px::Vec3 point, float near = 0.25f, float maxSeconds = 12);
    // Runs to the point without lifting the finger at the end.
    void runTo(px::Vec3 point, float near = 0.25f, float maxSeconds = 12);

    // Loose shields of one kind lying together at a point, as a fallen soldier's shield lies.
    static void layShields(const char* templatePath, int count, px::Vec3 at);
    // Walks over a heap of loose shields laid at a point, picking them all up.
    void collect(const char* templatePath, int count, px::Vec3 at);

    // A forge from the spear forge site's template, standing built at a point: full size, its marker
    // on, of the given kind, and producing when asked (as its site leaves it once grown).
    static phalanx::GeneratorHandler& forgeAt(px::Vec3 at, bool spear, bool producing = true);
    // The shield exchange from its site's template, standing built at a point.
    static px::GameObject& exchangeAt(px::Vec3 at);
    // Where to stop to stand in a forge's zone.
    static px::Vec3 forgeZone(const phalanx::GeneratorHandler& forge);

    phalanx::CharacterHandler& hero() const { return *hero_; }
    phalanx::GameManager& level() const { return *level_; }
    int ownCarried() const { return static_cast<int>(hero_->playerShieldList.size()); }
    int enemyCarried() const { return static_cast<int>(hero_->enemyShieldList.size()); }

private:
    bool fingerDown_ = false;
};

}  // namespace test
