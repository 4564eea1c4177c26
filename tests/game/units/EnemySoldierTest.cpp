// The enemy soldier on its post, from its template: whom it engages, how far it chases and how it
// comes home, its health by helmet grade, what each allied blow costs it, and its death.
#include "game/units/UnitField.h"

#include "game/hero/CharacterHandler.h"
#include "game/units/SpartanEnemyHandler.h"
#include "game/units/SpartanHandler.h"
#include "platform/ui/Widgets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using phalanx::SpartanEnemyHandler;
using Kind = SpartanEnemyHandler::SpartanType;

// Enemies stand facing the player's side (-Z), far from the hero at (0, 0, -8).
constexpr px::Vec3 kPost{0, 0, 6};

// The tests put an enemy on a post, give it a kind and a helmet grade, and let frames run while an
// ally, the hero or a weapon comes near. An enemy made by enemy() has its handler on, so it acts
// by itself; the tests judge it by its position, health, animator and place in the level's enemy
// list.
class EnemySoldierTest : public test::UnitField {
protected:
    px::GameObject& enemy(Kind kind, px::Vec3 at = kPost, int helmet = 0) {
        px::GameObject& e = place("templates/EnemySoldier", at, 180);
        SpartanEnemyHandler& handler = *e.getComponent<SpartanEnemyHandler>();
        // Kind and helmet are set before the test steps a frame, because the health read after the
        // first step already follows from the grade.
        handler.spartanType = kind;
        handler.helmetIndex = helmet;
        return e;
    }
    static SpartanEnemyHandler& of(px::GameObject& e) { return *e.getComponent<SpartanEnemyHandler>(); }
    // An allied swordsman waiting in the formation: a unit the enemy may engage.
    px::GameObject& ally(px::Vec3 at) { return place("templates/SpartanSword", at); }
    // The list is searched by address, so another enemy of the same template does not count as
    // this one.
    bool listed(const px::GameObject& e) const {
        return std::any_of(level_->enemyList.begin(), level_->enemyList.end(), [&e](const auto& r) { return r == &e; });
    }
};

TEST_F(EnemySoldierTest, EngagesOnlyAlliedUnitsCloserThanSix) {
    // The two gaps sit on either side of the limit: at exactly 6 the enemy must stay, at 5.99 it
    // must run, so the comparison is a strict one.
    for (float gap : {6.0f, 5.99f}) {
        SCOPED_TRACE(gap);
        reload();
        px::GameObject& e = enemy(Kind::sword);
        ally(kPost - px::Vec3{0, 0, gap});
        steps(10);
        const bool moved = e.transform().position().z < kPost.z - 0.05f;
        EXPECT_EQ(moved, gap < 6) << "a sword enemy out of reach runs at a unit it engages";
    }
}

// An ally who backs away as fast as the enemy runs draws it to the end of its leash; the enemy then
// turns home, keeps from chasing while the ally is still near, and at home takes up its first facing
// in one frame.
TEST_F(EnemySoldierTest, ChasesToTheEndOfItsLeashThenGoesHomeAndFacesAsBefore) {
    struct Case {
        Kind kind;
        float gap;    // starting distance of the ally: inside 6, outside the attack range
        float leash;
    };
    // The ally has to start beyond the enemy's attack range or the enemy would strike from its
    // post and never run. A spear enemy already attacks from 4.5 without moving, hence the start
    // at 5.5; a sword enemy does so from 2, hence 3.
    for (const Case& c : {Case{Kind::sword, 3.0f, 4.0f}, Case{Kind::spear, 5.5f, 2.0f}}) {
        SCOPED_TRACE(c.leash);
        reload();
        px::GameObject& e = enemy(c.kind);
        px::GameObject& a = ally(kPost - px::Vec3{0, 0, c.gap});
        steps(1);
        float farthest = 0;
        int settledAt = -1;
        float yawBefore = 0, yawSettled = 0;
        px::Vec3 last = e.transform().position();
        for (int frame = 0; frame < 1200 && settledAt < 0; ++frame) {
            // The ally moves one unit a second, and after 500 frames it stands still for the rest
            // of the case.
            if (frame < 500) a.transform().translate({0, 0, -1.0f * kStep});
            // The yaw is read before the step and again after it, so that the two values kept at
            // the settling frame are one frame apart and show the turn from 0 to 180 happening at
            // once.
            const float yaw = e.transform().eulerAngles().y;
            steps(1);
            const px::Vec3 now = e.transform().position();
            farthest = std::max(farthest, px::distance(now, kPost));
            // Two equal positions in a row mean the enemy has stopped. The first frames are left
            // out, since it may not have set off yet and would look settled at its start.
            if (frame > 10 && now == last) {
                settledAt = frame;
                yawBefore = yaw;
                yawSettled = e.transform().eulerAngles().y;
            }
            last = now;
        }
        // The farthest point may miss the leash by 0.05 either way, so 3.95 to 4.05 passes for the
        // sword enemy and 1.95 to 2.05 for the spear enemy.
        EXPECT_GT(farthest, c.leash - 0.05f);
        EXPECT_LT(farthest, c.leash + 0.05f);
        ASSERT_GE(settledAt, 0) << "it came home";
        // Home is reached to within half a unit on each axis, not exactly, because the enemy
        // compares rounded positions.
        EXPECT_LE(std::abs(e.transform().position().x - kPost.x), 0.5f);
        EXPECT_LE(std::abs(e.transform().position().z - kPost.z), 0.5f);
        EXPECT_NEAR(yawBefore, 0, 0.5f) << "walking home it faced its post";
        EXPECT_NEAR(yawSettled, 180, 0.01f) << "home, it faces the way it stood at once";
        EXPECT_FALSE(of(e).myAnim->getBool("isRunning"));
        EXPECT_TRUE(of(e).isOnIdle);
    }
}

