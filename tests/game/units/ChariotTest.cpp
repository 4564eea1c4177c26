// The chariot from its template after the attack order: the riders' joint throw, what hurts it and
// what passes it by, and its two ways of falling.
#include "game/units/UnitField.h"

#include "game/units/ChariotAnimScript.h"
#include "game/units/ChariotHandler.h"
#include "game/units/SpartanEnemyHandler.h"
#include "platform/gfx/MeshRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using phalanx::ChariotHandler;
using phalanx::SpartanEnemyHandler;

// Each test starts with one living chariot at the origin, already listed in playerArmyList by
// place. The tests then set its public fields directly and let frames of 0.02 s run, so the times
// below are counted from the blow or throw.
class ChariotTest : public test::UnitField {
protected:
    void SetUp() override {
        UnitField::SetUp();
        chariot_ = &place("templates/Chariot", {0, 0, 0});
        steps(1);
    }
    // Looks the component up anew at each call, so it may be used only while the chariot exists.
    // Tests that run on past its removal hold a px::Ref and ask that instead.
    ChariotHandler& chariot() const { return *chariot_->getComponent<ChariotHandler>(); }
    // An enemy soldier who stands where he is put (his own behaviour off), facing the chariot.
    px::GameObject& standingEnemy(px::Vec3 at) {
        // The yaw of 180 turns him towards -Z, so he faces the chariot when he stands at a
        // positive z. Switching off his handler keeps him in place while he stays in enemyList as
        // a target.
        px::GameObject& e = place("templates/EnemySoldier", at, 180);
        e.getComponent<SpartanEnemyHandler>()->setEnabled(false);
        return e;
    }
    // A blade of the enemy's side against the chariot's body for one blow.
    void blade(const std::string& tag) {
        px::GameObject& b = px::scene().createObject(tag);
        b.tag = tag;
        b.transform().setPosition(chariot_->transform().position() + px::Vec3{0, 1, 0});
        auto& volume = b.addComponent<px::CapsuleCollider>();
        volume.setTrigger(true);
        volume.setRadius(0.2f);
        // Two steps give the volume time to meet the body. The blade is then destroyed so that it
        // counts as one blow, and a third step runs before the caller looks at the result.
        steps(2);
        px::destroy(b);
        steps(1);
    }
    // The spear comes from its template and, unlike the blade, is not destroyed here. What becomes
    // of it after the two steps is left to the game code.
    void enemySpear() { px::instantiate(px::Template("templates/EnemySpear"), chariot_->transform().position() + px::Vec3{0, 1, 0}, px::Quat::identity()); steps(2); }
    bool listed() const {
        return std::any_of(level_->playerArmyList.begin(), level_->playerArmyList.end(), [this](const auto& u) { return u == chariot_; });
    }
    static std::vector<px::GameObject*> thrownSpears() {
        std::vector<px::GameObject*> out;
        px::scene().forEachObject([&](px::GameObject& o) {
            // Spears already destroyed are passed over, so only those still in flight are counted.
            if (o.name == "PlayerSpear" && !o.destroyed()) out.push_back(&o);
        });
        return out;
    }

    px::GameObject* chariot_ = nullptr;
};

TEST_F(ChariotTest, OneRidersThrowIsNotEnoughTheSecondThrowsBothSpears) {
    standingEnemy({0, 0, 4});
    chariot().Attack = true;
    px::GameObject& riders = chariot_->child(1);
    // The target is set by hand, so the throw does not depend on the chariot having chosen one.
    // ThrowSpear is then called directly on each rider under child 1: the first call raises
    // animCtr to 1 and throws nothing, the second brings it back to 0 and both spears appear.
    chariot().myTarget = level_->enemyList.front();
    riders.child(0).getComponent<phalanx::ChariotAnimScript>()->ThrowSpear();
    steps(1);
    EXPECT_EQ(chariot().animCtr, 1);
    EXPECT_TRUE(thrownSpears().empty());
    riders.child(1).getComponent<phalanx::ChariotAnimScript>()->ThrowSpear();
    steps(1);
    EXPECT_EQ(chariot().animCtr, 0);
    EXPECT_EQ(thrownSpears().size(), 2u);
}

// In the fight the riders' own clips reach their throw moment; both spears leave their hands in the
// same frame, land on one point and are gone half a second later.
TEST_F(ChariotTest, InTheFightBothRidersThrowTogetherToOneLandingPoint) {
    standingEnemy({0, 0, 4});
    chariot().Attack = true;
    std::vector<px::GameObject*> pair;
    // The search ends at the first frame that holds any spear, so finding two there proves they
    // left together. The limit of 200 frames is 4 s.
    for (int frame = 0; frame < 200 && pair.empty(); ++frame) {
        steps(1);
        pair = thrownSpears();
    }
    ASSERT_EQ(pair.size(), 2u) << "two spears appear in one frame";
    EXPECT_FALSE(chariot().mySpear->activeSelf());
    EXPECT_FALSE(chariot().mySpear2->activeSelf());
    EXPECT_NE(pair[0]->transform().position(), pair[1]->transform().position()) << "each from its rider's hand";
    // The spears are destroyed during the test, so references that turn false replace the plain
    // pointers before time runs on.
    px::Ref<px::GameObject> first(*pair[0]), second(*pair[1]);
    seconds(0.5f);
    ASSERT_TRUE(first && second);
    EXPECT_LT(px::distance(first->transform().position(), second->transform().position()), 1e-3f);
    seconds(0.55f);
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    EXPECT_TRUE(chariot().mySpear->activeSelf()) << "a second after the throw the riders hold spears again";
}

