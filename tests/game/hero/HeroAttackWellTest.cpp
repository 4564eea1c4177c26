// The hero in the attack area and at the well on the real level: the attack button is offered once
// he stands in the area with a soldier in the army, and taken back at once when he leaves; the well
// heals him to a plain 10 while his bar fills.
#include "platform/content/Template.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Widgets.h"
#include "support/LevelField.h"

#include <algorithm>

namespace {

using test::LevelField;

constexpr px::Vec3 kAttackArea{0, 0, 1.5f};
constexpr px::Vec3 kWell{-11, 0, -15};

class HeroAttackAndWell : public LevelField {
protected:
    px::GameObject& button() const { return *level().AttackBtn; }
    float buttonScale() const { return button().transform().localScale().x; }
    // A spear soldier waiting at his place in the formation, listed in the army as a barracks lists
    // the soldiers it makes.
    void soldierInArmy() {
        px::GameObject& place = object("PositionSpearHandler/Place1");
        px::GameObject& soldier = px::instantiate(px::Template("templates/SpartanSpear"), place.transform().position(), px::Quat::identity());
        level().playerArmyList.emplace_back(soldier);
    }
};

TEST_F(HeroAttackAndWell, TheAttackButtonStartsHiddenAndIsOfferedOnlyWithASoldierInTheArmy) {
    for (bool soldier : {false, true}) {
        SCOPED_TRACE(soldier ? "a soldier waiting" : "the hero alone");
        TearDown();
        SetUp();
        begin();
        EXPECT_FALSE(button().activeSelf());
        if (soldier) soldierInArmy();
        level().attackTutorial->setActive(true);
        level().attackArrow->setActive(true);

        // Running through the area with the finger down offers nothing.
        runTo(kAttackArea + px::Vec3{0, 0, -0.8f});
        runTo(kAttackArea + px::Vec3{0, 0, 0.5f});
        EXPECT_FALSE(button().activeSelf());
        EXPECT_FALSE(level().attackTutorial->activeSelf()) << "the hint goes as he comes in";
        EXPECT_FALSE(level().attackArrow->activeSelf());

        walkTo(kAttackArea);
        float largest = 0;
        for (int i = 0; i < 25; ++i) {
            steps(1);
            largest = std::max(largest, buttonScale());
        }
        EXPECT_EQ(button().activeSelf(), soldier);
        EXPECT_EQ(hero().canAttack, soldier);
        if (soldier) {
            EXPECT_GT(largest, 1.01f) << "it grows in with an overshoot";
            EXPECT_FLOAT_EQ(buttonScale(), 1);
        }
    }
}

TEST_F(HeroAttackAndWell, TheAttackButtonVanishesAtOnceWhenHeLeavesEvenWhileStillGrowing) {
    begin();
    soldierInArmy();
    // He runs in, turns back and stops facing out, just inside the area's near edge; then he walks out.
    runTo(kAttackArea + px::Vec3{0, 0, 0.5f});
    walkTo(kAttackArea + px::Vec3{0, 0, -1.5f}, 0.07f);
    ASSERT_TRUE(button().activeSelf());
    steps(2);
    ASSERT_GT(buttonScale(), 0);
    ASSERT_LT(buttonScale(), 1) << "still growing";
    for (int i = 0; i < 30 && hero().isOnSite; ++i) {
        steer(180);
        steps(1);
    }
    ASSERT_FALSE(hero().isOnSite) << "he has left";
    EXPECT_FALSE(hero().canAttack);
    EXPECT_FLOAT_EQ(buttonScale(), 0);
    lift();
    seconds(0.4f);
    EXPECT_FLOAT_EQ(buttonScale(), 0) << "and stays gone";
}

TEST_F(HeroAttackAndWell, TheWellHealsToTenWhileTheBarFillsAndItsEffectShowsMeanwhile) {
    begin();
    // Hurt, at a rank whose maximum is above 10.
    hero().SpartanMaxHealth = 14;
    hero().SpartanHealth = 4;
    hero().healthBarFill->fillAmount = 0.25f;
    px::GameObject& effect = *hero().healFx;

    // He heals from his first step in the well, running or not, and the effect shows meanwhile.
    runTo(kWell);
    lift();
    ASSERT_TRUE(effect.activeSelf());
    float fullAtFill = -1;
    int healingSteps = 0;
    for (; healingSteps < 200 && effect.activeSelf(); ++healingSteps) {
        const float health = hero().SpartanHealth, fill = hero().healthBarFill->fillAmount;
        steps(1);
        if (!effect.activeSelf()) break;
        EXPECT_NEAR(hero().healthBarFill->fillAmount - fill, 0.01f, 1e-4f) << "half the bar a second";
        if (health < 10) {
            EXPECT_NEAR(hero().SpartanHealth - health, std::min(0.1f, 10 - health), 1e-4f) << "5 a second";
        }
        if (fullAtFill < 0 && hero().SpartanHealth >= 10) fullAtFill = hero().healthBarFill->fillAmount;
        EXPECT_LE(hero().SpartanHealth, 10);
    }
    EXPECT_GE(hero().healthBarFill->fillAmount, 1);
    EXPECT_FALSE(effect.activeSelf()) << "hidden once the bar is full";
    EXPECT_FLOAT_EQ(hero().SpartanHealth, 10) << "the well heals to 10, not to his maximum";
    EXPECT_NEAR(fullAtFill, 0.85f, 0.011f) << "health is at 10 while the bar still fills";
}

TEST_F(HeroAttackAndWell, LeavingTheWellWhileHealingHidesItsEffect) {
    begin();
    hero().SpartanHealth = 2;
    hero().healthBarFill->fillAmount = 0.2f;
    walkTo(kWell);
    steps(3);
    ASSERT_TRUE(hero().healFx->activeSelf());
    runTo(kWell + px::Vec3{0, 0, -3.5f});
    EXPECT_FALSE(hero().healFx->activeSelf());
    EXPECT_LT(hero().healthBarFill->fillAmount, 1);
}

}  // namespace
