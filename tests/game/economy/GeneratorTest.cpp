// A weapon forge on the real level turning the enemy shields the hero leaves on it into crates: one
// every two seconds, newest shield first, each crate of the forge's kind hopping onto the next bay
// of its rack, layers of fifteen stacked 0.7 apart, a taken crate's slot filled next.
#include "game/economy/GeneratorHandler.h"
#include "platform/gfx/MeshRenderer.h"
#include "platform/tween/Tweens.h"
#include "support/LevelField.h"

#include <cmath>
#include <string>

namespace {

using phalanx::GeneratorHandler;
using test::LevelField;

// A forge built beside the hero's start, and a heap of enemy shields on the way to it.
constexpr px::Vec3 kForge{4, 1.02f, -22};
constexpr px::Vec3 kHeap{1.5f, 0, -24};

class Forge : public LevelField {
protected:
    // Picks up enemy shields and leaves them all on the forge.
    void deposit(GeneratorHandler& forge, int count) {
        collect(kEnemyShield, count, kHeap);
        walkTo(forgeZone(forge));
        seconds(0.05f * static_cast<float>(count) + 0.05f);
        ASSERT_EQ(enemyCarried(), 0);
    }
    static std::string label(const GeneratorHandler& forge) { return forge.resourceTxt->text; }
    static bool effectsPlaying(const GeneratorHandler& forge) { return forge.smokeFx->isPlaying() && forge.flameFx->isPlaying(); }
    static void expectNear(px::Vec3 actual, px::Vec3 expected) {
        EXPECT_NEAR(actual.x, expected.x, 1e-3f);
        EXPECT_NEAR(actual.y, expected.y, 1e-3f);
        EXPECT_NEAR(actual.z, expected.z, 1e-3f);
    }
};

TEST_F(Forge, WithNothingWaitingItShowsZeroPlaysNoEffectAndStillLooksEveryTwoSeconds) {
    begin();
    log_->clear();
    GeneratorHandler& forge = forgeAt(kForge, true);
    steps(1);
    EXPECT_EQ(label(forge), "0 /20");
    seconds(6.1f);
    EXPECT_EQ(log_->count(px::LogLevel::Info, "Called!"), 4) << "at 0, 2, 4 and 6 s";
    EXPECT_FALSE(forge.smokeFx->isPlaying());
    EXPECT_FALSE(forge.flameFx->isPlaying());
    EXPECT_EQ(forge.weaponCount, 0);
    EXPECT_TRUE(px::scene().findAllWithTag("SpearCrate").empty());
}

TEST_F(Forge, EachCycleForgesTheNewestShieldIntoACrateOfItsKindThatHopsOntoTheNextBay) {
    struct Kind {
        bool spear;
        const char* tag;
    };
    for (const Kind& k : {Kind{true, "SpearCrate"}, Kind{false, "SwordCrate"}}) {
        SCOPED_TRACE(k.tag);
        TearDown();
        SetUp();
        begin();
        GeneratorHandler& forge = forgeAt(kForge, k.spear, false);
        deposit(forge, 3);
        steps(1);
        EXPECT_EQ(label(forge), "3 /20");
        ASSERT_EQ(forge.currentResources.size(), 3u);
        const px::Ref<px::GameObject> newest = forge.currentResources.back();
        const px::Ref<px::GameObject> oldest = forge.currentResources.front();

        forge.StartProduction();
        ASSERT_EQ(forge.currentweapon.size(), 1u);
        px::GameObject& crate = *forge.currentweapon[0];
        EXPECT_EQ(crate.tag, k.tag);
        EXPECT_EQ(crate.child(0).child(0).getComponent<px::SpriteRenderer>()->sprite, k.spear ? forge.spearSprite : forge.swordSprite);
        expectNear(crate.transform().position(), forge.refOb->transform().position());
        EXPECT_NEAR(crate.transform().eulerAngles().y, 270, 0.01f);
        EXPECT_TRUE(effectsPlaying(forge));
        steps(1);
        EXPECT_FALSE(newest) << "the newest waiting shield is used first";
        EXPECT_TRUE(oldest);
        EXPECT_EQ(label(forge), "2 /20");

        // The hop: above the straight path halfway, on the first bay after 0.5 s.
        const px::Vec3 from = forge.refOb->transform().position();
        const px::Vec3 bay0 = forge.weaponBayList[0]->transform().position();
        seconds(0.23f);
        EXPECT_GT(crate.transform().position().y, (from.y + bay0.y) / 2 + 0.5f);
        seconds(0.3f);
        expectNear(crate.transform().position(), bay0);

        // One crate per two seconds; the effects stop once nothing is left to forge.
        seconds(1.5f);
        ASSERT_EQ(forge.weaponCount, 2);
        EXPECT_TRUE(effectsPlaying(forge));
        seconds(2.6f);
        ASSERT_EQ(forge.weaponCount, 3);
        expectNear(forge.currentweapon[1]->transform().position(), forge.weaponBayList[1]->transform().position());
        expectNear(forge.currentweapon[2]->transform().position(), forge.weaponBayList[2]->transform().position());
        EXPECT_FALSE(oldest);
        EXPECT_EQ(label(forge), "0 /20");
        EXPECT_EQ(forge.resourceCount, 0);
        EXPECT_TRUE(forge.currentResources.empty());
        seconds(2);
        EXPECT_FALSE(forge.smokeFx->isPlaying());
        EXPECT_FALSE(forge.flameFx->isPlaying());
        EXPECT_EQ(forge.weaponCount, 3);
    }
}

TEST_F(Forge, CratesFillFifteenBaysAndThenStackALayerHigherEachTime) {
    begin();
    GeneratorHandler& forge = forgeAt(kForge, true, false);
    deposit(forge, 31);
    steps(1);
    EXPECT_EQ(label(forge), "31 /20") << "one visit may take the forge past its limit";
    forge.StartProduction();
    seconds(31 * 2.0f);
    ASSERT_EQ(forge.weaponCount, 31);
    const px::Vec3 bay0 = forge.weaponBayList[0]->transform().position();
    expectNear(forge.currentweapon[15]->transform().position(), bay0 + px::Vec3{0, 0.7f, 0});
    expectNear(forge.currentweapon[30]->transform().position(), bay0 + px::Vec3{0, 1.4f, 0});
    expectNear(forge.currentweapon[29]->transform().position(), forge.weaponBayList[14]->transform().position() + px::Vec3{0, 0.7f, 0});
}

TEST_F(Forge, TheSlotOfATakenCrateIsTheNextOneFilled) {
    begin();
    GeneratorHandler& forge = forgeAt(kForge, true, false);
    deposit(forge, 4);
    forge.StartProduction();
    seconds(4.7f);
    ASSERT_EQ(forge.weaponCount, 3);

    // A soldier takes the newest crate, as a new soldier of the forge's kind does.
    px::GameObject& taken = *forge.currentweapon.back();
    forge.currentweapon.pop_back();
    px::tweens().kill(taken);
    px::destroy(taken);
    --forge.weaponCount;

    seconds(2);
    ASSERT_EQ(forge.weaponCount, 3);
    expectNear(forge.currentweapon[2]->transform().position(), forge.weaponBayList[2]->transform().position());
}

}  // namespace
