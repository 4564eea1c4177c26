// Walls under the army's blows: thrown spears and swords that touch the wall's volume in a physics
// step, as they do in the battle. A wall takes seven blows of any kind and strength, flashes at each,
// and falls into debris that clears away.
#include "game/units/UnitField.h"

#include "game/units/WallHandler.h"
#include "platform/content/Template.h"
#include "platform/gfx/MeshRenderer.h"
#include "platform/physics/Collider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using phalanx::WallHandler;

constexpr px::Vec3 kWallAt{0, 1.1f, 10};

class WallTest : public test::UnitField {
protected:
    void SetUp() override {
        UnitField::SetUp();
        sword_ = nullptr;
        wall_ = &place("templates/Wall", kWallAt);
        steps(1);
    }

    WallHandler& wall() const { return *wall_->getComponent<WallHandler>(); }
    bool listed() const {
        return std::any_of(level_->wallList.begin(), level_->wallList.end(), [this](const auto& w) { return w == wall_; });
    }
    px::Color wood() const { return wall_->getComponent<px::MeshRenderer>()->materials[0]; }
    px::Color tips() const { return wall_->getComponent<px::MeshRenderer>()->materials[1]; }

    px::Ref<px::GameObject> throwSpear(int damage) { return missile("templates/PlayerSpear", kWallAt + px::Vec3{0, 0, -0.5f}, damage); }
    px::GameObject& swingSword(int damage) {
        if (!sword_) sword_ = &sword(kWallAt + px::Vec3{0, 0, -0.5f});
        swing(*sword_, damage);
        return *sword_;
    }

    // A blow by its letter: s / S a spear of damage 1 / 2, w / W a sword of damage 1 / 2.
    void strike(char blow) {
        if (blow == 's' || blow == 'S') throwSpear(blow == 'S' ? 2 : 1);
        else swingSword(blow == 'W' ? 2 : 1);
    }

    px::GameObject* wall_ = nullptr;
    px::GameObject* sword_ = nullptr;
};

TEST_F(WallTest, FallsOnTheSeventhBlowOfAnyMixAndStrengthAndLeavesTheListAtOnce) {
    for (const std::string mix : {"sssssss", "wwwwwww", "swswsws", "SSSSSSS", "WsWSwSw"}) {
        SCOPED_TRACE(mix);
        reload();
        px::Ref<px::GameObject> standing(*wall_);
        for (size_t i = 0; i + 1 < mix.size(); ++i) {
            strike(mix[i]);
            EXPECT_EQ(wall().WallHealth, 7 - static_cast<int>(i) - 1) << "after blow " << i + 1;
            EXPECT_TRUE(listed());
        }
        strike(mix.back());
        EXPECT_TRUE(level_->wallList.empty()) << "the list is empty, not holding a dead reference";
        EXPECT_FALSE(standing) << "the wall is removed with the frame of its last blow";
        EXPECT_NE(px::scene().find("WallDebris"), nullptr);
    }
}

TEST_F(WallTest, ASpearEndsInTheWallASwordDoesNot) {
    px::Ref<px::GameObject> spear = throwSpear(1);
    EXPECT_FALSE(spear);
    px::Ref<px::GameObject> sword(swingSword(1));
    EXPECT_TRUE(sword);
    EXPECT_EQ(wall().WallHealth, 5);
}

TEST_F(WallTest, OtherTriggersDoNotHurtIt) {
    px::GameObject& spear = px::instantiate(px::Template("templates/EnemySpear"), kWallAt, px::Quat::identity());
    steps(2);
    EXPECT_EQ(wall().WallHealth, 7);
    EXPECT_FALSE(spear.destroyed());
}

TEST_F(WallTest, EachBlowFlashesBothMaterialsTowardsWhiteAndBack) {
    const px::Color ownWood = wood(), ownTips = tips();
    throwSpear(1);
    seconds(0.3f);
    EXPECT_GT(wood().r, ownWood.r + 0.2f) << "the wood pales towards white";
    EXPECT_GT(tips().b, ownTips.b + 0.05f);
    seconds(0.25f);
    EXPECT_EQ(wood(), ownWood) << "a spear's flash is over after 0.5 s";
    EXPECT_EQ(tips(), ownTips);

    swingSword(1);
    seconds(0.3f);
    EXPECT_EQ(wood(), ownWood) << "a sword's flash is over after 0.3 s";
}

TEST_F(WallTest, ASecondBlowDuringAFlashStartsItAgainFromTheWallsOwnColours) {
    const px::Color ownWood = wood();
    throwSpear(1);
    seconds(0.26f);
    swingSword(1);
    // The spear's flash, started again with the sword's blow, runs 0.5 s from then: past the end of
    // both flashes as first made.
    seconds(0.32f);
    EXPECT_GT(wood().r, ownWood.r + 0.2f);
    seconds(0.2f);
    EXPECT_EQ(wood(), ownWood);
}

TEST_F(WallTest, TheDebrisAppearsAboveTheWallAndIsGoneTwoSecondsAfterTheFall) {
    for (int i = 0; i < 7; ++i) throwSpear(1);
    px::GameObject* debris = px::scene().find("WallDebris");
    ASSERT_NE(debris, nullptr);
    px::Ref<px::GameObject> left(*debris);
    seconds(1.9f);
    EXPECT_TRUE(left);
    seconds(0.15f);
    EXPECT_FALSE(left);
}

// A swordsman who has walked up to attack range of the wall (his distance to its middle just below
// 2.25, as his fight measures it) reaches its volume with his sword, from the front or at a slant.
TEST_F(WallTest, ASwordSwungFromAttackRangeReachesTheWall) {
    for (float slant : {0.0f, 30.0f, 60.0f}) {
        SCOPED_TRACE(slant);
        reload();
        const float flat = std::sqrt(2.24f * 2.24f - kWallAt.y * kWallAt.y);
        const float turn = slant * 3.14159265f / 180;
        const px::Vec3 at{kWallAt.x - flat * std::sin(turn), 0, kWallAt.z - flat * std::cos(turn)};
        px::GameObject& soldier = place("templates/SpartanSword", at);
        soldier.transform().lookAt({kWallAt.x, 0, kWallAt.z});
        steps(1);
        soldier.transform().find("SwordHandler")->gameObject().getComponent<px::CapsuleCollider>()->setEnabled(true);
        steps(2);
        EXPECT_EQ(wall().WallHealth, 6);
    }
}

}  // namespace
