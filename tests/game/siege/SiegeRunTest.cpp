// Headless runs of the real level with a save made for it, driven by an input file as a player's
// touches: on level 4 the hero takes the catapult's tutorial and walks into its firing zone, on
// level 7 into the arrow battery's; the shot kills soldiers of the layout, the kill bar counts them and
// the log holds no error.
#include "game/level/SaveData.h"
#include "game/level/SaveSystem.h"
#include "platform/services/Storage.h"
#include "support/Engine.h"
#include "support/Run.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace {

struct Case {
    int level;
    const char* input;
    int frames;
    // The weapon that fired, and is reloading at the end.
    const char* weapon;
    const char* component;
};

TEST(SiegeRun, WalkingIntoTheFiringZoneKillsSoldiersOfTheLayout) {
    for (const Case& c : {Case{4, "input/level4_catapult.jsonl", 1200, "Catapult", "CatapultHandler"},
                          Case{7, "input/level7_arrows.jsonl", 600, "RainOfArrows", "ArrowRainHandler"}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        const std::string dir = test::tempDir("siege-run-" + std::to_string(c.level));
        px::storage().setDataDir(dir + "/data");
        phalanx::SaveData saved;
        saved.level = c.level;
        saved.appMetricaLevel = c.level;
        ASSERT_TRUE(phalanx::SaveSystem::write(saved));
        px::storage().setDataDir("");

        auto run = test::runPhalanx({"--headless", "--seed", "1", "--frames", std::to_string(c.frames), "--input", test::fixture(c.input),
                                     "--data-dir", dir + "/data", "--dump", dir + "/dump.json"});
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;

        const auto dump = nlohmann::json::parse(test::readFile(dir + "/dump.json"));
        int fallen = 0, standing = 0;
        nlohmann::json level, weapon, hint;
        for (const auto& o : dump["objects"]) {
            const auto& components = o["components"];
            if (components.contains("SpartanEnemyHandler")) (components["SpartanEnemyHandler"]["isDead"] ? fallen : standing) += 1;
            if (o["path"] == "GameManager") level = components["GameManager"];
            if (o["path"] == c.weapon) weapon = o;
            if (o["path"] == "Canvas/GameUI/CatapultTutorial") hint = o;
        }
        EXPECT_GT(fallen, 0);
        EXPECT_EQ(level["enemyList"].size(), static_cast<size_t>(standing)) << "the fallen have left the enemy list";
        EXPECT_EQ(level["spartanAddFill"], fallen) << "the kill bar counts them";
        ASSERT_TRUE(weapon.is_object());
        EXPECT_EQ(weapon["active"], true);
        EXPECT_EQ(weapon["components"][c.component]["canFire"], false) << "reloading";
        EXPECT_EQ(hint["active"], false) << "no catapult hint left showing";
    }
}

}  // namespace
