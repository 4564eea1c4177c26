// The hero steered through the joystick panel: speed and heading whatever the knob's deflection, the
// turning limit, stopping on lift, taps, the level-4 catapult hold, sword reach and facing a target,
// the end of the enemy side; and the power-up circle around him while the army attacks.
#include "HeroField.h"

#include "game/level/UserData.h"
#include "game/units/SpartanEnemyHandler.h"
#include "game/units/SpartanHandler.h"
#include "platform/gfx/MeshRenderer.h"
#include "platform/physics/Collider.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Rigidbody.h"

#include <cmath>

namespace {

using test::HeroField;

class HeroMovement : public HeroField {
protected:
    px::Animator& animator() const { return *hero_->gameObject().getComponent<px::Animator>(); }
    // Signed difference between two headings, -180 to 180.
    static float turn(float from, float to) { return px::deltaAngle(from, to); }
    // How far he has gone over the ground (his capsule settles a few millimetres into it).
    static float flat(px::Vec3 d) { return std::sqrt(d.x * d.x + d.z * d.z); }
};

struct PullCase {
    const char* what;
    px::Vec2 offset;  // pixels from the touch-down point
    float heading;    // degrees the hero ends up facing
};

// Knob up is 0 degrees and right is 90, measured clockwise seen from above; how far the knob is
// pushed never changes the speed.
TEST_F(HeroMovement, RunsAtSixUnitsASecondInTheKnobsDirectionWhateverTheDeflection) {
    const PullCase cases[] = {
        {"a nudge up", {0, 4}, 0},
        {"far up, beyond the ring", {0, 900}, 0},
        {"right, half way", {75, 0}, 90},
        {"down", {0, -140}, 180},
        {"left, far outside", {-700, 0}, 270},
        {"up and right, a nudge", {3, 3}, 45},
        {"down and left, to the edge", {-106, -106}, 225},
    };
    for (const PullCase& c : cases) {
        SCOPED_TRACE(c.what);
        reload();
        begin();
        pull(c.offset);
        steps(10);  // time enough to turn half a circle at 20 degrees a step
        EXPECT_NEAR(turn(heading(), c.heading), 0, 0.01f);
        const px::Vec3 from = position();
        steps(25);  // half a second
        const px::Vec3 moved = position() - from;
        const float rad = c.heading * px::kDeg2Rad;
        EXPECT_NEAR(moved.x, 3 * std::sin(rad), 0.01f);
        EXPECT_NEAR(moved.z, 3 * std::cos(rad), 0.01f);
        EXPECT_NEAR(moved.y, 0, 0.01f) << "he stays on the ground";
        EXPECT_TRUE(animator().getBool("isRunning"));
        EXPECT_EQ(animator().currentState(), "Run");
    }
}

TEST_F(HeroMovement, TurnsAtMostAThousandDegreesASecond) {
    begin();
    ASSERT_NEAR(heading(), 0, 0.01f);
    pull({-150, -10});  // nearly straight back, over his left shoulder
    const float target = px::wrap360(std::atan2(-150.0f, -10.0f) * px::kRad2Deg);
    float last = heading();
    int stepsTaken = 0;
    while (std::fabs(turn(heading(), target)) > 0.01f && stepsTaken < 20) {
        steps(1);
        ++stepsTaken;
        const float turned = std::fabs(turn(last, heading()));
        EXPECT_LE(turned, 20.0f + 0.01f) << "step " << stepsTaken;
        last = heading();
    }
    EXPECT_NEAR(turn(heading(), target), 0, 0.01f);
    // 266 degrees the short way round is 94 degrees to the left: five steps of 20, the last shorter.
    EXPECT_EQ(stepsTaken, 5);
}

TEST_F(HeroMovement, RunsAlongHisHeadingWhileTurning) {
    begin();
    pull({150, 0});  // to the right of a hero facing +Z
    steps(1);
    EXPECT_NEAR(heading(), 20, 0.01f);
    const px::Vec3 before = position();
    steps(1);
    const px::Vec3 moved = position() - before;
    EXPECT_NEAR(moved.length(), 6 * kStep, 0.001f) << "full speed from the first step";
    EXPECT_NEAR(std::atan2(moved.x, moved.z) * px::kRad2Deg, 40, 0.1f) << "along the heading he has after the turn";
}

TEST_F(HeroMovement, StopsAtOnceWhenTheFingerIsLifted) {
    begin();
    pull({0, 120});
    steps(20);
    const px::Vec3 running = hero_->playerRigidbody->velocity;
    EXPECT_NEAR(running.z, 6, 0.001f);
    up(kRest + px::Vec2{0, 120});
    steps(1);
    const px::Vec3 stopped = position();
    EXPECT_NEAR(hero_->playerRigidbody->velocity.x, 0, 1e-4f);
    EXPECT_NEAR(hero_->playerRigidbody->velocity.z, 0, 1e-4f);
    steps(30);
    EXPECT_NEAR(flat(position() - stopped), 0, 1e-4f);
    EXPECT_FALSE(ringShown());
    EXPECT_FALSE(animator().getBool("isRunning"));
    EXPECT_EQ(animator().currentState(), "Idle");
}

TEST_F(HeroMovement, ATapShowsTheRingAndLeavesHimStanding) {
    begin();
    const px::Vec3 start = position();
    down({700, 900});
    steps(10);
    EXPECT_TRUE(ringShown());
    EXPECT_FALSE(stick_->isControlled);
    EXPECT_NEAR(flat(position() - start), 0, 1e-4f);
    EXPECT_NEAR(heading(), 0, 0.01f);
    up({700, 900});
    steps(1);
    EXPECT_FALSE(ringShown());
    EXPECT_NEAR(flat(position() - start), 0, 1e-4f);
}

TEST_F(HeroMovement, TheFirstMoveHidesTheOpeningHintAndOnLevelOneShowsTheShieldHint) {
    begin();
    level_->userData->level = 1;
    pull({0, 100});
    steps(1);
    EXPECT_FALSE(object("Canvas/GameUI/Tutorial").activeSelf());
    EXPECT_TRUE(object("Canvas/GameUI/CollectShieldTutorial").activeSelf());
    EXPECT_TRUE(level_->showCollectShieldTutorial);
    EXPECT_FALSE(level_->ShownCatapultTutorial) << "only level 4 holds him";
    EXPECT_GT(position().z, 0.1f);
}

TEST_F(HeroMovement, OnLevelFourTheFirstDragHoldsHimForTheCatapultHintUntilReleased) {
    begin();
    level_->userData->level = 4;
    const px::Vec3 start = position();
    pull({0, 100});
    steps(1);
    EXPECT_FALSE(object("Canvas/GameUI/Tutorial").activeSelf());
    EXPECT_TRUE(object("Canvas/GameUI/CatapultTutorial").activeSelf());
    EXPECT_TRUE(level_->ShownCatapultTutorial);
    EXPECT_FALSE(ringShown()) << "the joystick lets go of him";
    EXPECT_FALSE(stick_->isControlled);
    EXPECT_NEAR(flat(position() - start), 0, 1e-4f) << "stopped in the step of his first move";

    // Further drags steer nothing while the hint holds him.
    drag(kRest + px::Vec2{100, 0});
    steps(30);
    EXPECT_NEAR(flat(position() - start), 0, 1e-4f);
    EXPECT_NEAR(heading(), 0, 0.01f);

    // The camera releases the hold: the next drag runs.
    level_->ShownCatapultTutorial = false;
    up(kRest);
    pull({0, 100});
    steps(10);
    EXPECT_GT(position().z - start.z, 1.0f);
    EXPECT_TRUE(object("Canvas/GameUI/CatapultTutorial").activeSelf()) << "the hint goes only at the catapult";
}

// Reach is strictly less than 2.2: at 2.2 he does not swing.
TEST_F(HeroMovement, SwingsAtAnEnemyCloserThanReachButNotAtReach) {
    struct Case {
        float distance;
        bool swings;
    };
    for (const Case& c : {Case{2.19f, true}, Case{2.2f, false}, Case{1.0f, true}, Case{5.0f, false}}) {
        SCOPED_TRACE(c.distance);
        reload();
        const px::Vec3 here = position();
        enemyAt({here.x + c.distance, here.y, here.z});
        begin();
        EXPECT_EQ(animator().getBool("isAttacking"), c.swings);
        EXPECT_EQ(animator().currentState(), c.swings ? "Attack" : "Idle");
        EXPECT_NEAR(heading(), c.swings ? 90 : 0, 0.01f) << "standing still he faces a target in reach";
    }
}

TEST_F(HeroMovement, KeepsHisSteeringHeadingWithATargetInReachAndFacesItWhenTheFingerLifts) {
    begin();
    const px::Vec3 here = position();
    px::GameObject& enemy = enemyAt({here.x + 1.2f, here.y, here.z});
    pull({0, 150});  // straight up, past the enemy at his right
    for (int i = 0; i < 5; ++i) {
        steps(1);
        ASSERT_LT(px::distance(position(), enemy.transform().position()), 2.2f);
        EXPECT_TRUE(animator().getBool("isAttacking"));
        EXPECT_NEAR(turn(heading(), 0), 0, 0.01f) << "step " << i;
    }
    up(kRest + px::Vec2{0, 150});
    steps(1);
    const px::Vec3 toEnemy = enemy.transform().position() - position();
    EXPECT_NEAR(turn(heading(), std::atan2(toEnemy.x, toEnemy.z) * px::kRad2Deg), 0, 0.01f);
    EXPECT_TRUE(animator().getBool("isAttacking"));
}

TEST_F(HeroMovement, TargetsTheClosestLivingEnemyAndTheBossOnlyWhenNoEnemyIsLeft) {
    const px::Vec3 here = position();
    px::GameObject& boss = bossAt({here.x - 1.5f, here.y, here.z});
    px::GameObject& far = enemyAt({here.x, here.y, here.z + 4});
    px::GameObject& near = enemyAt({here.x, here.y, here.z - 3});
    px::GameObject& tie = enemyAt({here.x + 3, here.y, here.z});
    begin();
    EXPECT_EQ(hero_->myTarget.get(), &near) << "the closest, and the earlier of two at the same distance";
    EXPECT_FALSE(animator().getBool("isAttacking")) << "the boss is in reach but enemies come first";

    near.getComponent<phalanx::SpartanEnemyHandler>()->SpartanHealth = 0;
    steps(1);
    EXPECT_FALSE(hero_->myTarget) << "a dead enemy is no target";

    level_->enemyList = {far, tie};
    px::destroy(tie);
    steps(2);
    EXPECT_EQ(hero_->myTarget.get(), &far) << "a destroyed entry counts as absent";

    level_->enemyList.clear();
    steps(1);
    EXPECT_EQ(hero_->myTarget.get(), &boss);
    EXPECT_TRUE(animator().getBool("isAttacking"));
    EXPECT_NEAR(heading(), 270, 0.01f);
    EXPECT_FALSE(hero_->bossIsDead);
}

TEST_F(HeroMovement, TheEndOfTheEnemySideStopsTheSwingOnceAndLeavesHimRunning) {
    const px::Vec3 here = position();
    px::GameObject& enemy = enemyAt({here.x + 1, here.y, here.z});
    begin();
    ASSERT_TRUE(animator().getBool("isAttacking"));
    level_->enemyList.clear();
    px::destroy(enemy);
    steps(1);
    EXPECT_TRUE(hero_->enemyIsEmpty);
    EXPECT_FALSE(animator().getBool("isAttacking"));
    EXPECT_FALSE(hero_->myTarget);

    pull({0, 100});
    steps(10);
    EXPECT_GT(position().z - here.z, 0.5f);
    EXPECT_TRUE(animator().getBool("isRunning"));
}

TEST_F(HeroMovement, OnABossLevelTheEndComesWhenEnemiesWallsAndBossAreGone) {
    level_->hasBoss = true;
    px::GameObject& wall = px::scene().createObject("Wall");
    level_->wallList.emplace_back(wall);
    begin();
    EXPECT_FALSE(hero_->bossIsDead) << "a wall still stands";
    EXPECT_FALSE(hero_->enemyIsEmpty) << "a boss level never counts its enemies as the end";
    level_->wallList.clear();
    steps(1);
    EXPECT_TRUE(hero_->bossIsDead);
}

}  // namespace

