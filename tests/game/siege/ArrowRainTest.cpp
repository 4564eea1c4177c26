// The rain of arrows on the real level 7, fired as a player fires it: the hero walks into the
// battery's firing zone. The volley aims at the soldiers around the holder of the one nearest to the
// battery, sends the rest of the rack to the aim pattern's spare points, keeps the soldiers left over
// for the next volley, clears its arrows away and reloads for three minutes; the camera watches the
// rack, then an arrow, then comes back to the hero.
#include "SiegeField.h"

#include "game/siege/CameraFollow.h"
#include "game/units/SpartanEnemyHandler.h"
#include "platform/content/Template.h"
#include "platform/ui/Widgets.h"
#include "support/Engine.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using phalanx::ArrowRainHandler;

class ArrowRain : public test::SiegeField {
protected:
    px::GameObject& zone() const { return *battery_->CatapultTrigger; }
    bool ready() const { return zone().child(2).activeSelf(); }
    px::GameObject& rack() const { return level_->rainOfArrows->child(1); }
    phalanx::CameraFollow& camera() const { return *object("MainCamera").getComponent<phalanx::CameraFollow>(); }
    std::vector<px::GameObject*> launched() const { return px::scene().findAllWithTag("RainOfArrows"); }
    bool rackShown() const {
        for (auto* arrow : rack().children())
            if (!arrow->activeSelf()) return false;
        return true;
    }
    // Walks in and waits for the launch; the spare points' places as the aim pattern had them.
    std::vector<px::Vec3> fire() {
        walkTo(zoneOf(battery_->CatapultTrigger));
        std::vector<px::Vec3> spare;
        if (!battery_->targetLookOb) {
            ADD_FAILURE() << "no aim pattern";
            return spare;
        }
        for (auto* point : battery_->targetLookOb->children()) spare.push_back(point->transform().position());
        EXPECT_GE(until([&] { return !launched().empty(); }, 3), 0);
        return spare;
    }
    static bool dead(const px::GameObject& soldier) { return soldier.getComponent<phalanx::SpartanEnemyHandler>()->isDead; }
    static float flatDistance(px::Vec3 a, px::Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
    // Where an arrow aimed at a point comes to rest: half a unit beyond it along the battery's facing.
    px::Vec3 restFor(px::Vec3 aim) const { return aim + level_->rainOfArrows->transform().forward() * 0.5f - px::Vec3{0, 0.055f, 0}; }
};

// Five soldiers on a ring of 2.4 around their holder, between the aim pattern's rings of spare points.
std::vector<px::Vec3> ringOfFive() {
    std::vector<px::Vec3> at;
    for (int i = 0; i < 5; ++i) {
        const float a = 0.4f + i * 1.2566f;
        at.push_back({2.4f * std::cos(a), 0, 2.4f * std::sin(a)});
    }
    return at;
}

TEST_F(ArrowRain, FiveSoldiersDrawTheFirstFiveArrowsAndTheRestFallOnSparePoints) {
    startLevel(7);
    ASSERT_TRUE(battery_ && battery_->canFire);
    EXPECT_EQ(battery_->arrowList.size(), 20u) << "the rack, taken at start";
    EXPECT_FALSE(object("RainOfArrowsLock").activeSelf()) << "the lock goes";
    auto soldiers = soldiersAround(ringOfFive());

    // Walking in aims: the zone goes, the camera turns to the rack, the pattern lies on the holder.
    ASSERT_TRUE(walkUntil(zoneOf(battery_->CatapultTrigger), [&] { return level_->hasFiredArrowRain; }));
    EXPECT_FALSE(zone().activeSelf());
    EXPECT_FALSE(ready());
    EXPECT_EQ(camera().arrowTarget.get(), &rack());
    ASSERT_TRUE(battery_->targetLookOb);
    EXPECT_NEAR(px::distance(battery_->targetLookOb->transform().position(), test::SiegeField::kHolder), 0, 1e-4f);
    ASSERT_EQ(battery_->targetList.size(), 5u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(battery_->targetList[i].get(), soldiers[i]) << "found in order, soldier " << i;
    std::vector<px::Vec3> spare;
    for (auto* point : battery_->targetLookOb->children()) spare.push_back(point->transform().position());
    ASSERT_GE(spare.size(), 15u);

    // Two seconds on (the turn, the pause) the whole rack goes at once.
    const float launchedAfter = until([&] { return !launched().empty(); }, 3);
    EXPECT_NEAR(launchedAfter, 2, 2.5f * kStep);
    auto arrows = launched();
    ASSERT_EQ(arrows.size(), 20u);
    EXPECT_FALSE(battery_->canFire);
    for (auto* rackArrow : rack().children()) EXPECT_FALSE(rackArrow->activeSelf()) << rackArrow->name;
    for (auto* arrow : arrows) EXPECT_EQ(arrow->name, "PlayerArrow");
    EXPECT_EQ(camera().arrowTarget.get(), arrows[3]) << "the camera rides with the fourth arrow";
    EXPECT_TRUE(battery_->targetList.empty());
    EXPECT_EQ(battery_->targetCtr, 0);
    steps(1);
    EXPECT_FALSE(battery_->targetLookOb);
    EXPECT_EQ(px::scene().find("ArrowTarget"), nullptr) << "the aim pattern is gone";

    // A second on, arrows 1 to 5 have struck the soldiers down, each stopped and hidden in the one it
    // touched, and 6 to 20 have come down on spare points 0 to 14.
    seconds(1.05f);
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE("arrow " + std::to_string(k + 1));
        EXPECT_TRUE(dead(*soldiers[k]));
        EXPECT_FALSE(arrows[k]->activeSelf());
        EXPECT_LT(flatDistance(arrows[k]->transform().position(), soldiers[k]->transform().position()), 1.5f);
    }
    for (int k = 5; k < 20; ++k) {
        EXPECT_TRUE(arrows[k]->activeSelf());
        EXPECT_LT(px::distance(arrows[k]->transform().position(), restFor(spare[k - 5])), 1e-3f) << "arrow " << k + 1;
    }
    EXPECT_TRUE(level_->enemyList.empty());

    // Three seconds after the launch the arrows vanish and the camera goes back to the hero.
    ASSERT_GE(until([&] { return !level_->hasFiredArrowRain; }, 2.1f), 0);
    EXPECT_FALSE(camera().arrowTarget);
    steps(1);
    EXPECT_TRUE(launched().empty());
    EXPECT_TRUE(battery_->arrowDumpList.empty());
    seconds(1.1f);
    EXPECT_NEAR(px::distance(level_->rainOfArrows->transform().eulerAngles(), px::Vec3{0, 0, 0}), 0, 1e-2f) << "turned back";
    EXPECT_LT(px::distance(object("MainCamera").transform().position(), position() + camera().offset), 0.05f) << "back on the hero";

    // The zone is back with an empty bar that fills for 180 s; walking in again meanwhile does nothing.
    EXPECT_TRUE(zone().activeSelf());
    EXPECT_FALSE(ready());
    const float fill = zone().child(1).getComponent<px::Image>()->fillAmount;
    EXPECT_LT(fill, 0.01f);
    ASSERT_NO_FATAL_FAILURE(walkTo(zoneOf(battery_->CatapultTrigger) + px::Vec3{0, 0, -4}));
    ASSERT_NO_FATAL_FAILURE(walkTo(zoneOf(battery_->CatapultTrigger)));
    EXPECT_FALSE(level_->hasFiredArrowRain);
    EXPECT_TRUE(launched().empty());
    test::step(1800, 0.1f);
    EXPECT_TRUE(battery_->canFire);
    EXPECT_TRUE(rackShown());
    EXPECT_FALSE(ready()) << "loaded, but no soldier is left to shoot at";
}

TEST_F(ArrowRain, SoldiersLeftOverLeadTheNextVolleyAndAnArrowReachingAFallenOneLandsAndIsClearedAway) {
    startLevel(7);
    // 25 soldiers on a grid around the holder, all within the aim area.
    std::vector<px::Vec3> grid;
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 5; ++col) grid.push_back({(col - 2) * 1.7f, 0, (row - 2) * 1.7f});
    auto soldiers = soldiersAround(grid);

