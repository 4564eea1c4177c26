// The attack order as the player gives it: a tap on the attack button sends the army of that moment
// in and marks the hero as attacking; a second tap changes nothing more, and later units stay put.
#include "game/units/UnitField.h"

#include "game/hero/CharacterHandler.h"
#include "game/units/ChariotHandler.h"
#include "game/units/SpartanHandler.h"

#include <gtest/gtest.h>

namespace {

using phalanx::ChariotHandler;
using phalanx::SpartanHandler;

// Places two soldiers and a chariot beside the hero, then reads their attack flags as one value,
// so a test can compare the whole army before and after a tap.
class AttackOrderTest : public test::UnitField {
protected:
    void SetUp() override {
        // Has to come first: the Player looked up next, and the level that the placed units are
        // listed in, exist only once the base set-up has run.
        UnitField::SetUp();
        hero_ = px::scene().find("Player")->getComponent<phalanx::CharacterHandler>().get();
        spearman_ = &place("templates/SpartanSpear", {-2, 0, 0});
        chariot_ = &place("templates/Chariot", {3, 0, 0});
        swordsman_ = &place("templates/SpartanSword", {2, 0, 0});
        steps(1);
    }

    // The flags in one comparable value; a test builds the expected one in this same field order.
    struct Order {
        bool heroAttacking, circleShown, spearman, chariot, swordsman;
        bool operator==(const Order&) const = default;
    };
    Order order() const {
        return {hero_->isAttacking, hero_->powerUpCircle->activeSelf(), spearman_->getComponent<SpartanHandler>()->Attack,
                chariot_->getComponent<ChariotHandler>()->Attack, swordsman_->getComponent<SpartanHandler>()->Attack};
    }

    phalanx::CharacterHandler* hero_ = nullptr;
    px::GameObject* spearman_ = nullptr;
    px::GameObject* chariot_ = nullptr;
    px::GameObject* swordsman_ = nullptr;
};

TEST_F(AttackOrderTest, TheButtonSendsEverySoldierAndChariotAndMarksTheHero) {
    // All false before the tap, so the five true flags below can only come from the order.
    EXPECT_EQ(order(), (Order{false, false, false, false, false}));
    orderAttack();
    EXPECT_EQ(order(), (Order{true, true, true, true, true}));
}

TEST_F(AttackOrderTest, UnitsMadeAfterTheOrderStayPutAndASecondTapChangesNothingElse) {
    orderAttack();
    px::GameObject& late = place("templates/SpartanSword", {0, 0, -2});
    steps(5);
    EXPECT_FALSE(late.getComponent<SpartanHandler>()->Attack) << "the order went to the army of its moment";

    // Taken after the late unit was placed but without its flag, since order() reads just the
    // units from SetUp. The second tap can therefore send the late one in while this snapshot
    // still has to match.
    const Order first = order();
    const size_t army = level_->playerArmyList.size();
    orderAttack();
    EXPECT_EQ(order(), first);
    EXPECT_EQ(level_->playerArmyList.size(), army);
    EXPECT_TRUE(late.getComponent<SpartanHandler>()->Attack) << "a second tap orders the army as it is then";
}

TEST_F(AttackOrderTest, WithOnlyTheHeroTheOrderMarksHimAlone) {
    // Keeps only the first entry of the list, the hero. The spearman still stands in the scene but
    // is no longer listed, so his flag staying false shows that the order goes by the list.
    level_->playerArmyList.resize(1);
    orderAttack();
    EXPECT_TRUE(hero_->isAttacking);
    EXPECT_FALSE(spearman_->getComponent<SpartanHandler>()->Attack);
}

}  // namespace