TEST_F(EnemySoldierTest, AHomeIsRoundedToWholeUnitsSoANearbyEnemyStaysWhereItStands) {
    px::GameObject& e = enemy(Kind::sword);
    steps(1);
    // The shift comes after the first frame, so it counts as straying from the post and does not
    // become the post. Here x 0.45 rounds to 0 and z 5.55 rounds to 6, which is the post itself,
    // so no walk home starts.
    e.transform().setPosition(kPost + px::Vec3{0.45f, 0, -0.45f});
    steps(30);
    EXPECT_EQ(e.transform().position(), kPost + px::Vec3(0.45f, 0, -0.45f));
    EXPECT_FALSE(of(e).goBackToPos);
}

TEST_F(EnemySoldierTest, HealthComesFromTheHelmetGrade) {
    // The three valid grades fit 8 health plus 2 for each grade: 3 gives 14 and 7 gives 22. Grades
    // 8 and -1 lie outside the range and both get 6.
    const struct {
        int helmet, health;
    } grades[] = {{0, 8}, {3, 14}, {7, 22}, {8, 6}, {-1, 6}};
    for (const auto& g : grades) {
        SCOPED_TRACE(g.helmet);
        // All five enemies share one level without a reload, so the grade also spaces them two
        // units apart, from x -2 to x 16.
        px::GameObject& e = enemy(Kind::spear, kPost + px::Vec3{static_cast<float>(g.helmet) * 2, 0, 0}, g.helmet);
        steps(1);
        EXPECT_EQ(of(e).SpartanHealth, g.health);
    }
}

TEST_F(EnemySoldierTest, EachAlliedBlowCostsItsDamageAndArrowsAndChariotSpearsKillOutright) {
    const px::Vec3 chest = kPost + px::Vec3{0, 1, 0};
    struct Blow {
        const char* what;
        int damage;
        int health;  // left of 14 (helmet grade 3)
        bool missileRemoved, missileHidden;
    };
    // From 14 health a damage of 1 leaves 13 and a damage of 2 leaves 12, while the arrow and the
    // chariot spear leave 0 though their damage is 1. The flags tell what becomes of the weapon: a
    // spear is removed, a sword stays, and the other two are hidden but still exist.
    const Blow blows[] = {
        {"spear", 1, 13, true, false},       {"powered-up spear", 2, 12, true, false}, {"sword", 1, 13, false, false},
        {"powered-up sword", 2, 12, false, false}, {"arrow", 1, 0, false, true},     {"chariot spear", 1, 0, false, true},
    };
    for (const Blow& b : blows) {
        SCOPED_TRACE(b.what);
        reload();
        px::GameObject& e = enemy(Kind::spear, kPost, 3);
        steps(1);
        const std::string what = b.what;
        px::Ref<px::GameObject> weapon;
        // Both sword rows are caught by the substring. The last branch takes the two ordinary
        // spears, so the arrow and the chariot spear need their own branches before it.
        if (what.find("sword") != std::string::npos) {
            weapon = sword(chest - px::Vec3{0, 0, 0.3f});
            swing(*weapon, b.damage);
        } else if (what == "arrow") {
            weapon = missile("templates/RainArrow", chest);
        } else if (what == "chariot spear") {
            weapon = missile("templates/ChariotSpear", chest, 1, "ChariotSpear");
        } else {
            weapon = missile("templates/PlayerSpear", chest, b.damage);
        }
        steps(1);
        EXPECT_EQ(of(e).SpartanHealth, b.health);
        EXPECT_EQ(of(e).isDead, b.health < 1);
        // The ref is empty once the hit has removed the weapon, so its active state can be asked
        // only when it is still there.
        EXPECT_EQ(!weapon, b.missileRemoved);
        if (weapon) {
            EXPECT_EQ(weapon->activeSelf(), !b.missileHidden);
        }
    }
}

