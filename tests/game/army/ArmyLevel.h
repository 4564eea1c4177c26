#pragma once
// The real level scene for the army's tests: loaded from assets/scenes/level.json with a fresh data
// folder and started at a chosen level and hero rank, with barracks standing built at their sites as
// a paid site leaves them, and soldiers counted where they stand.
#include "game/army/BarracksHandler.h"
#include "game/army/RankHandler.h"
#include "game/hero/CharacterHandler.h"
#include "game/level/GameManager.h"
#include "game/level/UserData.h"
#include "game/units/SpartanHandler.h"
#include "platform/core/Scene.h"
#include "platform/services/Log.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace test {

class ArmyLevel : public ::testing::Test {
protected:
    static constexpr float kStep = 0.02f;

    void SetUp() override;
    void TearDown() override;
    // Loads the level scene (scene text from `sceneText` when given) with a fresh data folder; nothing
    // has run yet.
    void load(const std::string& sceneText = {});
    // The progress record before the first frame, as a save would leave it.
    phalanx::UserData& progress() const;
    // The level's first frame at a level number.
    void begin(int level = 1);
    // After a scene load (NextLevel, Restart): finds the hero, the level controller and the rank
    // handler of the new scene.
    void refind();

    static void steps(int n = 1);
    static void seconds(float s);

    // The barracks a paid site grows: "SpearBarracksSite1" gives "SpearBarracks1" at the site's
    // place, full size, its bar shown; the site is gone. It starts producing in the next frame.
    phalanx::BarracksHandler& build(const std::string& site);
    // The allied soldiers now in the army list (the hero not counted).
    std::vector<phalanx::SpartanHandler*> soldiers() const;
    // The children of the spear holder, in child order.
    static std::vector<px::GameObject*> spearPlaces();
    // Indexes (in the spear holder) of the places in a free-place list.
    static std::vector<int> indexes(const std::vector<px::Ref<px::GameObject>>& list);

    static px::GameObject& object(const std::string& path);
    static std::string text(const std::string& path);

    phalanx::CharacterHandler* hero_ = nullptr;
    phalanx::GameManager* level_ = nullptr;
    phalanx::RankHandler* rank_ = nullptr;
    std::unique_ptr<px::LogCapture> log_;
};

}  // namespace test
