// The player's first army as a player raises it: a headless run of the real level 1 from a fresh
// save, with a finger that walks the hero over the pile of shields and onto the first spear barracks
// site, then lets the barracks work until the formation's five places are full.
#include "support/Run.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

TEST(FirstArmyRun, TheFirstSpearBarracksFillsTheFirstFivePlacesWithSpearmen) {
    const auto dump =
        test::runHeadless("first-army", {"--input", test::fixture("input/build_first_barracks.jsonl"), "--seconds", "25"}).dump;
    std::vector<nlohmann::json> places, soldiers;
    for (const auto& o : dump["objects"]) {
        if (o["path"].get<std::string>().rfind("PositionSpearHandler/", 0) == 0) places.push_back(o);
        if (o["components"].contains("SpartanHandler")) soldiers.push_back(o);
    }
    ASSERT_EQ(soldiers.size(), 5u);
    ASSERT_GE(places.size(), 6u);
    for (size_t i = 0; i < soldiers.size(); ++i) {
        SCOPED_TRACE("soldier " + std::to_string(i));
        const auto& s = soldiers[i];
        EXPECT_EQ(s["name"], "SpartanSpear");
        EXPECT_EQ(s["components"]["SpartanHandler"]["spartanType"], 1) << "a spearman";
        EXPECT_EQ(s["position"], places[i]["position"]) << "on place " << i + 1;
        EXPECT_TRUE(places[i]["components"]["PositionSlot"]["hasOccupied"].get<bool>());
    }
    EXPECT_FALSE(places[5]["active"].get<bool>()) << "the sixth place opens only with the next rank";
    const auto& barracks = [&]() -> const nlohmann::json& {
        for (const auto& o : dump["objects"])
            if (o["path"] == "SpearBarracks1") return o;
        throw std::runtime_error("no SpearBarracks1");
    }();
    EXPECT_EQ(barracks["components"]["BarracksHandler"]["isProducing"], false) << "it waits for more places";
}

}  // namespace
