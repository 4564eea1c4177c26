#pragma once
// The units' test field: the fixture scene scenes/units.json (walkable ground, the hero far back with
// his joystick, a level controller whose level start is off, the attack button, the kill bar and a
// hidden capture area) and what the tests put on it: units, walls and bosses from their templates,
// listed as the level lists them; enemy soldiers, walls and bosses that stand still (their own
// behaviour is off; the soldiers read their health); and the allied weapons that strike them.
// Frames are physics steps of 0.02 s.
#include "game/units/SpartanHandler.h"
#include "platform/core/Input.h"
#include "support/SceneField.h"

#include <string>

namespace test {

class UnitField : public SceneField {
protected:
    // The joystick ring's rest place on the 1080 x 1920 screen.
    static constexpr px::Vec2 kRest{540, 400};
    // Where the attack button sits on that screen, well clear of the joystick.
    static constexpr px::Vec2 kAttackButton{540, 1500};

    void SetUp() override;

    // A soldier made from "templates/SpartanSpear" or "templates/SpartanSword", standing at a point and
    // listed in the army as a barracks lists it.
    phalanx::SpartanHandler& soldier(const std::string& templatePath, px::Vec3 at);
    // The attack order: a tap on the attack button, pressed and released over the next two frames.
    static void orderAttack();
    // An object of a template placed in the world, listed as the level start lists its kind: walls
    // in wallList, enemy soldiers in enemyList, allied soldiers and chariots in playerArmyList.
    px::GameObject& place(const std::string& templatePath, px::Vec3 at, float yaw = 0);

    // A weapon of the enemy's side ("EnemySpear" from its template, or a blade tagged "EnemySword" or
    // "BossWeapon", a bare volume: the unit's own body makes the pair) appearing where a unit stands;
    // the unit's hit test meets it in the next step.
    px::GameObject& weaponAt(const std::string& tag, px::Vec3 at);
    // A missile of a template (a thrown spear, an arrow of the rain) that arrives at a point in the
    // next physics step, with the damage an allied weapon carries and, if given, another tag. The
    // step has run on return.
    px::Ref<px::GameObject> missile(const std::string& templatePath, px::Vec3 at, int damage = 1, const std::string& tag = {});
    // An allied sword held at a point along +Z, its hit volume switched off (tag "CharacterSword").
    px::GameObject& sword(px::Vec3 at);
    // One stroke: the volume on for two steps and off for two, as the sword clip switches it.
    static void swing(px::GameObject& sword, int damage = 1);

    // The finger on the joystick: down at the rest place and pulled by an offset, then lifted.
    static void pull(px::Vec2 offset);
    static void lift();

    // Objects of the scene with this name, alive now.
    static int countNamed(const std::string& name);
};

}  // namespace test
