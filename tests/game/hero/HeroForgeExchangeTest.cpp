// The hero at a forge and at the shield exchange on the real level: the forge takes every enemy
// shield he carries when it holds fewer than twenty, laid on its two bays in turn; the exchange swaps
// his own shields for enemy shields one at a time.
#include "game/economy/GeneratorHandler.h"
#include "platform/audio/Audio.h"
#include "platform/tween/Tweens.h"
#include "support/LevelField.h"

#include <string>
#include <vector>

namespace {

using phalanx::GeneratorHandler;
using test::LevelField;

constexpr px::Vec3 kForge{4, 1.02f, -22};
constexpr px::Vec3 kExchange{4, 1.02f, -20};
constexpr px::Vec3 kHeap{1.5f, 0, -24};
constexpr const char* kOwnCounter = "Canvas/GameUI/PlayerShieldCounter/Count";
constexpr const char* kEnemyCounter = "Canvas/GameUI/EnemyShieldCounter/Count";

class HeroAtForge : public LevelField {
protected:
    // Brings `count` enemy shields to the forge and stops there.
    void bring(GeneratorHandler& forge, int count) {
        collect(kEnemyShield, count, kHeap);
        walkTo(forgeZone(forge));
        seconds(0.05f * static_cast<float>(count) + 0.05f);
    }
};

TEST_F(HeroAtForge, AForgeBelowTwentyTakesEveryEnemyShieldHeCarriesAndAtTwentyNone) {
    struct Case {
        int waiting;
        int taken;
    };
    for (const Case& c : {Case{19, 5}, Case{20, 0}}) {
        SCOPED_TRACE(std::to_string(c.waiting) + " waiting");
        TearDown();
        SetUp();
        begin();
        GeneratorHandler& forge = forgeAt(kForge, true, false);
        bring(forge, c.waiting);
        ASSERT_EQ(forge.resourceCount, c.waiting);
        collect(kOwnShield, 2, kHeap);
        px::AudioCapture heard;
        bring(forge, 5);
        EXPECT_EQ(heard.asked("ShieldPay"), c.taken) << "a tick for each shield landing on a bay";
        EXPECT_EQ(forge.resourceCount, c.waiting + c.taken);
        EXPECT_EQ(forge.resourceCtr, c.waiting + c.taken);
        EXPECT_EQ(static_cast<int>(forge.currentResources.size()), c.waiting + c.taken);
        EXPECT_EQ(enemyCarried(), 5 - c.taken);
        EXPECT_EQ(ownCarried(), 2) << "own shields are no forge's";
        EXPECT_EQ(text(kEnemyCounter), std::to_string(5 - c.taken));
        EXPECT_EQ(hero().helmetCount, 2 + 5 - c.taken);
    }
}

TEST_F(HeroAtForge, ShieldsLieOnTheTwoBaysInTurnEachPairHigherEvenAfterSomeWereForged) {
    begin();
    GeneratorHandler& forge = forgeAt(kForge, true, false);
    bring(forge, 4);
    const px::Vec3 bay0 = forge.depositBayList[0]->transform().position();
    const px::Vec3 bay1 = forge.depositBayList[1]->transform().position();
    const std::vector<px::Vec3> expected = {bay0, bay1, bay0 + px::Vec3{0, 0.1f, 0}, bay1 + px::Vec3{0, 0.1f, 0}};
    ASSERT_EQ(forge.currentResources.size(), 4u);
    // The top shield of his stack went first, so it lies lowest.
    for (size_t k = 0; k < 4; ++k) {
        px::GameObject& shield = *forge.currentResources[k];
        EXPECT_EQ(shield.parent(), nullptr) << "no longer on his back";
        const px::Vec3 at = shield.transform().position();
        EXPECT_NEAR(at.x, expected[k].x, 1e-4f) << k;
        EXPECT_NEAR(at.y, expected[k].y, 1e-4f) << k;
        EXPECT_NEAR(at.z, expected[k].z, 1e-4f) << k;
    }

    // One is forged (the newest), and the next one brought still goes on top: the count of shields
    // ever left on the forge picks the place.
    forge.StartProduction();
    steps(2);
    ASSERT_EQ(forge.resourceCount, 3);
    bring(forge, 1);
    ASSERT_EQ(forge.resourceCtr, 5);
    const px::Vec3 fifth = forge.currentResources.back()->transform().position();
    EXPECT_NEAR(fifth.y, bay0.y + 0.2f, 1e-4f);
    EXPECT_NEAR(fifth.x, bay0.x, 1e-4f);
}

TEST_F(HeroAtForge, TheExchangeSwapsOneOwnShieldForAnEnemyShieldEveryThreeTenthsOfASecond) {
    begin();
    exchangeAt(kExchange);
    collect(kOwnShield, 3, kHeap);
    const std::vector<px::Ref<px::GameObject>> own = hero().playerShieldList;

    // Counter pairs (own, enemy) as they change, with the step at which each change was seen.
    std::vector<std::pair<std::string, std::string>> counters;
    std::vector<int> at;
    walkTo({kExchange.x, 0, kExchange.z});
    for (int i = 0; i < 80; ++i) {
        std::pair<std::string, std::string> now{text(kOwnCounter), text(kEnemyCounter)};
        if (counters.empty() || counters.back() != now) {
            counters.push_back(now);
            at.push_back(i);
        }
        steps(1);
    }
    using P = std::pair<std::string, std::string>;
    EXPECT_EQ(counters, (std::vector<P>{{"3", "0"}, {"2", "1"}, {"1", "2"}, {"0", "3"}}));
    ASSERT_EQ(at.size(), 4u);
    // The first swap began as he came in; after it, 0.3 s of flight each and up to one step before the
    // next one leaves.
    for (size_t i = 2; i < at.size(); ++i) {
        EXPECT_GE(at[i] - at[i - 1], 15) << i;
        EXPECT_LE(at[i] - at[i - 1], 17) << i;
    }

    for (const auto& shield : own) EXPECT_FALSE(shield) << "the own shields are gone";
    ASSERT_EQ(enemyCarried(), 3);
    EXPECT_EQ(ownCarried(), 0);
    EXPECT_EQ(hero().helmetCount, 3);
    EXPECT_EQ(hero().shieldList.size(), 3u);
    for (const auto& swapped : hero().enemyShieldList) {
        EXPECT_EQ(swapped->name, "EnemyShield");
        EXPECT_EQ(swapped->parent(), hero().shieldHolder.get()) << "on his back";
        EXPECT_FALSE(swapped->getComponent<px::Collider>()->enabled()) << "he does not pick it up again";
    }
    // Stacked 0.05 apart, the first at the height of his count once it had come.
    const float h = hero().shieldHolder->transform().localPosition().y;
    EXPECT_NEAR(hero().enemyShieldList[0]->transform().localPosition().y, h + 0.05f, 1e-4f);
}

TEST_F(HeroAtForge, TheExchangeGoesOnWhileHeRunsThroughIt) {
    begin();
    exchangeAt(kExchange);
    collect(kOwnShield, 3, kHeap);
    runTo({kExchange.x, 0, kExchange.z - 1.5f});
    runTo({kExchange.x, 0, kExchange.z + 2.5f});
    lift();
    seconds(1);
    EXPECT_GE(enemyCarried(), 1);
    EXPECT_EQ(enemyCarried() + ownCarried(), 3);
}

}  // namespace
