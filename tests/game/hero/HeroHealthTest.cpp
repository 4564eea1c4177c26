// The hero's health as weapons touch him: the bar, blood, his fall and the joystick while he lies
// dead, his return at the resurrection point, the health of each rank, and the sword that his attack
// clip switches on and off.
#include "HeroField.h"

#include "game/units/EnemySpearHandler.h"
#include "platform/anim/Animator.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using test::HeroField;

// Tests here follow one pattern: set the hero's health, put a weapon on him, run a physics step,
// then read health, bar, blood and army. Nothing is hurt until that step runs, so health must be
// set before it. Tests that loop over cases call reload() and begin() for each one, so blood,
// death and rank never carry over into the next.
class HeroHealth : public HeroField {
protected:
    // A weapon of the given tag touching him at chest height; it hits in the next physics step.
    px::GameObject& weapon(const std::string& tag) {
        auto& w = px::scene().createObject(tag);
        w.tag = tag;
        // The place is taken from where he stands at the time of the call, so a test that moves
        // him must move him first.
        w.transform().setPosition(position() + px::Vec3{0, 1, 0.2f});
        auto& trigger = w.addComponent<px::BoxCollider>();
        trigger.setTrigger(true);
        trigger.setSize({0.2f, 0.2f, 0.6f});
        if (tag == "EnemySpear") {
            px::scene().createObject("Shaft", &w);
            // The handler is switched off, but its hasHit flag can still be set and decides
            // whether the touch counts.
            w.addComponent<phalanx::EnemySpearHandler>().setEnabled(false);
        }
        return w;
    }
    static int bloodCount() {
        int n = 0;
        // Objects already marked destroyed are skipped, so only blood still in the scene counts.
        px::scene().forEachObject([&](px::GameObject& o) { n += o.name == "BloodFx" && !o.destroyed(); });
        return n;
    }
    float fill() const { return hero_->healthBarFill->fillAmount; }
    bool inArmy() const {
        const auto& army = level_->playerArmyList;
        // Matches by object identity, so other soldiers in the list make no difference.
        return std::any_of(army.begin(), army.end(), [&](const px::Ref<px::GameObject>& u) { return u == &hero_->gameObject(); });
    }
    px::Animator& animator() const { return *hero_->animator; }
};

TEST_F(HeroHealth, EachWeaponTakesItsShareAndTheBarFollows) {
    struct Case {
        const char* weapon;
        float before, after, fill;
        bool dies;
    };
    // Sword and spear take 1, the boss's weapon 2. From 10 the bar shows the remainder over 10: 10
    // - 2 = 8 gives 0.8. The boss's blow at 1 stops at 0, while the sword at 0.5 leaves -0.5; the
    // bar is empty and he dies in both cases.
    const Case cases[] = {
        {"EnemySword", 10, 9, 0.9f, false},
        {"EnemySpear", 10, 9, 0.9f, false},
        {"BossWeapon", 10, 8, 0.8f, false},
        {"BossWeapon", 1, 0, 0, true},        // not below 0
        {"EnemySword", 0.5f, -0.5f, 0, true},  // a part point left after a well: the bar shows empty
        {"EnemySpear", 1, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.weapon) + " at " + std::to_string(c.before));
        reload();
        begin();
        hero_->SpartanHealth = c.before;
        weapon(c.weapon);
        steps(1);
        EXPECT_FLOAT_EQ(hero_->SpartanHealth, c.after);
        EXPECT_NEAR(fill(), c.fill, 1e-6f);
        EXPECT_EQ(hero_->isDead, c.dies);
        EXPECT_EQ(bloodCount(), 1);
        EXPECT_NEAR(px::scene().find("BloodFx")->transform().position().y, position().y + 1, 1e-4f) << "just above his feet";
    }
}

