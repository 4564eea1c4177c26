// The autoplay player playing what the game has: it takes the mixed pile on the real level, fires a
// loaded catapult, and on a field without walls walks into the capture area and taps "NEXT LEVEL",
// which saves the next level and starts it.
#include "AutoplayField.h"

#include "autoplay/Player.h"
#include "game/level/SaveSystem.h"
#include "platform/core/Input.h"
#include "platform/core/Scene.h"
#include "support/Engine.h"

#include <set>
#include <string>

namespace {

using AutoplayPlayer = test::AutoplayField;

TEST_F(AutoplayPlayer, TakesTheMixedPileOnTheFirstLevel) {
    startLevel(1);
    autoplay::Player player;
    std::set<std::string> goals;
    // The pile and both counters are read from one view, so they must agree in the same frame:
    // pile gone, 10 own shields and 5 enemy shields.
    const float seconds = until([] { const auto v = view(); return !v.pile && v.ownShields == 10 && v.enemyShields == 5; },
                                [&] {
                                    player.act(px::input());
                                    // The goal changes while he plays, so the reason is noted
                                    // after each move and the set keeps one of each.
                                    goals.insert(player.goal().why);
                                },
                                15);
    EXPECT_GE(seconds, 0) << "the HUD counts " << view().ownShields << " own and " << view().enemyShields << " enemy shields";
    EXPECT_TRUE(goals.count("takePile"));
}

TEST_F(AutoplayPlayer, FiresTheLoadedCatapultAtTheEnemy) {
    startLevel(4);
    // One frame runs without the player, so the enemy count and the loaded catapult are read
    // before his first move.
    test::step(1);
    const autoplay::View before = view();
    const std::size_t enemies = before.enemies.size();
    ASSERT_GT(enemies, 0u);
    ASSERT_EQ(before.zonesTagged("CatapultTrigger").size(), 1u);
    // Taking the front element relies on the check above that exactly one such zone exists.
    ASSERT_TRUE(before.zonesTagged("CatapultTrigger").front()->ready);
    autoplay::Player player;
    const float seconds = until([&] { return view().enemies.size() < enemies; }, [&] { player.act(px::input()); }, 20);
    EXPECT_GE(seconds, 0) << "no enemy soldier fell";
    // No frame is stepped between the soldier's fall and this look, so the catapult has had no
    // time to load again.
    const autoplay::View after = view();
    for (const autoplay::Zone* zone : after.zonesTagged("CatapultTrigger")) EXPECT_FALSE(zone->ready) << "the catapult reloads";
}

TEST_F(AutoplayPlayer, WalksIntoTheCaptureAreaAndTapsNextLevel) {
    // Unlike startLevel, this writes no save, so the one loaded at the end comes from the game
    // itself.
    startScene("levelend.json");
    autoplay::Player player;
    std::set<std::string> goals;
    const float seconds = until([] { return view().level == 2; },
                                [&] {
                                    player.act(px::input());
                                    goals.insert(player.goal().why);
                                },
                                20);
    ASSERT_GE(seconds, 0);
    // Both goals must have come up on the way; reaching level 2 without either of them fails.
    EXPECT_TRUE(goals.count("capture") && goals.count("nextLevel"));
    auto saved = phalanx::SaveSystem::Load();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->level, 2);
    EXPECT_EQ(saved->appMetricaLevel, 2);
}

}  // namespace
