/*
 * Sets up a fresh engine with the fixture scene for each test and supplies the helpers that put
 * units, weapons and finger input into it. Units go into the scene and into the level's lists
 * together, since the tests read both. The helpers for the attack order, a missile and a sword
 * stroke run frames themselves; the others only place objects or queue events, and the caller must
 * step before anything comes of them. A sword has to be made before it can be swung.
 */
#include "game/units/UnitField.h"

#include "game/units/PlayerWeaponHandler.h"
#include "platform/content/Template.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "support/Engine.h"
#include "support/Run.h"

namespace test {

void UnitField::SetUp() {
    cleanStart("unit-field");
    loadScene(fixture("scenes/units.json"));
}

// Lists the unit whatever its tag, unlike place. The template must carry a SpartanHandler, since
// the result is dereferenced unchecked.
phalanx::SpartanHandler& UnitField::soldier(const std::string& templatePath, px::Vec3 at) {
    px::GameObject& unit = px::instantiate(px::Template(templatePath), at, px::Quat::identity());
    level_->playerArmyList.emplace_back(unit);
    return *unit.getComponent<phalanx::SpartanHandler>();
}

void UnitField::orderAttack() {
    px::input().push({px::PointerEvent::Type::Down, kAttackButton, 0});
    steps(1);
    px::input().push({px::PointerEvent::Type::Up, kAttackButton, 0});
    steps(1);
}

px::GameObject& UnitField::place(const std::string& templatePath, px::Vec3 at, float yaw) {
    px::GameObject& o = px::instantiate(px::Template(templatePath), at, px::Quat::euler({0, yaw, 0}));
    // The tag alone decides the list, and an object with any other tag is placed but listed
    // nowhere.
    if (o.compareTag("Walls")) level_->wallList.emplace_back(o);
    else if (o.compareTag("Enemy")) level_->enemyList.emplace_back(o);
    else if (o.compareTag("PlayerArmy") || o.compareTag("PlayerArmyChariot")) level_->playerArmyList.emplace_back(o);
    return o;
}

px::GameObject& UnitField::weaponAt(const std::string& tag, px::Vec3 at) {
    if (tag == "EnemySpear") return px::instantiate(px::Template("templates/EnemySpear"), at + px::Vec3{0, 1, 0}, px::Quat::identity());
    auto& blade = px::scene().createObject(tag);
    blade.tag = tag;
    // Raised by one so that the volume meets the unit's body, not the ground at its feet. The
    // blade stays until the caller destroys it.
    blade.transform().setPosition(at + px::Vec3{0, 1, 0});
    auto& volume = blade.addComponent<px::CapsuleCollider>();
    volume.setTrigger(true);
    volume.setRadius(0.2f);
    volume.setHeight(1.0f);
    return blade;
}

void UnitField::pull(px::Vec2 offset) {
    px::input().push({px::PointerEvent::Type::Down, kRest, 0});
    // The drag takes a position on the screen, not a movement, so the offset is added to the rest
    // place.
    px::input().push({px::PointerEvent::Type::Drag, kRest + offset, 0});
}

void UnitField::lift() { px::input().push({px::PointerEvent::Type::Up, kRest, 0}); }

int UnitField::countNamed(const std::string& name) {
    int n = 0;
    px::scene().forEachObject([&](px::GameObject& o) {
        if (o.name == name && !o.destroyed()) ++n;
    });
    return n;
}

px::Ref<px::GameObject> UnitField::missile(const std::string& templatePath, px::Vec3 at, int damage, const std::string& tag) {
    px::GameObject& m = px::instantiate(px::Template(templatePath), at, px::Quat::identity());
    if (!tag.empty()) m.tag = tag;
    // The damage must be set before the step below, in which the blow lands. A template without
    // this handler ignores the argument.
    if (auto weapon = m.getComponent<phalanx::PlayerWeaponHandler>()) weapon->WeaponDamage = damage;
    // The hit may destroy the missile within the step, so the caller gets a reference that then
    // reads false.
    px::Ref<px::GameObject> launched(m);
    steps(1);
    return launched;
}

px::GameObject& UnitField::sword(px::Vec3 at) {
    px::GameObject& sword = px::scene().createObject("Sword");
    sword.tag = "CharacterSword";
    sword.transform().setPosition(at);
    // Kinematic, so neither gravity nor a contact moves the sword from where it is held.
    sword.addComponent<px::Rigidbody>().isKinematic = true;
    auto& volume = sword.addComponent<px::CapsuleCollider>();
    volume.setTrigger(true);
    volume.setRadius(0.1f);
    volume.setHeight(0.9f);
    volume.setDirection(2);
    volume.setEnabled(false);
    sword.addComponent<phalanx::PlayerWeaponHandler>();
    return sword;
}

void UnitField::swing(px::GameObject& sword, int damage) {
    sword.getComponent<phalanx::PlayerWeaponHandler>()->WeaponDamage = damage;
    auto volume = sword.getComponent<px::CapsuleCollider>();
    volume->setEnabled(true);
    // The two steps with the volume on let it strike; the two with it off end the contact, so the
    // next swing is a new blow.
    steps(2);
    volume->setEnabled(false);
    steps(2);
}

}  // namespace test
