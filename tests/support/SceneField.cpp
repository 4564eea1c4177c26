/*
 * Builds and tears down the engine state that scene tests run in, and gives them shortcuts for
 * stepping time, looking objects up and placing targets. A derived SetUp runs cleanStart, then
 * loadScene, which ends in refind to fill hero_ and level_. The target helpers write into the
 * lists of level_, so they need a loaded scene first. TearDown reads the captured log before
 * dropping it and resetting the engine.
 */
#include "support/SceneField.h"

#include "game/units/BossHandler.h"
#include "game/units/SpartanEnemyHandler.h"
#include "game/units/WallHandler.h"
#include "platform/content/Template.h"
#include "platform/services/Storage.h"
#include "platform/ui/Widgets.h"
#include "support/Engine.h"

#include <cmath>
#include <stdexcept>

namespace test {

namespace {

// A bare object of the scene with the name and tag the level's own kind carries, standing at a point,
// with that kind's handler switched off.
template <class Handler>
Handler& standingStill(const std::string& name, const std::string& tag, px::Vec3 at) {
    auto& o = px::scene().createObject(name);
    o.tag = tag;
    o.transform().setPosition(at);
    auto& handler = o.addComponent<Handler>();
    handler.setEnabled(false);
    return handler;
}

}  // namespace

void SceneField::cleanStart(const std::string& dataTag) {
    resetEngine();
    // A folder of its own for every start, so no save or queue of an earlier test is found there.
    static int run = 0;
    // The counter grows before use and is shared by all tags, so tag "a" then tag "b" give "a-1"
    // and "b-2".
    px::storage().setDataDir(tempDir(dataTag + "-" + std::to_string(++run)));
    log_ = std::make_unique<px::LogCapture>();
}

void SceneField::loadScene(const std::string& file) {
    std::string error;
    // A fatal assertion only leaves this function: refind is skipped, but the calling SetUp
    // carries on unless it checks for the failure itself.
    ASSERT_TRUE(px::scene().load(file, &error)) << error;
    refind();
}

void SceneField::refind() {
    hero_ = px::scene().find("Player")->getComponent<phalanx::CharacterHandler>().get();
    level_ = px::scene().find("GameManager")->getComponent<phalanx::GameManager>().get();
    ASSERT_TRUE(hero_ && level_);
}

void SceneField::TearDown() {
    // There is no capture if cleanStart never ran.
    if (log_) {
        for (const px::LogLine& line : log_->lines())
            if (line.level == px::LogLevel::Error) ADD_FAILURE() << "error in the log: " << line.text;
    }
    log_.reset();
    px::storage().setDataDir("");
    resetEngine();
}

// SetUp is virtual, so the derived field's own scene is loaded again; references taken from the
// earlier scene must not be used afterwards.
void SceneField::reload() {
    TearDown();
    SetUp();
}

void SceneField::steps(int n) { step(n, kStep); }

// Rounds instead of truncating, so a quotient of 14.9999 from float division still gives 15 steps;
// 0.5 s gives 25.
void SceneField::seconds(float s) { steps(static_cast<int>(std::lround(s / kStep))); }

px::GameObject& SceneField::object(const std::string& path) {
    px::GameObject* o = px::scene().findPath(path);
    // Throws because ASSERT macros need a void function; GoogleTest by default reports the
    // exception as a failure of the test.
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
}

std::string SceneField::text(const std::string& path) { return object(path).getComponent<px::Text>()->text; }

px::GameObject& SceneField::enemyAt(px::Vec3 at, int health) {
    auto& enemy = standingStill<phalanx::SpartanEnemyHandler>("EnemySoldier", "Enemy", at);
    enemy.SpartanHealth = health;
    level_->enemyList.emplace_back(enemy.gameObject());
    return enemy.gameObject();
}

px::GameObject& SceneField::wallAt(px::Vec3 at, int health) {
    auto& wall = standingStill<phalanx::WallHandler>("Wall", "Walls", at);
    wall.WallHealth = health;
    level_->wallList.emplace_back(wall.gameObject());
    return wall.gameObject();
}

px::GameObject& SceneField::bossAt(px::Vec3 at, float health) {
    auto& boss = standingStill<phalanx::BossHandler>("Boss", "Boss", at);
    boss.BossHealth = health;
    level_->hasBoss = true;
    // The boss goes into two lists besides setting the flag, where an enemy or a wall goes into
    // one.
    level_->Boss.emplace_back(boss.gameObject());
    level_->BossTargetList.emplace_back(boss.gameObject());
    return boss.gameObject();
}

px::GameObject& SceneField::looseShield(const std::string& templatePath, px::Vec3 at) {
    return px::instantiate(px::Template(templatePath), at, px::Quat::identity());
}

}  // namespace test
