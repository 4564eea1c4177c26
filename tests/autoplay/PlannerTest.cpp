// The autoplay player's choices on pictures of the field: it heals at the well from half health until
// the bar is full, exchanges own shields for the rank before it buys upgrades (but upgrades once the
// rank is the highest), saves for a site only when it can pay it whole, builds the forge before the
// exchange, arms the soldiers still to come at the forge unless a rank is within reach, and orders
// the attack as soon as every ring of the formation has a soldier.
#include "autoplay/Planner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using autoplay::Planner;
using autoplay::View;
using autoplay::Zone;

Zone zone(const char* tag, px::Vec3 at, std::optional<int> price = std::nullopt) {
    Zone z;
    z.tag = tag;
    z.centre = at;
    z.half = {1, 1};
    z.price = price;
    return z;
}

// Level 9 after the first wave: everything built, nothing loose, the rank still to climb.
View field() {
    View v;
    v.playing = true;
    v.level = 9;
    v.hero = {0, 0, 0};
    v.zones = {zone("RankArea", {5, 0, 0}, 40), zone("Exchange", {-5, 0, 0}), zone("BarracksUpgrade", {0, 0, 5}, 6),
               zone("AttackArea", {0, 0, 10}), zone("Well", {-10, 0, -10})};
    return v;
}

TEST(AutoplayPlanner, HealsFromHalfHealthUntilTheBarIsFull) {
    Planner planner;
    View v = field();
    struct Step {
        float health;
        const char* expected;
    };
    // The hero is not sent to the well for a scratch, and once there he stays until the bar is full.
    for (Step step : {Step{0.7f, "rest"}, Step{0.45f, "heal"}, Step{0.8f, "heal"}, Step{0.99f, "heal"}, Step{1.0f, "rest"},
                      Step{0.7f, "rest"}}) {
        v.heroHealth = step.health;
        EXPECT_STREQ(planner.next(v).why, step.expected) << "at health " << step.health;
    }
    const auto heal = (v.heroHealth = 0.3f, planner.next(v));
    EXPECT_EQ(heal.kind, autoplay::Goal::Kind::StandIn);
    EXPECT_FLOAT_EQ(heal.point.x, -10);
    // A fallen hero rises with full health: no walk to the well is left over from before.
    v.heroDown = true;
    EXPECT_STRNE(planner.next(v).why, "heal");
}

TEST(AutoplayPlanner, ExchangesOwnShieldsForTheRankBeforeUpgradesUntilTheHighestRank) {
    struct Case {
        int own;
        std::optional<int> rankPrice;  // none: the rank area shows MAX
        int looseOwnShields;
        std::optional<int> sitePrice;  // a barracks site still to build
        const char* expected;
    };
    for (Case c : {Case{6, 40, 0, std::nullopt, "exchangeForRank"}, Case{2, 40, 1, std::nullopt, "collect"},
                   Case{2, 40, 0, std::nullopt, "exchangeForRank"}, Case{6, std::nullopt, 0, std::nullopt, "upgrade"},
                   // A site he can pay once he has picked up what lies about is saved for; one out of
                   // reach is not, and its price is not paid in part.
                   Case{9, 40, 0, 8, "build"}, Case{6, 40, 2, 8, "collect"}, Case{6, 40, 1, 8, "exchangeForRank"}}) {
        Planner planner;
        View v = field();
        v.ownShields = c.own;
        v.zones[0].price = c.rankPrice;
        for (int i = 0; i < c.looseOwnShields; ++i) v.looseOwnShields.push_back({3.0f + i, 0, 3});
        if (c.sitePrice) v.zones.push_back(zone("Barracks", {-5, 0, 5}, c.sitePrice));
        EXPECT_STREQ(planner.next(v).why, c.expected) << c.own << " own shields, " << c.looseOwnShields << " loose, site "
                                                       << c.sitePrice.value_or(0);
    }
}

TEST(AutoplayPlanner, BuildsTheForgeBeforeTheExchange) {
    Planner planner;
    View v = field();
    v.zones.erase(v.zones.begin() + 1);  // no exchange yet
    v.zones.push_back(zone("ShieldExchangeStructure", {-6, 0, 0}, 2));
    v.zones.push_back(zone("WeaponStructure", {6, 0, 6}, 2));
    v.ownShields = 4;
    const auto g = planner.next(v);
    EXPECT_STREQ(g.why, "build");
    EXPECT_FLOAT_EQ(g.point.x, 6) << "the forge's site first: walking through the exchange would take his shields";
}

TEST(AutoplayPlanner, FeedsTheForgeForTheSoldiersStillToComeUnlessARankIsWithinReach) {
    struct Case {
        std::optional<int> rankPrice;  // none: the rank area shows MAX
        int freeRings;
        int crates;
        const char* forgeLabel;
        const char* expected;
    };
    for (Case c : {Case{40, 6, 0, "0 /20", "forge"}, Case{40, 6, 2, "4 /20", "payRank"}, Case{5, 6, 0, "0 /20", "payRank"},
                   Case{40, 0, 0, "0 /20", "payRank"}, Case{std::nullopt, 0, 3, "7 /20", "forge"},
                   Case{std::nullopt, 0, 0, "20 /20", "attack"}}) {
        Planner planner;
        View v = field();
        v.enemyShields = 5;
        v.zones[0].price = c.rankPrice;
        autoplay::Zone forge = zone("Generator", {0, 0, -6});
        forge.label = c.forgeLabel;
        v.zones.push_back(forge);
        for (int i = 0; i < 6; ++i) v.places.push_back({2.0f * i, 0, 2});
        for (int i = c.freeRings; i < 6; ++i) v.allies.push_back(v.places[static_cast<size_t>(i)]);
        v.crates = c.crates;
        EXPECT_STREQ(planner.next(v).why, c.expected) << "rank " << c.rankPrice.value_or(0) << ", " << c.freeRings << " free rings, "
                                                       << c.crates << " crates, forge " << c.forgeLabel;
    }
}

TEST(AutoplayPlanner, AttacksOnceEveryRingOfTheFormationHasASoldier) {
    Planner planner;
    View v = field();
    v.places = {{-1, 0, 2}, {1, 0, 2}, {3, 0, 2}};
    v.allies = {{-1.2f, 0, 2.1f}, {0.9f, 0, 1.8f}};
    EXPECT_STREQ(planner.next(v).why, "rest") << "a ring is still free";
    v.allies.push_back({3.3f, 0, 2.2f});
    EXPECT_STREQ(planner.next(v).why, "attack");
    // Under way: the power-up circle shows, and nothing is ordered twice.
    v.armyAttacking = true;
    EXPECT_STREQ(planner.next(v).why, "rest");
}

}  // namespace
