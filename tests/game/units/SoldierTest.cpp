// The allied foot soldier after the attack order: whom it fights and in what order, its spear throws
// and sword strokes with their damage, the hits it takes, its death with the shield it leaves for the
// hero, and its stop once nothing is left to fight.
#include "game/units/UnitField.h"

#include "game/units/BossHandler.h"
#include "game/units/PlayerWeaponHandler.h"
#include "game/units/SpartanEnemyHandler.h"
#include "game/units/UnitDeath.h"
#include "game/units/WallHandler.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"

namespace {

using phalanx::SpartanHandler;
using test::UnitField;

constexpr const char* kSpearman = "templates/SpartanSpear";
constexpr const char* kSwordsman = "templates/SpartanSword";

// The tests place soldiers and targets, give the attack order and then read the soldier's own
// fields frame by frame. The soldier chooses from the level's lists of enemies, walls and bosses,
// so a test steers it by changing those lists and the targets' health. The timing tests compare
// game time and not frame counts, so that throws, strokes and removals can be measured from the
// moment they happen.
class Soldiers : public UnitField {
protected:
    static bool running(const SpartanHandler& s) { return s.myAnim->getBool("isRunning"); }
    // An enemy soldier's death as it tells the level: out of the enemy list, below 1 health.
    void fell(px::GameObject& enemy) {
        // Both steps are needed: the health tells a soldier who holds this enemy as target that it
        // is finished, and leaving the list keeps it from being chosen again. The object itself
        // stays in the scene.
        enemy.getComponent<phalanx::SpartanEnemyHandler>()->SpartanHealth = 0;
        phalanx::units::removeFromList(level_->enemyList, enemy);
    }
    // Steps until the soldier throws a new spear; the game time of the throw, or -1 within `limit` s.
    static double nextThrow(SpartanHandler& s, float limit) {
        // The soldier may still refer to the spear of its last throw, so a new throw is known by a
        // changed handle and not by the mere presence of a spear. If none comes in time, the -1
        // makes the callers' lower bounds fail.
        const px::Handle before = s.spear.handle();
        for (int i = 0; i < static_cast<int>(limit / kStep); ++i) {
            steps(1);
            if (s.spear && s.spear.handle() != before) return px::time().time;
        }
        return -1;
    }
};

TEST_F(Soldiers, KeepTheirFirstEnemyUntilItFallsThenTakeTheNearestAfterOneFrame) {
    SpartanHandler& s = soldier(kSpearman, {0, 0, 0});
    px::GameObject& first = enemyAt({0, 0, 9});
    // This one is about 10.3 away against 9 for the first, so the first is the nearest when the
    // order is given.
    px::GameObject& second = enemyAt({5, 0, 9});
    orderAttack();
    steps(3);
    ASSERT_EQ(s.myTarget.get(), &first);
    EXPECT_TRUE(running(s)) << "out of range it walks up";

    // Another enemy comes right up to it: it stays on the one it chose.
    second.transform().setPosition(s.transform().position() + px::Vec3{1, 0, 1});
    steps(10);
    EXPECT_EQ(s.myTarget.get(), &first);

    fell(first);
    // The change takes two frames: in the first the soldier lets go of the fallen enemy, and in
    // the second it chooses anew.
    steps(1);
    EXPECT_FALSE(s.myTarget) << "the frame after the kill it has no target";
    steps(1);
    EXPECT_EQ(s.myTarget.get(), &second);
}

TEST_F(Soldiers, OfTwoEnemiesAtTheSameDistanceTakeTheOneListedFirst) {
    SpartanHandler& s = soldier(kSpearman, {0, 0, 0});
    // Both enemies are about 6.7 away. The one placed first is listed first, and an equal distance
    // must not displace it.
    px::GameObject& right = enemyAt({3, 0, 6});
    enemyAt({-3, 0, 6});
    orderAttack();
    steps(1);
    EXPECT_EQ(s.myTarget.get(), &right);
}

TEST_F(Soldiers, ASoldierWithoutTheAttackOrderStaysInItsPlace) {
    SpartanHandler& s = soldier(kSpearman, {0, 0, 0});
    enemyAt({0, 0, 6});
    steps(100);
    EXPECT_FALSE(s.myTarget);
    EXPECT_EQ(s.transform().position(), (px::Vec3{0, 0, 0}));
}

TEST_F(Soldiers, InRangeASpearmanHoldsAndThrowsEveryTwoSecondsAndItsHeldSpearComesBack) {
    SpartanHandler& s = soldier(kSpearman, {0, 0, 0});
    px::GameObject& enemy = enemyAt({0, 0, 3});
    orderAttack();

    // The two seconds of the timer run from the order; the throw itself comes a little later, when
    // the clip reaches its throw moment.
    const double first = nextThrow(s, 4);
    ASSERT_GT(first, 2.0) << "the attack timer waits two seconds";
    EXPECT_LT(first, 2.7) << "the throw comes during the first attack clip";
    EXPECT_TRUE(s.isOnAttackPosition);
    EXPECT_EQ(s.transform().position(), (px::Vec3{0, 0, 0})) << "it holds where it stood";
    // This reference is good only while the spear exists, so the later checks go through s.spear,
    // which turns empty with its removal.
    px::GameObject& thrown = *s.spear;
    EXPECT_EQ(thrown.name, "PlayerSpear");
    EXPECT_EQ(thrown.tag, "PlayerHit");
    EXPECT_EQ(thrown.getComponent<phalanx::PlayerWeaponHandler>()->WeaponDamage, 1);
    EXPECT_FALSE(s.mySpear->activeSelf()) << "the held spear is in the air";

    // It lands just past the enemy and lies there half a second.
    seconds(0.6f);
    ASSERT_TRUE(s.spear);
    const px::Vec3 landed = s.spear->transform().position();
    EXPECT_NEAR(landed.x, 0, 1e-3);
    // The enemy stands at z 3, so the spear comes down at z 3.5.
    EXPECT_NEAR(landed.z, enemy.transform().position().z + 0.5f, 1e-3);
    EXPECT_NEAR(landed.y, -0.055f, 1e-3);
    EXPECT_FALSE(s.mySpear->activeSelf());
    // It is now 1.1 seconds since the throw: the spear landed at about 0.5 and was removed at
    // about 1.0, when the held one came back.
    seconds(0.5f);
    EXPECT_FALSE(s.spear) << "gone half a second after landing";
    EXPECT_TRUE(s.mySpear->activeSelf()) << "the held spear is back a second after the throw";

    // The 1.1 seconds already waited do not matter, since nextThrow returns the game time of the
    // throw and the difference spans the two throws.
    const double second = nextThrow(s, 3);
    EXPECT_NEAR(second - first, 2.0, 0.05);
}

TEST_F(Soldiers, AttackRangesBeforeAndAfterTheWeaponUpgrade) {
    struct Case {
        const char* kind;
        bool upgraded;
        float range;
    };
    // The upgrade moves the swordsman's range from 2.25 to 2.5 and leaves the spearman's at 3.5.
    // Each range is tried 0.05 to either side, so the plain swordsman meets an enemy at 2.2, where
    // he must hold, and one at 2.3, where he must run.
    for (const Case& c : {Case{kSwordsman, false, 2.25f}, Case{kSwordsman, true, 2.5f}, Case{kSpearman, false, 3.5f},
                          Case{kSpearman, true, 3.5f}}) {
        for (float offset : {-0.05f, 0.05f}) {
            SCOPED_TRACE(std::string(c.kind) + (c.upgraded ? " upgraded" : "") + (offset < 0 ? " just inside" : " just outside"));
            reload();
            SpartanHandler& s = soldier(c.kind, {0, 0, 0});
            steps(1);
            // The upgrade follows a first frame, so it is applied to a soldier already in the
            // level.
            if (c.upgraded) s.UpgradeWeapon();
            EXPECT_FLOAT_EQ(s.attackRange, c.range);
            enemyAt({0, 0, c.range + offset});
            orderAttack();
            steps(2);
            // The two checks are opposites: a soldier with a target either holds to attack or runs
            // to it, never both.
            EXPECT_EQ(s.isOnAttackPosition, offset < 0);
            EXPECT_EQ(running(s), offset > 0);
        }
    }
}

TEST_F(Soldiers, ASwordsmansBladeIsLiveOnlyDuringTheStroke) {
    SpartanHandler& s = soldier(kSwordsman, {0, 0, 0});
    enemyAt({0, 0, 2});
    orderAttack();
    auto blade = s.weapon.at(1)->getComponent<px::CapsuleCollider>();
    double on = -1, off = -1;
    // The loop keeps the first frame in which the blade is live and the first after it in which it
    // is not, and then ends, so one stroke is measured.
    for (int i = 0; i < 200 && off < 0; ++i) {
        steps(1);
        if (on < 0 && blade->enabled()) on = px::time().time;
        if (on >= 0 && !blade->enabled()) off = px::time().time;
    }
    ASSERT_GT(on, 2.0);
    EXPECT_NEAR(off - on, 0.3, 0.05) << "from the raise to the end of the cut";
    EXPECT_EQ(s.weapon.at(1)->getComponent<phalanx::PlayerWeaponHandler>()->WeaponDamage, 1);
}

// The hero's circle powers up the soldiers inside it while the army attacks; a spear keeps the damage
// it left the hand with, even once the hero has run off.
TEST_F(Soldiers, ASpearThrownInsideTheHerosCircleDealsDoubleEvenAfterHeLeaves) {
    // The soldier stands one unit from the hero, inside his circle, and three from the enemy. That
    // is within the spear's range of 3.5, so he is not drawn out of the circle before the throw.
    hero_->transform().setPosition({0, 0, -10});
    SpartanHandler& s = soldier(kSpearman, {1, 0, -10});
    enemyAt({1, 0, -7});
    orderAttack();
    steps(1);
    EXPECT_TRUE(s.isOnPowerUp);
    EXPECT_TRUE(s.rankIcon->enabled());

    // The throw comes between 2.0 and 2.7 seconds after the order, so the hero starts to run while
    // the soldier is still in the circle and about to throw.
    seconds(2.0f);
    pull({0, -100});  // he runs back, away from the soldier
    ASSERT_GT(nextThrow(s, 1), 0);
    px::GameObject& thrown = *s.spear;
    EXPECT_EQ(thrown.getComponent<phalanx::PlayerWeaponHandler>()->WeaponDamage, 2);
    // This falls between the landing at half a second and the removal at one second, so the spear
    // can still be read while its soldier has already lost the power-up. The damage belongs to the
    // spear and is not looked up from the soldier again.
    seconds(0.85f);
    ASSERT_TRUE(s.spear) << "still lying where it landed";
    EXPECT_FALSE(s.isOnPowerUp) << "the hero is out of reach";
    EXPECT_EQ(thrown.getComponent<phalanx::PlayerWeaponHandler>()->WeaponDamage, 2);
}

TEST_F(Soldiers, HitsCostOneFromEnemySpearsAndSwordsAndTwoFromTheBoss) {
    struct Case {
        const char* weapon;
        int health;
        int left;
        bool badgeShown;  // after the hit
    };
    // The health is chosen so that each weapon has one killing and one survivable blow: the boss
    // takes 3 to 1 and 2 to 0, the others 4 to 3 and 1 to 0. The badge is hidden in one case
    // alone, a death by spear; after a death by blade it stays.
    for (const Case& c : {Case{"BossWeapon", 2, 0, true}, Case{"BossWeapon", 3, 1, true}, Case{"EnemySword", 1, 0, true},
                          Case{"EnemySword", 4, 3, true}, Case{"EnemySpear", 1, 0, false}, Case{"EnemySpear", 4, 3, true}}) {
        SCOPED_TRACE(std::string(c.weapon) + " on " + std::to_string(c.health));
        reload();
        SpartanHandler& s = soldier(kSpearman, {0, 0, 0});
        s.SpartanHealth = c.health;
        steps(1);
        px::Ref<px::GameObject> blow(weaponAt(c.weapon, s.transform().position()));
        steps(1);
        EXPECT_EQ(s.SpartanHealth, c.left);
        // Exactly one effect also shows that the blow was not taken twice.
        EXPECT_EQ(countNamed("BloodFx"), 1) << "blood where it was hit";
        const bool dead = c.left < 1;
        EXPECT_EQ(s.isDead, dead);
        EXPECT_EQ(s.myAnim->isInState("Death"), dead);
        EXPECT_EQ(s.myCollider->enabled(), !dead);
        // The hero is in the army list too, so two means that the soldier is still in it.
        EXPECT_EQ(level_->playerArmyList.size(), dead ? 1u : 2u) << "only the hero is left in the army";
        EXPECT_EQ(s.rankIcon->gameObject().activeSelf(), c.badgeShown);
        EXPECT_EQ(!blow, std::string(c.weapon) == "EnemySpear") << "a spear goes with its hit, a blade stays";
    }
}

TEST_F(Soldiers, AFallenSoldiersShieldCanBeTakenOnlyOnceItHasSettledAndItsBodySinksAway) {
    SpartanHandler& s = soldier(kSpearman, {0, 0, -6});
    s.SpartanHealth = 1;
    steps(1);
    // The shield is taken from the soldier before the blow, so that the same object can be
    // followed once it has left the body.
    px::GameObject& shield = *s.myShield;
    weaponAt("EnemySword", s.transform().position());
    steps(1);
    ASSERT_TRUE(s.isDead);
    const double fellAt = px::time().time;
    EXPECT_EQ(shield.parent(), nullptr) << "it left the body";

    float highest = 0;
    double settledAt = -1;
    // The loop watches the whole flight and checks the tag in each frame until the shield can be
    // collected, so a tag given too early would fail here.
    for (int i = 0; i < 150 && settledAt < 0; ++i) {
        steps(1);
        highest = std::max(highest, shield.transform().position().y);
        if (shield.tag == "ArmyShield") settledAt = px::time().time;
        else EXPECT_EQ(shield.tag, "Untagged");
    }
    EXPECT_NEAR(highest, 3.0f, 0.05f) << "it flies up first";
    ASSERT_GT(settledAt, 1.0) << "up for half a second, down for about another";
    EXPECT_NEAR(shield.transform().position().y, 0.1f, 1e-3);
    EXPECT_NEAR(shield.transform().eulerAngles().x, 270, 0.5) << "it lies flat";

    // The body stays until 4.5 s after the fall, sinks for half a second and is gone.
    px::Ref<px::GameObject> body(s.gameObject());
    while (px::time().time < fellAt + 4.45) steps(1);
    // The waits are counted from the fall itself, because the number of frames spent on the shield
    // is not fixed. At 4.45 seconds the body has not moved yet.
    EXPECT_NEAR(body->transform().position().y, 0, 1e-4);
    while (px::time().time < fellAt + 4.75) steps(1);
    EXPECT_LT(body->transform().position().y, -0.1f);
    // At 4.75 it is halfway through its sinking, so it must be below the ground but not yet at the
    // end of its way.
    EXPECT_GT(body->transform().position().y, -0.45f);
    while (px::time().time < fellAt + 5.05) steps(1);
    EXPECT_FALSE(body) << "removed five seconds after the fall";

    // The hero walks over it and carries it.
    pull({0, 100});
    seconds(1.0f);
    lift();
    steps(1);
    ASSERT_EQ(hero_->playerShieldList.size(), 1u);
    // The address is compared, so the hero must carry the very shield that the soldier dropped.
    EXPECT_EQ(hero_->playerShieldList[0].get(), &shield);
}

TEST_F(Soldiers, FightEnemiesThenWallsThenTheBossAndStopOnceWhenNoneIsLeft) {
    SpartanHandler& s = soldier(kSpearman, {0, 0, 0});
    // The wall is 3 away, the boss 3.2 and the enemy about 8.5. Nearness alone would put the enemy
    // last, so the order seen below comes from the kind of target.
    px::GameObject& wall = wallAt({0, 0, 3});
    px::GameObject& enemy = enemyAt({6, 0, 6});
    px::GameObject& boss = bossAt({0, 0, 3.2f});
    orderAttack();
    // One made after the order stays out of the fight.
    SpartanHandler& idle = soldier(kSpearman, {-3, 0, 0});
    steps(1);
    EXPECT_EQ(s.myTarget.get(), &enemy) << "enemy soldiers first, though the wall is nearer";

    fell(enemy);
    // One frame drops the fallen enemy; the next chooses the wall, which at 3 is already inside
    // the range of 3.5.
    steps(2);
    EXPECT_EQ(s.myTarget.get(), &wall);
    EXPECT_TRUE(s.isOnAttackPosition) << "the wall is in range";

    // The wall's health goes first and its place in the list a frame later, which shows that the
    // health alone makes the soldier let go. Were it still listed in the next frame, the soldier
    // could be given the wall again before the boss.
    wall.getComponent<phalanx::WallHandler>()->WallHealth = 0;
    steps(1);
    EXPECT_FALSE(s.myTarget);
    EXPECT_FALSE(running(s));
    phalanx::units::removeFromList(level_->wallList, wall);

    steps(1);
    EXPECT_EQ(s.myTarget.get(), &boss) << "with the walls down, the boss";
    const float facing = s.transform().eulerAngles().y;
    // The boss is moved to the side but stays about 2.8 away, inside the range, so a soldier that
    // turned to its target would show a new yaw here.
    boss.transform().setPosition({2, 0, 2});
    steps(1);
    EXPECT_FLOAT_EQ(s.transform().eulerAngles().y, facing) << "it strikes at the boss without turning";

    // A boss's death empties both lists, so both are cleared here; with enemies and walls gone
    // too, no kind of target remains.
    phalanx::units::removeFromList(level_->BossTargetList, boss);
    phalanx::units::removeFromList(level_->Boss, boss);
    steps(1);
    EXPECT_TRUE(s.hasNoMoreEnemies);
    EXPECT_FALSE(s.myTarget);
    EXPECT_FALSE(s.isOnAttackPosition);
    EXPECT_FALSE(running(s));
    EXPECT_FALSE(s.myAnim->getBool("isAttacking"));
    EXPECT_FALSE(idle.hasNoMoreEnemies) << "a soldier without the order is not touched";
    const px::Vec3 stopped = s.transform().position();
    // Standing still over many frames shows that the stop lasts and that the old order does not
    // set it going again.
    steps(50);
    EXPECT_EQ(s.transform().position(), stopped) << "it stays where it is";
}

}  // namespace
