#include "game/units/UnitField.h"

#include "game/units/BossHandler.h"
#include "game/units/PlayerWeaponHandler.h"
#include "game/units/SpartanEnemyHandler.h"
#include "game/units/WallHandler.h"
#include "platform/content/Template.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/Storage.h"
#include "support/Engine.h"
#include "support/Run.h"

namespace test {

void UnitField::SetUp() {
    resetEngine();
    px::storage().setDataDir(tempDir("unit-field"));
    log_ = std::make_unique<px::LogCapture>();
    std::string error;
    ASSERT_TRUE(px::scene().load(fixture("scenes/units.json"), &error)) << error;
    hero_ = px::scene().find("Player")->getComponent<phalanx::CharacterHandler>().get();
    level_ = px::scene().find("GameManager")->getComponent<phalanx::GameManager>().get();
    ASSERT_TRUE(hero_ && level_);
}

void UnitField::TearDown() {
    if (log_) {
        for (const px::LogLine& line : log_->lines())
            if (line.level == px::LogLevel::Error) ADD_FAILURE() << "error in the log: " << line.text;
    }
    log_.reset();
    px::storage().setDataDir("");
    resetEngine();
}

void UnitField::reload() {
    TearDown();
    SetUp();
}

void UnitField::steps(int n) { step(n, kStep); }

void UnitField::seconds(float s) { steps(static_cast<int>(s / kStep + 0.5f)); }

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
    if (o.compareTag("Walls")) level_->wallList.emplace_back(o);
    else if (o.compareTag("Enemy")) level_->enemyList.emplace_back(o);
    else if (o.compareTag("PlayerArmy") || o.compareTag("PlayerArmyChariot")) level_->playerArmyList.emplace_back(o);
    return o;
}

px::GameObject& UnitField::enemyAt(px::Vec3 at, int health) {
    auto& e = px::scene().createObject("EnemySoldier");
    e.tag = "Enemy";
    e.transform().setPosition(at);
    auto& enemy = e.addComponent<phalanx::SpartanEnemyHandler>();
    enemy.setEnabled(false);
    enemy.SpartanHealth = health;
    level_->enemyList.emplace_back(e);
    return e;
}

px::GameObject& UnitField::wallAt(px::Vec3 at, int health) {
    auto& w = px::scene().createObject("Wall");
    w.tag = "Walls";
    w.transform().setPosition(at);
    auto& wall = w.addComponent<phalanx::WallHandler>();
    wall.setEnabled(false);
    wall.WallHealth = health;
    level_->wallList.emplace_back(w);
    return w;
}

px::GameObject& UnitField::bossAt(px::Vec3 at, float health) {
    auto& b = px::scene().createObject("Boss");
    b.tag = "Boss";
    b.transform().setPosition(at);
    auto& boss = b.addComponent<phalanx::BossHandler>();
    boss.setEnabled(false);
    boss.BossHealth = health;
    level_->hasBoss = true;
    level_->Boss.emplace_back(b);
    level_->BossTargetList.emplace_back(b);
    return b;
}

px::GameObject& UnitField::weaponAt(const std::string& tag, px::Vec3 at) {
    if (tag == "EnemySpear") return px::instantiate(px::Template("templates/EnemySpear"), at + px::Vec3{0, 1, 0}, px::Quat::identity());
    auto& blade = px::scene().createObject(tag);
    blade.tag = tag;
    blade.transform().setPosition(at + px::Vec3{0, 1, 0});
    auto& volume = blade.addComponent<px::CapsuleCollider>();
    volume.isTrigger = true;
    volume.radius = 0.2f;
    volume.height = 1.0f;
    return blade;
}

void UnitField::pull(px::Vec2 offset) {
    px::input().push({px::PointerEvent::Type::Down, kRest, 0});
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
    if (auto weapon = m.getComponent<phalanx::PlayerWeaponHandler>()) weapon->WeaponDamage = damage;
    px::Ref<px::GameObject> launched(m);
    steps(1);
    return launched;
}

px::GameObject& UnitField::sword(px::Vec3 at) {
    px::GameObject& sword = px::scene().createObject("Sword");
    sword.tag = "CharacterSword";
    sword.transform().setPosition(at);
    sword.addComponent<px::Rigidbody>().isKinematic = true;
    auto& volume = sword.addComponent<px::CapsuleCollider>();
    volume.isTrigger = true;
    volume.radius = 0.1f;
    volume.height = 0.9f;
    volume.direction = 2;
    volume.setEnabled(false);
    sword.addComponent<phalanx::PlayerWeaponHandler>();
    return sword;
}

void UnitField::swing(px::GameObject& sword, int damage) {
    sword.getComponent<phalanx::PlayerWeaponHandler>()->WeaponDamage = damage;
    auto volume = sword.getComponent<px::CapsuleCollider>();
    volume->setEnabled(true);
    steps(2);
    volume->setEnabled(false);
    steps(2);
}

px::GameObject& UnitField::object(const std::string& path) {
    px::GameObject* o = px::scene().findPath(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
}

}  // namespace test