TEST_F(HeroHealth, AThrownSpearHitsOnceAndIsGone) {
    begin();
    px::GameObject& spear = weapon("EnemySpear");
    // A Ref turns false once its object is destroyed, so it can still be asked after the step,
    // when the plain reference must not be used.
    const px::Ref<px::GameObject> spearRef(spear);
    steps(1);
    EXPECT_FALSE(spearRef) << "destroyed at the end of the step's frame";
    EXPECT_FLOAT_EQ(hero_->SpartanHealth, 9);

    // A spear that has already hit (another soldier's, say) does nothing when it touches him.
    px::GameObject& spent = weapon("EnemySpear");
    spent.getComponent<phalanx::EnemySpearHandler>()->hasHit = true;
    steps(1);
    EXPECT_TRUE(px::Ref<px::GameObject>(spent));
    EXPECT_FLOAT_EQ(hero_->SpartanHealth, 9);
    // Still the one splash from the first spear: the spent one adds no blood.
    EXPECT_EQ(bloodCount(), 1);
}

TEST_F(HeroHealth, TwoSpearsInOneStepAtOneHealthBothBleedButOnlyTheFirstCounts) {
    begin();
    hero_->SpartanHealth = 1;
    // Both spears exist before the step, so both touches fall in the same one. The second finds
    // him already dead: it bleeds and is used up, but health stays at 0 instead of going to -1.
    const px::Ref<px::GameObject> first(weapon("EnemySpear")), second(weapon("EnemySpear"));
    steps(1);
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    EXPECT_EQ(bloodCount(), 2);
    EXPECT_FLOAT_EQ(hero_->SpartanHealth, 0);
    EXPECT_TRUE(hero_->isDead);
}

TEST_F(HeroHealth, AFallenHeroLiesStillOutOfTheArmyAndTheJoystickDependsOnWhoKilledHim) {
    struct Case {
        const char* weapon;
        bool ringOnTouch;
    };
    for (const Case& c : {Case{"EnemySword", false}, Case{"EnemySpear", false}, Case{"BossWeapon", true}}) {
        SCOPED_TRACE(c.weapon);
        reload();
        begin();
        // He is being steered when he is hit, so the ring is showing and its disappearance below
        // is really caused by his death.
        pull({0, 100});
        steps(5);
        hero_->SpartanHealth = 1;
        weapon(c.weapon);
        steps(1);
        ASSERT_TRUE(hero_->isDead);
        EXPECT_FALSE(hero_->healthBar->activeSelf());
        EXPECT_EQ(animator().currentState(), "Death");
        EXPECT_FALSE(inArmy());
        EXPECT_FALSE(ringShown()) << "the joystick let go of him";
        EXPECT_FALSE(stick_->isControlled);
        EXPECT_TRUE(hero_->playerRigidbody->isSleeping());
        const px::Vec3 fallen = position();

        // The finger held since before his death is lifted first, which makes the pull that
        // follows a new touch. Only after the boss's blow does that touch bring the ring back, and
        // even then he stays where he fell.
        up(kRest + px::Vec2{0, 100});
        pull({100, 0});
        steps(20);
        EXPECT_EQ(ringShown(), c.ringOnTouch);
        EXPECT_NEAR(std::hypot(position().x - fallen.x, position().z - fallen.z), 0, 1e-3f) << "he does not move";
        up(kRest + px::Vec2{100, 0});
    }
}

TEST_F(HeroHealth, TwoSecondsAfterHisFallHeRisesAtTheResurrectionPointWithFullHealth) {
    begin();
    // A maximum other than 10 shows that he returns with his own maximum, not a fixed amount.
    hero_->SpartanMaxHealth = 14;
    hero_->SpartanHealth = 1;
    weapon("EnemySword");
    steps(1);
    ASSERT_TRUE(hero_->isDead);
    const px::Vec3 point = px::scene().find("RessurectionPoint")->transform().position();

    seconds(1.9f);
    EXPECT_TRUE(hero_->isDead);
    // A step is 0.02 s, so these six go from 1.9 s to 2.02 s after the fall, just past the two
    // seconds.
    steps(6);
    EXPECT_FALSE(hero_->isDead);
    EXPECT_NEAR(position().x, point.x, 1e-4f);
    EXPECT_NEAR(position().z, point.z, 1e-4f);
    EXPECT_LT(position().y, 0.06f);
    EXPECT_FLOAT_EQ(hero_->SpartanHealth, 14);
    EXPECT_TRUE(hero_->healthBar->activeSelf());
    EXPECT_FLOAT_EQ(fill(), 1);
    EXPECT_TRUE(inArmy());
    EXPECT_NE(animator().currentState(), "Death");

    // Touches steer him again.
    pull({0, 100});
    steps(10);
    EXPECT_GT(position().z - point.z, 0.5f);
}

