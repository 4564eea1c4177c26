// Barracks production on the real level: the cycle and its bar, the unit it makes and where that
// unit goes (straight to its place, or by way of a forge's crate), the pause while the army attacks
// and the wave reset once it is spent, and chariots.
#include "game/army/ArmyLevel.h"

#include "game/army/PositionSlot.h"
#include "game/economy/GeneratorHandler.h"
#include "game/units/ChariotHandler.h"
#include "platform/content/Template.h"
#include "platform/core/Input.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/tween/Tweens.h"

#include <cmath>

namespace {

using phalanx::SpartanHandler;
using test::ArmyLevel;

class Barracks : public ArmyLevel {
protected:
    // Steps until the army holds `count` soldiers; the game time then, or -1 within `limit` seconds.
    double produceUntil(size_t count, float limit = 40) {
        for (int i = 0; i < static_cast<int>(limit / kStep); ++i) {
            if (soldiers().size() >= count) return px::time().time;
            steps(1);
        }
        return -1;
    }
    static float flat(px::Vec3 a, px::Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
    // A forge of the spear kind standing built at a point, holding `crates` crates on its bays.
    static phalanx::GeneratorHandler& spearForge(px::Vec3 at, int crates) {
        px::GameObject& forge = px::instantiate(px::Template("templates/WeaponGenerator"), at, px::Quat::identity());
        forge.transform().setLocalScale({1, 1, 1});
        forge.child(2).setActive(true);
        auto& generator = *forge.getComponent<phalanx::GeneratorHandler>();
        generator.currentType = phalanx::GeneratorHandler::generatorType::spear;
        for (int i = 0; i < crates; ++i) {
            px::GameObject& crate = px::instantiate(px::Template("templates/WeaponCrate"), at + px::Vec3{0, 0.3f * static_cast<float>(i), 0},
                                                    px::Quat::identity());
            generator.currentweapon.emplace_back(crate);
        }
        generator.weaponCount = crates;
        return generator;
    }
    // An enemy blade appears where a soldier stands and cuts it down.
    static void cutDown(SpartanHandler& soldier) {
        soldier.SpartanHealth = 1;
        auto& blade = px::scene().createObject("EnemySword");
        blade.tag = "EnemySword";
        blade.transform().setPosition(soldier.transform().position() + px::Vec3{0, 1, 0});
        auto& volume = blade.addComponent<px::CapsuleCollider>();
        volume.setTrigger(true);
        px::destroy(blade, 0.1f);
    }
};

TEST_F(Barracks, EachCycleFillsTheBarAndSendsANewSoldierToTheNextFreePlace) {
    begin(1);
    auto& barracks = build("SpearBarracksSite1");
    steps(1);
    // Despite its name this is a duration: the seconds one cycle takes, as the half-filled bar
    // after half of it shows.
    const float cycle = barracks.productionSpeed;
    EXPECT_GE(cycle, 3.0f);
    EXPECT_LE(cycle, 4.0f);
    const px::Vec3 door = barracks.transform().position();
    const double started = px::time().time;

    seconds(cycle / 2);
    EXPECT_NEAR(barracks.ArmyBar->fillAmount, 0.5f, 0.02f) << "the bar fills evenly";
    EXPECT_TRUE(soldiers().empty());

    const double first = produceUntil(1);
    EXPECT_NEAR(first - started, cycle, 0.05);
    SpartanHandler& soldier = *soldiers().at(0);
    const px::Vec3 out = soldier.transform().position();
    EXPECT_NEAR(out.z, door.z + 1.5f, 0.1f) << "it comes out of the door";
    EXPECT_NEAR(out.y, 0.055f, 1e-4);
    EXPECT_EQ(soldier.spartanType, SpartanHandler::SpartanType::spear);
    EXPECT_TRUE(soldier.myAnim->getBool("isRunning"));
    EXPECT_FLOAT_EQ(barracks.ArmyBar->fillAmount, 0) << "the bar starts again";

    // It walks to the first place in a second and settles facing the enemy's side.
    const px::Vec3 place = spearPlaces()[0]->transform().position();
    // One second of walking and a small margin, short enough that the next soldier is not out yet.
    seconds(1.05f);
    EXPECT_LT(flat(soldier.transform().position(), place), 1e-3f);
    EXPECT_FALSE(soldier.myAnim->getBool("isRunning"));
    EXPECT_NEAR(soldier.transform().eulerAngles().y, 0, 1e-3);
    EXPECT_EQ(soldier.SpartanHealth, 6);
    EXPECT_EQ(soldier.rankIcon->sprite, "Rank0");

    const double second = produceUntil(2);
    EXPECT_NEAR(second - first, cycle, 0.05) << "every cycle lasts as long";
    EXPECT_FLOAT_EQ(barracks.productionSpeed, cycle);
    seconds(1.05f);
    EXPECT_LT(flat(soldiers().at(1)->transform().position(), spearPlaces()[1]->transform().position()), 1e-3f);
}

// For the ranks 0, 1, 3 and 7 the health is 6 + 2 × rank, so rank 7 gives 20. Rank 8 lies past
// that range: the soldier has 4, the value a new SpartanHandler holds, and the badge is Rank0.
TEST_F(Barracks, NewSoldiersGetTheHealthAndBadgeOfTheBarracksRank) {
    struct Case {
        int rank;
        int health;
        const char* badge;
    };
    for (const Case& c : {Case{0, 6, "Rank0"}, Case{1, 8, "Rank1"}, Case{3, 12, "Rank3"}, Case{7, 20, "Rank7"},
                          Case{8, 4, "Rank0"}}) {
        SCOPED_TRACE("rank " + std::to_string(c.rank));
        // Rebuilds the fixture by hand, as all cases run inside one test and each needs a level
        // without the previous barracks and soldiers.
        TearDown();
        SetUp();
        // Set before begin(), so the rank is there when the level starts, as it would be from a
        // save.
        progress().spearBarracks1Rank = c.rank;
        begin(2);
        auto& barracks = build("SpearBarracksSite1");
        ASSERT_GT(produceUntil(1), 0);
        EXPECT_EQ(barracks.barracksRank, c.rank);
        EXPECT_EQ(soldiers().at(0)->SpartanHealth, c.health);
        EXPECT_EQ(soldiers().at(0)->rankIcon->sprite, c.badge);
        EXPECT_TRUE(progress().hasSpearBarracks1);
    }
}

TEST_F(Barracks, AtLevelOneAFullFormationShowsTheAttackHintOnce) {
    begin(1);
    build("SpearBarracksSite1");
    ASSERT_GT(produceUntil(5), 0);
    // Longer than any cycle of 3 to 4 seconds, so a sixth soldier would have appeared by now if a
    // full formation did not stop production.
    seconds(5);
    EXPECT_EQ(soldiers().size(), 5u);
    EXPECT_TRUE(level().attackTutorial->activeSelf());
    EXPECT_TRUE(level().attackArrow->activeSelf());
    EXPECT_TRUE(level().showAttackTutorial);
}

TEST_F(Barracks, SoldiersFetchTheForgesCratesWhileItHoldsAnyAndThenWalkStraight) {
    begin(8);
    auto& forge = spearForge({8, 0, -14}, 3);
    const px::Vec3 pickUp = forge.gameObject().child(9).transform().position();
    build("SpearBarracksSite1");

    std::vector<bool> visited;
    for (size_t n = 1; n <= 4; ++n) {
        // From its making until it stands in its place.
        double made = -1;
        bool atForge = false;
        for (int i = 0; i < 400; ++i) {
            steps(1);
            // A new soldier is noticed by the free place it takes: of five places, 4 are left
            // after the first soldier and 1 after the fourth. The time is noted once, and the
            // forge is watched only from then on.
            if (made < 0 && rank().positionSpearList.size() == 5 - n) made = px::time().time;
            if (made < 0) continue;
            for (const auto& s : px::scene().findObjectsOfType<SpartanHandler>())
                if (flat(s->transform().position(), pickUp) < 0.05f) atForge = true;
            if (px::time().time > made + 3.6) break;
        }
        visited.push_back(atForge);
    }
    // Three crates serve the first three soldiers; the fourth finds none and goes straight to its
    // place.
    EXPECT_EQ(visited, (std::vector<bool>{true, true, true, false}));
    EXPECT_EQ(forge.weaponCount, 0);
    EXPECT_TRUE(forge.currentweapon.empty());
    EXPECT_EQ(log_->count(px::LogLevel::Info, "Spartan Took Crate!"), 3);

    auto army = soldiers();
    ASSERT_EQ(army.size(), 4u);
    for (size_t i = 0; i < army.size(); ++i) {
        SCOPED_TRACE("soldier " + std::to_string(i));
        // The army list keeps the order of making, so indexes 0 to 2 are the soldiers who fetched
        // a crate and hold the second spear.
        const bool upgraded = i < 3;
        EXPECT_EQ(army[i]->spearList.at(1)->activeSelf(), upgraded);
        EXPECT_EQ(army[i]->mySpear.get(), army[i]->spearList.at(upgraded ? 1 : 0).get());
        EXPECT_LT(flat(army[i]->transform().position(), spearPlaces()[i]->transform().position()), 1e-3f);
        EXPECT_TRUE(army[i]->myAgent->enabled()) << "its agent waits switched on";
    }
}

TEST_F(Barracks, ProductionPausesDuringTheAttackAndStartsOverOnceTheArmyIsSpent) {
    begin(1);
    auto& barracks = build("SpearBarracksSite1");
    ASSERT_GT(produceUntil(2), 0);
    seconds(1.1f);

    // The hero takes the pile of shields on his way to the attack area and gives the order there.
    walkTo(object("ShieldMixedStack").transform().position());
    // The shields matter later: the hint to upgrade is expected because he still carries some when
    // the attack ends.
    ASSERT_FALSE(hero().playerShieldList.empty());
    orderAttack();
    ASSERT_TRUE(hero().isAttacking);
    ASSERT_TRUE(hero().powerUpCircle->activeSelf());
    for (auto* s : soldiers()) EXPECT_TRUE(s->Attack);

    const float paused = barracks.ArmyBar->fillAmount;
    const size_t free = rank().positionSpearList.size();
    seconds(3);
    EXPECT_EQ(rank().positionSpearList.size(), free) << "no soldier comes while the army attacks";
    // The bar must stand still, neither filling nor emptying; this would show even a part of a
    // cycle passing, which the count of places cannot.
    EXPECT_FLOAT_EQ(barracks.ArmyBar->fillAmount, paused);
    EXPECT_TRUE(barracks.hasAttacked);

    for (auto* s : soldiers()) cutDown(*s);
    steps(2);
    EXPECT_TRUE(soldiers().empty());
    EXPECT_FALSE(hero().isAttacking) << "the attack is over";
    EXPECT_FALSE(hero().powerUpCircle->activeSelf());
    EXPECT_FALSE(barracks.hasAttacked);
    EXPECT_TRUE(level().barracksRankUpTutorial->activeSelf()) << "with shields on his back, the hint to upgrade";
    EXPECT_TRUE(level().barracksRankUpArrow->activeSelf());
    // The two places taken before the attack are back in the list and in child order, which is why
    // the next soldier goes to place 0 again.
    EXPECT_EQ(indexes(rank().positionSpearList), (std::vector<int>{0, 1, 2, 3, 4})) << "the formation starts from its first place";
    for (auto* place : spearPlaces()) EXPECT_FALSE(place->getComponent<phalanx::PositionSlot>()->hasOccupied);

    ASSERT_GT(produceUntil(1), 0);
    seconds(1.05f);
    EXPECT_LT(flat(soldiers().at(0)->transform().position(), spearPlaces()[0]->transform().position()), 1e-3f);
}

TEST_F(Barracks, AChariotBarracksSendsChariotsToTheChariotPlacesUntilTheyRunOut) {
    // The rank is stored under the second sword barracks because that is where a chariot barracks
    // registers, as checked below.
    progress().swordBarracks2Rank = 2;
    begin(13);
    auto& barracks = build("ChariotBarracksSite1");
    const px::Vec3 door = barracks.transform().position();
    steps(1);
    ASSERT_EQ(barracks.SpartanType, "Chariot");
    EXPECT_EQ(rank().swordBarracks2.get(), &barracks.gameObject()) << "a chariot barracks registers as the second sword barracks";

    // Searched by type, since soldiers() and so produceUntil() do not count chariots.
    auto chariots = px::scene().findObjectsOfType<phalanx::ChariotHandler>();
    for (int i = 0; i < 250 && chariots.empty(); ++i) {
        steps(1);
        chariots = px::scene().findObjectsOfType<phalanx::ChariotHandler>();
    }
    ASSERT_EQ(chariots.size(), 1u);
    EXPECT_NEAR(chariots[0]->transform().position().z, door.z + 4.0f, 0.1f);
    EXPECT_EQ(chariots[0]->SpartanHealth, 20) << "barracks rank 2";
    // The hero and the one chariot.
    EXPECT_EQ(level().playerArmyList.size(), 2u);
    EXPECT_EQ(log_->count(px::LogLevel::Info, "Going Here"), 1);
    seconds(1.05f);
    const px::Vec3 place = object("PositionChariotHandler").child(0).transform().position();
    EXPECT_LT(flat(chariots[0]->transform().position(), place), 1e-3f);
    EXPECT_FALSE(chariots[0]->gameObject().child(0).getComponent<px::Animator>()->getBool("isRunning"));

    // Time for the other four chariots and for production to find no place left, after which it
    // stops.
    seconds(5 * 4.0f);
    EXPECT_EQ(px::scene().findObjectsOfType<phalanx::ChariotHandler>().size(), 5u);
    EXPECT_TRUE(rank().positionChariotList.empty());
    EXPECT_FALSE(barracks.isProducing);
    EXPECT_GE(log_->count(px::LogLevel::Info, "Full position"), 1);
}

}  // namespace
