// The battle as it sounds: a spear thrown, a blow landing and a soldier falling each reach the sound
// room, and a whole line struck in the same step is heard as one clash and one fall, not fifty.
#include "game/units/UnitField.h"

#include "platform/audio/Audio.h"

namespace {

using test::UnitField;

class UnitSounds : public UnitField {
protected:
    px::AudioCapture captured_;
};

TEST_F(UnitSounds, ASpearmanThrowingIsHeardAsEachSpearLeavesTheHand) {
    soldier("templates/SpartanSpear", {0, 0, 0});
    enemyAt({0, 0, 3});
    orderAttack();
    seconds(2.0f);
    EXPECT_EQ(captured_.asked("SpearThrow"), 0) << "the attack timer has not run out";
    seconds(2.6f);
    EXPECT_EQ(captured_.asked("SpearThrow"), 2);
    EXPECT_EQ(captured_.voices("SpearThrow"), 2);
}

TEST_F(UnitSounds, FiftySoldiersStruckInOneStepAreOneClashAndOneFall) {
    std::vector<phalanx::SpartanHandler*> line;
    for (int i = 0; i < 50; ++i) {
        line.push_back(&soldier("templates/SpartanSword", {static_cast<float>(i % 10) * 1.5f, 0, static_cast<float>(i / 10) * 1.5f}));
        line.back()->SpartanHealth = 1;
    }
    steps(1);
    for (auto* s : line) weaponAt("EnemySword", s->transform().position());
    steps(1);

    EXPECT_EQ(captured_.asked("SwordHit"), 50);
    EXPECT_EQ(captured_.asked("Death"), 50);
    EXPECT_EQ(captured_.voices("SwordHit"), 1);
    EXPECT_EQ(captured_.voices("Death"), 1);
    EXPECT_EQ(captured_.voices(), 2);
}

}  // namespace
