/*
 * Loads the battle scene into a fresh engine for each test and puts units, missiles and swords
 * into it. Set-up finds the level controller, whose lists place() fills according to an object's
 * tag. Time moves only through steps(), which the tap, missile and stroke helpers call themselves,
 * so they return with their frames already run. Tear-down turns any error logged on the way into a
 * test failure.
 */
#include "BattleField.h"

#include "game/units/PlayerWeaponHandler.h"
#include "platform/content/Template.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/Storage.h"
#include "support/Engine.h"
#include "support/Run.h"

namespace test {

void BattleField::SetUp() {
    resetEngine();
    px::storage().setDataDir(tempDir("battle-field"));
    // Capturing starts before the scene loads, so errors from the loading count as well.
    log_ = std::make_unique<px::LogCapture>();
    std::string error;
    ASSERT_TRUE(px::scene().load(fixture("scenes/battle.json"), &error)) << error;
    level_ = px::scene().find("GameManager")->getComponent<phalanx::GameManager>().get();
    ASSERT_TRUE(level_);
}

void BattleField::TearDown() {
    // A broken set-up anywhere in the field shows as an error line.
    if (log_) {
        for (const px::LogLine& line : log_->lines())
            if (line.level == px::LogLevel::Error) ADD_FAILURE() << "error in the log: " << line.text;
    }
    log_.reset();
    px::storage().setDataDir("");
    resetEngine();
}

void BattleField::steps(int n) { step(n, kStep); }

// Rounds to the nearest whole step, because the cast alone would cut off the fraction: 0.035 s is
// 1.75 steps, plus 0.5 makes 2.25, so 2 steps run.
void BattleField::seconds(float s) { steps(static_cast<int>(s / kStep + 0.5f)); }

void BattleField::tapAttack() {
    px::input().push({px::PointerEvent::Type::Down, kAttackButton, 0});
    // The press gets a frame of its own before the release is pushed.
    steps(1);
    px::input().push({px::PointerEvent::Type::Up, kAttackButton, 0});
    steps(1);
}

px::GameObject& BattleField::place(const std::string& templatePath, px::Vec3 at, float yaw) {
    px::GameObject& o = px::instantiate(px::Template(templatePath), at, px::Quat::euler({0, yaw, 0}));
    // The tag decides the list; an object with none of these tags is placed but not listed.
    if (o.compareTag("Walls")) level_->wallList.emplace_back(o);
    else if (o.compareTag("Enemy")) level_->enemyList.emplace_back(o);
    else if (o.compareTag("PlayerArmy") || o.compareTag("PlayerArmyChariot")) level_->playerArmyList.emplace_back(o);
    return o;
}

px::GameObject& BattleField::object(const std::string& path) const {
    px::GameObject* o = px::scene().findPath(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
}

px::Ref<px::GameObject> BattleField::missile(const std::string& templatePath, px::Vec3 at, int damage, const std::string& tag) {
    px::GameObject& m = px::instantiate(px::Template(templatePath), at, px::Quat::identity());
    if (!tag.empty()) m.tag = tag;
    if (auto weapon = m.getComponent<phalanx::PlayerWeaponHandler>()) weapon->WeaponDamage = damage;
    // Tag and damage are set before the step in which the missile may hit. The caller gets a Ref
    // because the missile may be gone after that step.
    px::Ref<px::GameObject> launched(m);
    steps(1);
    return launched;
}

px::GameObject& BattleField::sword(px::Vec3 at) {
    px::GameObject& sword = px::scene().createObject("Sword");
    sword.tag = "CharacterSword";
    sword.transform().setPosition(at);
    sword.addComponent<px::Rigidbody>().isKinematic = true;
    auto& volume = sword.addComponent<px::CapsuleCollider>();
    volume.isTrigger = true;
    volume.radius = 0.1f;
    volume.height = 0.9f;
    volume.direction = 2;
    // Starts switched off, so the sword touches nothing until swing() turns the volume on.
    volume.setEnabled(false);
    sword.addComponent<phalanx::PlayerWeaponHandler>();
    return sword;
}

void BattleField::swing(px::GameObject& sword, int damage) {
    // The damage has to be in place before the volume goes on, as a hit can land in the very next
    // step. The two steps with it off at the end separate this stroke from the next.
    sword.getComponent<phalanx::PlayerWeaponHandler>()->WeaponDamage = damage;
    auto volume = sword.getComponent<px::CapsuleCollider>();
    volume->setEnabled(true);
    steps(2);
    volume->setEnabled(false);
    steps(2);
}

}  // namespace test