namespace {

class HeroPowerUp : public HeroField {
protected:
    // An allied soldier standing at a point, in the army, with his rank icon hidden. His behaviour is
    // off: the hero only shows the icon and marks him.
    phalanx::SpartanHandler& soldierAt(px::Vec3 at, const char* tag = "PlayerArmy") {
        auto& o = px::scene().createObject("Soldier");
        o.tag = tag;
        o.setLayer(9);
        o.transform().setPosition(at);
        o.addComponent<px::CapsuleCollider>().setCenter({0, 1, 0});
        auto& icon = px::scene().createObject("RankIcon", &o).addComponent<px::SpriteRenderer>();
        icon.setEnabled(false);
        auto& soldier = o.addComponent<phalanx::SpartanHandler>();
        soldier.setEnabled(false);
        soldier.rankIcon = icon;
        level_->playerArmyList.emplace_back(o);
        return soldier;
    }
    static bool iconShown(const phalanx::SpartanHandler& s) { return s.rankIcon->enabled(); }
};

TEST_F(HeroPowerUp, DuringAnAttackSoldiersInHisCircleArePoweredUpUntilTheCircleIsEmpty) {
    auto& near = soldierAt({2, 0, 0});
    auto& far = soldierAt({12, 0, 0});
    auto& fallen = soldierAt({-2, 0, 0});
    fallen.isDead = true;
    begin();
    EXPECT_FALSE(near.isOnPowerUp) << "nothing happens before the army attacks";

    hero_->isAttacking = true;
    steps(1);
    EXPECT_TRUE(near.isOnPowerUp);
    EXPECT_TRUE(iconShown(near));
    EXPECT_FALSE(far.isOnPowerUp);
    EXPECT_FALSE(fallen.isOnPowerUp) << "a dead soldier is left alone";

    // One soldier walks out while another is still inside: he keeps his power-up.
    far.gameObject().transform().setPosition({3, 0, 1});
    steps(1);
    near.gameObject().transform().setPosition({12, 0, 0});
    steps(1);
    EXPECT_TRUE(near.isOnPowerUp);
    EXPECT_TRUE(far.isOnPowerUp);

    // The circle empties (a fallen soldier lying in it would still count): every living soldier of
    // the army loses it.
    far.gameObject().transform().setPosition({-12, 0, 0});
    fallen.gameObject().transform().setPosition({0, 0, -12});
    steps(1);
    EXPECT_FALSE(near.isOnPowerUp);
    EXPECT_FALSE(far.isOnPowerUp);
    EXPECT_FALSE(iconShown(near));
    EXPECT_FALSE(iconShown(far));
}

}  // namespace
