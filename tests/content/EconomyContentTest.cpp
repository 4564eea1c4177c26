// What the level scene gives the hero's zones: the well is a trigger zone, and the attack button
// waits hidden and shrunk to nothing until the attack area offers it.
#include "game/hero/CharacterHandler.h"
#include "game/level/GameManager.h"
#include "platform/content/Resources.h"
#include "platform/physics/Collider.h"
#include "platform/services/Storage.h"
#include "support/Engine.h"

#include <gtest/gtest.h>

namespace {

class EconomyContent : public ::testing::Test {
protected:
    void SetUp() override {
        test::resetEngine();
        px::storage().setDataDir(test::tempDir("economy-content"));
        std::string error;
        ASSERT_TRUE(px::scene().load(px::resources().file("scenes/level"), &error)) << error;
    }
    void TearDown() override {
        px::storage().setDataDir("");
        test::resetEngine();
    }
};

TEST_F(EconomyContent, TheWellIsATriggerZoneAndItsHealingEffectWaitsHidden) {
    px::GameObject* well = px::scene().findPath("Well");
    ASSERT_TRUE(well);
    EXPECT_EQ(well->tag, "Well");
    auto zone = well->getComponent<px::BoxCollider>();
    ASSERT_TRUE(zone);
    EXPECT_TRUE(zone->isTrigger);
    EXPECT_GE(zone->size.x, 2) << "wide enough to stand in beside the well";
    auto hero = px::scene().findPath("Player")->getComponent<phalanx::CharacterHandler>();
    EXPECT_FALSE(hero->healFx->activeSelf());
}

TEST_F(EconomyContent, TheAttackButtonStartsHiddenAndShrunk) {
    auto level = px::scene().findPath("GameManager")->getComponent<phalanx::GameManager>();
    for (bool started : {false, true}) {
        SCOPED_TRACE(started ? "after the level start" : "as loaded");
        if (started) test::step(1);
        EXPECT_FALSE(level->AttackBtn->activeSelf());
        EXPECT_EQ(level->AttackBtn->transform().localScale(), px::Vec3{}) << "it grows in when offered";
    }
}

}  // namespace