TEST_F(HeroHealth, EachRankSetsHisHealthAndHealsHimFully) {
    struct Case {
        int rankIndex;
        float health;  // health and maximum after the call
    };
    // Ranks 0 to 7 give 10 + 2 x rank, so rank 3 gives 16 and rank 7 gives 24. With 8 and -1 the
    // maximum stays at the 5 set below.
    for (const Case& c : {Case{0, 10}, Case{1, 12}, Case{3, 16}, Case{7, 24}, Case{8, 5}, Case{-1, 5}}) {
        SCOPED_TRACE(c.rankIndex);
        reload();
        begin();
        hero_->SpartanHealth = 2;
        hero_->SpartanMaxHealth = 5;
        hero_->healthBarFill->fillAmount = 0.4f;
        hero_->UpgradeCharacter(c.rankIndex);
        EXPECT_FLOAT_EQ(hero_->SpartanMaxHealth, c.health);
        // An index outside 0 to 7 leaves health at 2 as well, though the bar still fills and the
        // effect still plays.
        EXPECT_FLOAT_EQ(hero_->SpartanHealth, c.rankIndex >= 0 && c.rankIndex <= 7 ? c.health : 2);
        EXPECT_FLOAT_EQ(fill(), 1) << "the bar fills in every case";
        EXPECT_TRUE(hero_->rankUpFx->isPlaying());
    }
}

// The rank logic calls it in its own level start, before the first frame's work.
TEST_F(HeroHealth, AtLevelStartRankZeroGivesTenAndPlaysTheRankEffect) {
    hero_->SpartanHealth = 3;
    // Called before begin(), so the start-ups run after it and must neither undo the new health
    // nor stop the effect.
    hero_->UpgradeCharacter(0);
    begin();
    steps(5);
    EXPECT_FLOAT_EQ(hero_->SpartanHealth, 10);
    EXPECT_FLOAT_EQ(hero_->SpartanMaxHealth, 10);
    EXPECT_FALSE(hero_->rankUpFx->particles().empty()) << "the effect is out";
}

TEST_F(HeroHealth, TheAttackClipSwitchesTheSwordOnAndOffWhileHeSwings) {
    px::GameObject& enemy = enemyAt(position() + px::Vec3{0, 0, 1.5f});
    begin();
    const px::CapsuleCollider& sword = *hero_->mySwordCollider;
    EXPECT_FALSE(sword.enabled());
    int switchedOn = 0, switchedOff = 0;
    bool was = false;
    for (int i = 0; i < 100; ++i) {  // two seconds: two full swings and a half
        steps(1);
        // Counts changes rather than steps, so a sword that stays on for several steps adds one.
        if (sword.enabled() != was) (sword.enabled() ? switchedOn : switchedOff)++;
        was = sword.enabled();
    }
    EXPECT_EQ(animator().currentState(), "Attack");
    EXPECT_EQ(switchedOn, 3);
    // The third swing may still have the sword on when the loop ends, so two or three switches off
    // are both right.
    EXPECT_GE(switchedOff, 2);

    // The target out of reach, the swing stops with the sword off.
    enemy.transform().setPosition(position() + px::Vec3{0, 0, 2.5f});
    steps(1);
    EXPECT_FALSE(sword.enabled());
    EXPECT_FALSE(animator().getBool("isAttacking"));
}

}  // namespace
