// The boss from its template on the battle field: its taunt, its wait for the walls, its guard, the
// point each allied blow takes off its bar, and its death that wins the level and, once the body is
// gone, shows the capture area.
#include "game/units/UnitField.h"

#include "game/hero/CharacterHandler.h"
#include "game/units/BossHandler.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/ui/Widgets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using phalanx::BossHandler;

constexpr px::Vec3 kPost{0, 0, 8};

class BossTest : public test::UnitField {
protected:
    void SetUp() override {
        UnitField::SetUp();
        boss_ = &px::instantiate(px::Template("templates/Boss"), kPost, px::Quat::euler({0, 180, 0}));
        level_->Boss.emplace_back(*boss_);
        level_->BossTargetList.emplace_back(*boss_);
        level_->hasBoss = true;
        level_->BossObj = *boss_;
        steps(1);
    }
    BossHandler& boss() const { return *boss_->getComponent<BossHandler>(); }
    float bar() const { return boss().healthBarFill->fillAmount; }
    px::GameObject& ally(px::Vec3 at) { return place("templates/SpartanSword", at); }
    // An allied blow at the boss's chest: a thrown spear (with its damage) or a sword stroke.
    void spear(int damage = 1) { missile("templates/PlayerSpear", kPost + px::Vec3{0, 1.2f, 0}, damage); }
    void swordStroke(int damage = 1) {
        if (!sword_) sword_ = &sword(kPost + px::Vec3{0, 1.2f, -0.6f});
        swing(*sword_, damage);
    }

    px::GameObject* boss_ = nullptr;
    px::GameObject* sword_ = nullptr;
};

TEST_F(BossTest, TheTauntPlaysItsEffectAndItsEndLetsTheCameraGoBack) {
    level_->animateBossCam = true;
    boss().Taunt();
    seconds(0.6f);
    EXPECT_EQ(boss().myAnim->currentState(), "Taunt");
    EXPECT_TRUE(boss().tauntFX->isPlaying());
    EXPECT_TRUE(level_->animateBossCam);
    seconds(2.1f);
    EXPECT_FALSE(level_->animateBossCam);
    EXPECT_EQ(boss().myAnim->currentState(), "Idle");
}

TEST_F(BossTest, ItWaitsForTheWallsThenGuardsItsPostLikeAnEnemy) {
    ally(kPost - px::Vec3{0, 0, 3.5f});
    seconds(3);
    EXPECT_EQ(boss_->transform().position(), kPost) << "no move before it may fight";
    boss().canFight = true;
    seconds(1);
    EXPECT_LT(boss_->transform().position().z, kPost.z - 0.5f) << "it runs at the soldier";
}

TEST_F(BossTest, EngagesOnlyAlliedUnitsCloserThanSix) {
    for (float gap : {6.0f, 5.99f}) {
        SCOPED_TRACE(gap);
        reload();
        boss().canFight = true;
        ally(kPost - px::Vec3{0, 0, gap});
        steps(10);
        EXPECT_EQ(boss_->transform().position().z < kPost.z - 0.05f, gap < 6);
    }
}

TEST_F(BossTest, ItsHeavyWeaponCostsTheHeroTwo) {
    auto& hero = *object("Player").getComponent<phalanx::CharacterHandler>();
    const px::Vec3 heroAt = object("Player").transform().position();
    boss_->transform().setPosition(heroAt + px::Vec3{0, 0, 1.9f});
    boss().origPos = boss_->transform().position();
    boss().canFight = true;
    const float health = hero.SpartanHealth;
    seconds(3.5f);
    EXPECT_EQ(hero.SpartanHealth, health - 2);
}

// Each blow takes one point of thirty whatever its damage, even before the boss may fight; the
// 27th leaves the bar at exactly a tenth and the boss standing, the 28th kills it.
TEST_F(BossTest, TwentySevenBlowsOfAnyStrengthLeaveItStandingTheTwentyEighthKills) {
    px::LogCapture log;
    for (int blow = 1; blow <= 27; ++blow) {
        if (blow % 3 == 0) swordStroke(blow % 2 + 1);
        else spear(blow % 2 + 1);
    }
    steps(1);
    EXPECT_FLOAT_EQ(boss().BossHealth, 3);
    EXPECT_FLOAT_EQ(bar(), 0.1f);
    EXPECT_FALSE(boss().isDead);
    EXPECT_FALSE(level_->isPlayerWin);
    // Each spear's blow writes the bar as it stood before that blow.
    std::vector<std::string> written;
    for (const px::LogLine& line : log.lines())
        if (line.level == px::LogLevel::Info) written.push_back(line.text);
    ASSERT_EQ(written.size(), 18u);
    EXPECT_EQ(written.front(), "1");
    EXPECT_FLOAT_EQ(std::stof(written.back()), 5.0f / 30) << "the last spear, blow 26, found 25 points gone";

    spear(2);
    steps(1);
    EXPECT_TRUE(boss().isDead);
    EXPECT_FALSE(boss().healthBar->activeSelf());
    EXPECT_EQ(boss().myAnim->currentState(), "Death");
    EXPECT_TRUE(level_->isPlayerWin);
    EXPECT_TRUE(level_->BossIsDead);
    EXPECT_TRUE(level_->Boss.empty());
    EXPECT_TRUE(level_->BossTargetList.empty());
}

TEST_F(BossTest, TheCaptureAreaShowsWhenTheSunkBodyIsRemoved) {
    px::Ref<px::GameObject> body(*boss_);
    px::GameObject& capture = object("CaptureArea");
    for (int blow = 0; blow < 28; ++blow) spear();
    ASSERT_TRUE(boss().isDead);
    seconds(4.9f);
    EXPECT_TRUE(body);
    EXPECT_FALSE(capture.activeSelf());
    seconds(0.15f);
    EXPECT_FALSE(body);
    EXPECT_TRUE(capture.activeSelf());
}

}  // namespace
