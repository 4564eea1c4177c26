#pragma once
// What every scene-based test field shares: a clean engine with a fresh data folder and the log
// captured, a scene loaded with its hero and level controller found, whole physics steps, objects and
// texts looked up by path, and still targets and loose shields placed as the level places them. A
// field's SetUp calls cleanStart and then loads its scene; its tear-down fails the test on any error
// line in the log (a broken set-up anywhere in the field shows as one).
#include "game/hero/CharacterHandler.h"
#include "game/level/GameManager.h"
#include "platform/core/Scene.h"
#include "platform/services/Log.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace test {

class SceneField : public ::testing::Test {
protected:
    // One frame is one physics step, so positions can be checked step by step.
    static constexpr float kStep = 0.02f;

    // A clean engine (time 0, nothing loaded), a fresh data folder named after the tag, the log captured.
    void cleanStart(const std::string& dataTag);
    // Loads a scene file in place of the current one, with the same data folder, and finds its hero and
    // level controller; nothing has run yet, so a test can change the scene's set-up first.
    void loadScene(const std::string& file);
    // Finds the hero and the level controller of a scene loaded anew (after NextLevel or Restart).
    void refind();
    // Fails on any error line in the log, then leaves a clean engine and no data folder.
    void TearDown() override;
    // Checks the last field and sets up a fresh one, for tables of cases.
    void reload();

    static void steps(int n = 1);
    static void seconds(float s);

    static px::GameObject& object(const std::string& path);
    static std::string text(const std::string& path);
    px::Vec3 position() const { return hero_->transform().position(); }

    // Targets that stand still, listed as the level lists them; their behaviour is off, so the hero
    // and the units only read their health.
    px::GameObject& enemyAt(px::Vec3 at, int health = 6);
    px::GameObject& wallAt(px::Vec3 at, int health = 7);
    px::GameObject& bossAt(px::Vec3 at, float health = 30);
    // A loose shield of either kind lying at a point, as its template makes it (with its own trigger).
    static px::GameObject& looseShield(const std::string& templatePath, px::Vec3 at);

    phalanx::CharacterHandler* hero_ = nullptr;
    phalanx::GameManager* level_ = nullptr;
    std::unique_ptr<px::LogCapture> log_;
};

}  // namespace test