    fire();
    ASSERT_EQ(battery_->targetList.size(), 5u) << "five found but left without an arrow";
    for (int i = 0; i < 5; ++i) EXPECT_EQ(battery_->targetList[i].get(), soldiers[20 + i]);
    seconds(1.05f);
    for (int i = 0; i < 25; ++i) EXPECT_EQ(dead(*soldiers[i]), i < 20) << "soldier " << i;

    // After the reload the next volley begins with them, ahead of what it finds: the same five again,
    // alive when it searched. Each of them draws two arrows; the first to touch him kills him, the
    // other reaches a fallen soldier, comes down on the ground and lies there until the clean-up.
    test::step(1850, 0.1f);
    ASSERT_TRUE(battery_->canFire);
    EXPECT_TRUE(ready());
    ASSERT_NO_FATAL_FAILURE(walkTo(zoneOf(battery_->CatapultTrigger) + px::Vec3{0, 0, -4}));
    fire();
    auto arrows = launched();
    ASSERT_EQ(arrows.size(), 20u);
    seconds(1.05f);
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE("soldier " + std::to_string(20 + k));
        px::GameObject& soldier = *soldiers[20 + k];
        EXPECT_TRUE(dead(soldier));
        px::GameObject& first = *arrows[k];
        px::GameObject& second = *arrows[k + 5];
        EXPECT_NE(first.activeSelf(), second.activeSelf()) << "one struck him, the other came down beside him";
        px::GameObject& landed = first.activeSelf() ? first : second;
        EXPECT_LT(px::distance(landed.transform().position(), restFor(soldier.transform().position())), 1e-3f);
    }
    ASSERT_GE(until([&] { return !level_->hasFiredArrowRain; }, 2.1f), 0);
    steps(1);
    EXPECT_TRUE(launched().empty()) << "gone at the clean-up";
}

TEST_F(ArrowRain, WithNoSoldierLeftWalkingInFiresNothingAndTheViewStaysOnTheHero) {
    startLevel(7);
    soldiersAround({});
    ASSERT_NO_FATAL_FAILURE(walkTo(zoneOf(battery_->CatapultTrigger)));
    seconds(3);
    EXPECT_TRUE(zone().activeSelf());
    EXPECT_TRUE(battery_->canFire);
    EXPECT_FALSE(level_->hasFiredArrowRain);
    EXPECT_FALSE(camera().arrowTarget);
    EXPECT_FALSE(battery_->targetLookOb);
    EXPECT_TRUE(launched().empty());
    EXPECT_TRUE(rackShown());
}

}  // namespace
