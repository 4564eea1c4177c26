// The first barracks of the game as a player builds it: a headless run of the real level 1 from a
// fresh save, with a finger that walks the hero over the pile of shields and then onto the first
// spear barracks site.
#include "support/Run.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>

namespace {

const nlohmann::json* objectAt(const nlohmann::json& dump, const std::string& path) {
    for (const auto& o : dump["objects"])
        if (o["path"] == path) return &o;
    return nullptr;
}

// The price the level scene gives the first spear barracks site.
int firstSitePrice() {
    std::ifstream in(test::sourceFolder() + "/assets/scenes/level.json");
    const nlohmann::json scene = nlohmann::json::parse(in);
    for (const auto& o : scene["objects"])
        if (o["name"] == "SpearBarracksSite1") return o["components"]["StructureHandler"]["cost"];
    ADD_FAILURE() << "no SpearBarracksSite1 in the level scene";
    return 0;
}

TEST(FirstBarracksRun, WalkingOverThePileAndOntoTheFirstSiteBuildsSpearBarracks1) {
    const auto dump =
        test::runHeadless("first-barracks", {"--input", test::fixture("input/build_first_barracks.jsonl"), "--seconds", "4"}).dump;
    const nlohmann::json* barracks = objectAt(dump, "SpearBarracks1");
    ASSERT_TRUE(barracks) << "no SpearBarracks1 in the dump";
    EXPECT_EQ((*barracks)["active"], true);
    EXPECT_EQ((*barracks)["position"], nlohmann::json::parse("[-5.5, 0.0, -20.0]"));
    EXPECT_TRUE((*barracks)["components"].contains("BarracksHandler"));
    EXPECT_EQ((*objectAt(dump, "SpearBarracks1/Bar"))["active"], true) << "shown once grown";
    EXPECT_FALSE(objectAt(dump, "SpearBarracksSite1")) << "the site is gone";

    // The site took its price of the pile's ten own shields; the rest, and the pile's five enemy
    // shields, are still on his back.
    const int left = 10 - firstSitePrice();
    const auto& hero = (*objectAt(dump, "Player"))["components"]["CharacterHandler"];
    EXPECT_EQ(hero["playerShieldList"].size(), static_cast<size_t>(left));
    EXPECT_EQ(hero["enemyShieldList"].size(), 5u);
    EXPECT_EQ((*objectAt(dump, "Canvas/GameUI/PlayerShieldCounter/Count"))["components"]["Text"]["text"], std::to_string(left));
    EXPECT_EQ((*objectAt(dump, "Canvas/GameUI/EnemyShieldCounter/Count"))["components"]["Text"]["text"], "5");
    // The building hint has handed over to the rank's.
    EXPECT_EQ((*objectAt(dump, "Canvas/GameUI/BuildBarracksTutorial"))["active"], false);
    EXPECT_EQ((*objectAt(dump, "Canvas/GameUI/RankUpTutorial"))["active"], true);
}

}  // namespace