// An allied swordsman stops to strike at his attack range; his blade reaches the enemy from there,
// as the enemy's reaches him.
TEST_F(EnemySoldierTest, SwordsmenOfBothSidesReachEachOtherFromTheirAttackRange) {
    px::GameObject& e = enemy(Kind::sword);
    // At 6.5 the ally stands outside the enemy's reach of 6, so the fight starts when the attack
    // order brings him in.
    phalanx::SpartanHandler& s = soldier("templates/SpartanSword", kPost - px::Vec3{0, 0, 6.5f});
    // Extra health keeps him alive long enough for blows to land on both sides.
    s.SpartanHealth = 20;
    steps(1);
    orderAttack();
    seconds(12);
    EXPECT_LT(of(e).SpartanHealth, 8) << "the ally's blade reached the enemy";
    EXPECT_LT(s.SpartanHealth, 20) << "the enemy's blade reached the ally";
}

TEST_F(EnemySoldierTest, DeathLeavesTheListMovesTheKillBarDropsAnEnemyShieldAndSinks) {
    px::GameObject& e = enemy(Kind::sword);
    // The shield must be looked up now, because after the death it is no longer a child of the
    // body.
    px::GameObject& shield = e.transform().find("Shield")->gameObject();
    px::Ref<px::GameObject> body(e);
    steps(1);
    missile("templates/RainArrow", kPost + px::Vec3{0, 1, 0});
    EXPECT_TRUE(of(e).isDead);
    EXPECT_FALSE(listed(e)) << "the enemy list lets it go at once";
    EXPECT_EQ(of(e).myAnim->currentState(), "Death");

    // The catapult's boulder finds it dead already: nothing is counted twice.
    of(e).Dead();
    seconds(0.4f);
    // A second count of the same death would show as 0.5 here.
    EXPECT_FLOAT_EQ(object("Canvas/GameUI/KillBar/Fill").getComponent<px::Image>()->fillAmount, 0.25f) << "one of four";

    EXPECT_EQ(shield.transform().parent(), nullptr) << "the shield leaves the body";
    EXPECT_NE(shield.tag, "EnemyShield") << "not collectable in the air";
    seconds(1.5f);
    EXPECT_EQ(shield.tag, "EnemyShield");
    EXPECT_NEAR(shield.transform().position().y, 0.1f, 0.01f);

    // With the 1.9 seconds already waited this stops at 4.9, and the next wait at 5.1, on either
    // side of the removal.
    seconds(4.9f - 1.9f);
    EXPECT_TRUE(body);
    EXPECT_LT(e.transform().position().y, -0.1f) << "sinking";
    seconds(0.2f);
    EXPECT_FALSE(body);
}

TEST_F(EnemySoldierTest, ASpearEnemyThrowsFromItsPostAndASwordEnemyStrikesTheHero) {
    auto& hero = *object("Player").getComponent<phalanx::CharacterHandler>();
    const px::Vec3 heroAt = object("Player").transform().position();
    for (Kind kind : {Kind::spear, Kind::sword}) {
        SCOPED_TRACE(static_cast<int>(kind));
        // The hero keeps his losses from one round to the next, so his health is read afresh for
        // each kind.
        const float health = hero.SpartanHealth;
        // Both distances are inside the attack range of their kind, so neither enemy has a reason
        // to leave its post.
        const px::Vec3 post = heroAt + px::Vec3{0, 0, kind == Kind::spear ? 4.5f : 2.0f};
        px::GameObject& e = enemy(kind, post);
        seconds(3.5f);
        EXPECT_LT(hero.SpartanHealth, health);
        EXPECT_EQ(e.transform().position(), post) << "it attacks from where it stands";
        // The spear enemy is killed before the sword enemy's round; left alive, it could take the
        // health that the second check puts down to the sword.
        of(e).Dead();
        seconds(0.1f);
    }
}

}  // namespace
