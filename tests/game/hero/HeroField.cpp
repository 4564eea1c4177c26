#include "HeroField.h"

#include "game/units/BossHandler.h"
#include "game/units/SpartanEnemyHandler.h"
#include "platform/content/Template.h"
#include "platform/physics/Collider.h"
#include "platform/services/Storage.h"
#include "platform/ui/Widgets.h"
#include "support/Engine.h"
#include "support/Run.h"

namespace test {

void HeroField::SetUp() {
    resetEngine();
    px::storage().setDataDir(tempDir("hero-field"));
    log_ = std::make_unique<px::LogCapture>();
    std::string error;
    ASSERT_TRUE(px::scene().load(fixture("scenes/hero.json"), &error)) << error;
    hero_ = px::scene().find("Player")->getComponent<phalanx::CharacterHandler>().get();
    stick_ = px::scene().findObjectOfType<phalanx::Controls>().get();
    level_ = px::scene().find("GameManager")->getComponent<phalanx::GameManager>().get();
    ASSERT_TRUE(hero_ && stick_ && level_);
}

void HeroField::TearDown() {
    // A broken set-up anywhere in the field shows as an error line.
    if (log_) {
        for (const px::LogLine& line : log_->lines())
            if (line.level == px::LogLevel::Error) ADD_FAILURE() << "error in the log: " << line.text;
    }
    log_.reset();
    px::storage().setDataDir("");
    resetEngine();
}

void HeroField::reload() {
    TearDown();
    SetUp();
}

void HeroField::steps(int n) { step(n, kStep); }

void HeroField::seconds(float s) { steps(static_cast<int>(s / kStep + 0.5f)); }

std::string HeroField::text(const std::string& path) const { return object(path).getComponent<px::Text>()->text; }

px::GameObject& HeroField::object(const std::string& path) const {
    px::GameObject* o = px::scene().findPath(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
}

px::GameObject& HeroField::enemyAt(px::Vec3 at, int health) {
    auto& e = px::scene().createObject("EnemySoldier");
    e.tag = "Enemy";
    e.transform().setPosition(at);
    auto& soldier = e.addComponent<phalanx::SpartanEnemyHandler>();
    soldier.setEnabled(false);
    soldier.SpartanHealth = health;
    level_->enemyList.emplace_back(e);
    return e;
}

px::GameObject& HeroField::bossAt(px::Vec3 at, float health) {
    auto& b = px::scene().createObject("Boss");
    b.tag = "Boss";
    b.transform().setPosition(at);
    auto& boss = b.addComponent<phalanx::BossHandler>();
    boss.setEnabled(false);
    boss.BossHealth = health;
    level_->hasBoss = true;
    level_->BossTargetList.emplace_back(b);
    return b;
}

px::GameObject& HeroField::looseShield(const std::string& templatePath, px::Vec3 at) {
    return px::instantiate(px::Template(templatePath), at, px::Quat::identity());
}

}  // namespace test