TEST_F(ChariotTest, ItsSpearsBringDownAnEnemySoldier) {
    px::GameObject& e = place("templates/EnemySoldier", {0, 0, 7}, 180);
    // The type is set before the soldier has run a frame, because place does not step the scene.
    e.getComponent<SpartanEnemyHandler>()->spartanType = SpartanEnemyHandler::SpartanType::spear;
    SpartanEnemyHandler& enemy = *e.getComponent<SpartanEnemyHandler>();
    // Health of 30 lets the chariot outlast whatever the soldier, whose behaviour is left on here,
    // does to it in the 12 s the loop allows. At two points a spear his eight health take four
    // spears, which is two joint throws.
    chariot().SpartanHealth = 30;
    chariot().Attack = true;
    for (int frame = 0; frame < 600 && !enemy.isDead; ++frame) steps(1);
    EXPECT_TRUE(enemy.isDead) << "eight health, two from each spear";
    EXPECT_TRUE(level_->enemyList.empty());
}

TEST_F(ChariotTest, EnemySpearsAndSwordsCostOneTheBossWeaponNothing) {
    chariot().SpartanHealth = 5;
    blade("BossWeapon");
    EXPECT_EQ(chariot().SpartanHealth, 5);
    blade("EnemySword");
    EXPECT_EQ(chariot().SpartanHealth, 4);
    // A copy of the colour taken before the spear strikes. With the two steps inside enemySpear,
    // the first look comes about 0.34 s after the spear appears and the second about 0.64 s after,
    // when the colour must be exactly its own again.
    const px::Color body = chariot_->child(0).child(0).getComponent<px::MeshRenderer>()->materials[0];
    enemySpear();
    EXPECT_EQ(chariot().SpartanHealth, 3);
    seconds(0.3f);
    EXPECT_NE(chariot_->child(0).child(0).getComponent<px::MeshRenderer>()->materials[0], body) << "the horse flashes";
    seconds(0.3f);
    EXPECT_EQ(chariot_->child(0).child(0).getComponent<px::MeshRenderer>()->materials[0], body);
}

TEST_F(ChariotTest, KilledByASwordItStopsAtOnceWithoutAFallAndSinksFourAndAHalfSecondsLater) {
    chariot().Attack = true;
    chariot().SpartanHealth = 1;
    px::Ref<px::GameObject> body(*chariot_);
    blade("EnemySword");
    EXPECT_TRUE(chariot().isDead);
    EXPECT_FALSE(listed());
    EXPECT_NE(chariot().horseAnim->currentState(), "Death");
    EXPECT_NE(chariot().sp1Anim->currentState(), "Death");
    // A blow on the dead chariot must not bring it back into the list. The two blades take 0.12 s
    // together, so the height is first checked about 4.5 s after the death, then at about 4.8 s
    // when it has sunk, and at about 5.1 s the body is gone.
    blade("EnemySword");
    EXPECT_FALSE(listed());
    seconds(4.4f);
    EXPECT_NEAR(chariot_->transform().position().y, 0, 1e-4f);
    seconds(0.3f);
    EXPECT_LT(chariot_->transform().position().y, -0.1f);
    seconds(0.3f);
    EXPECT_FALSE(body);
}

TEST_F(ChariotTest, KilledByASpearHorseAndRidersFallTheRidersToppleAndItIsGoneSixSecondsLater) {
    chariot().SpartanHealth = 1;
    px::Ref<px::GameObject> body(*chariot_);
    enemySpear();
    EXPECT_TRUE(chariot().isDead);
    EXPECT_FALSE(listed());
    EXPECT_EQ(chariot().horseAnim->currentState(), "Death");
    EXPECT_EQ(chariot().sp1Anim->currentState(), "Death");
    EXPECT_EQ(chariot().sp2Anim->currentState(), "Death");
    seconds(1.0f);
    // Child 1 is the riders' common parent, so its turn to 90 degrees about y carries both of
    // them.
    EXPECT_NEAR(chariot_->child(1).transform().localEulerAngles().y, 90, 0.5f);
    // These two waits bracket the removal: the body is still there about 5.9 s after the blow and
    // gone by about 6.1 s.
    seconds(4.9f);
    EXPECT_TRUE(body);
    seconds(0.2f);
    EXPECT_FALSE(body);
}

}  // namespace
