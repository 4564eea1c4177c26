// The level start on the real level scene: what each level switches on, its boss, the ground's colour,
// the enemy layout placed, the lists filled from tags, the kill bar, the label and the start event.
#include "game/level/GameManager.h"
#include "game/level/SaveData.h"
#include "game/level/SaveSystem.h"
#include "game/level/UserData.h"
#include "platform/content/Resources.h"
#include "platform/core/Scene.h"
#include "platform/services/Analytics.h"
#include "platform/services/Log.h"
#include "platform/services/Storage.h"
#include "platform/ui/UiSystem.h"
#include "support/Engine.h"
#include "support/Run.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using phalanx::GameManager;
using phalanx::SaveData;
using phalanx::SaveSystem;

// The objects the level start may switch on, by their names in the level scene.
const std::vector<std::string> kUnlockable = {
    "SwordBarracksSite1",   "SpearBarracksSite2",     "SwordBarracksSite2",      "ChariotBarracksSite1", "ChariotBarracksSite2",
    "PositionChariotHandler", "PositionChariotHandler2", "Catapult",             "RainOfArrows"};
// Row::boss and the expected names index this list, so its order has to match the order of the
// scene's bosses: the row for level 12 has boss 2, which must come out as BossWarlord.
const std::vector<std::string> kBosses = {"BossGuard", "BossBerserker", "BossWarlord", "BossTitan", "BossKing"};

// Loads the real scene but steps no frame, which leaves a test free to alter components before
// startLevel runs the level start. Table tests also call SetUp and TearDown by hand around their
// rows, so both must work several times within one test object.
class LevelSetup : public ::testing::Test {
protected:
    void SetUp() override {
        test::resetEngine(7);
        // A folder of its own for every start, so each level start has a fresh analytics queue.
        static int run = 0;
        // The counter is static and raised before use: the first start gets level-setup-1, and it
        // goes on counting across rows and tests instead of restarting with each fixture object.
        dataDir_ = test::tempDir("level-setup-" + std::to_string(++run));
        px::storage().setDataDir(dataDir_);
        std::string error;
        ASSERT_TRUE(px::scene().load(px::resources().file("scenes/level"), &error)) << error;
        auto* o = px::scene().find("GameManager");
        ASSERT_TRUE(o);
        gm_ = o->getComponent<GameManager>();
        ASSERT_TRUE(gm_);
    }
    void TearDown() override { px::storage().setDataDir(""); }

    // Sets the progress record's level numbers after it has read the (missing) save file, as a save
    // would have, and runs the level start.
    void startLevel(int level, int shownLevel) {
        // Both numbers must be in place before the step, because the level start reads them during
        // that frame. They do different jobs: level 14 with shownLevel 34 places EnemyLevel14 but
        // shows "Level 34".
        gm_->userData->level = level;
        gm_->userData->appMetricaLevel = shownLevel;
        test::step(1);
    }
    // Throws on an unknown path instead of returning null, so a renamed scene object fails the
    // test with its path in the message rather than with a null dereference in the caller.
    static px::GameObject& object(const std::string& path) {
        px::GameObject* o = px::scene().findPath(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    // A reference whose object no longer exists becomes "<gone>", which keeps the list's length
    // and makes the mismatch readable in the failure output.
    static std::vector<std::string> names(const GameManager::ObjectList& list) {
        std::vector<std::string> out;
        for (auto& r : list) out.push_back(r ? r->name : "<gone>");
        return out;
    }
    // The unlockable objects that are on, in the order of kUnlockable.
    static std::set<std::string> switchedOn() {
        // Being a set, the result compares by content alone; the order in which the scene or the
        // expected rows list the names has no influence.
        std::set<std::string> on;
        for (auto& n : kUnlockable)
            if (object(n).activeSelf()) on.insert(n);
        return on;
    }
    // The layouts placed under the enemy post.
    static std::vector<std::string> placedLayouts() {
        std::vector<std::string> out;
        // Takes direct children only: the layout objects themselves, not the soldiers one level
        // further down. A normal start leaves one entry here, a start that failed earlier leaves
        // none.
        for (auto* c : object("EnemyHandler").children()) out.push_back(c->name);
        return out;
    }

    std::string dataDir_;
    px::Ref<GameManager> gm_;
};

struct Row {
    int level;
    std::set<std::string> on;
    int boss;  // index into the scene's boss list, -1 for none
};

TEST_F(LevelSetup, EachLevelSwitchesOnItsRowOfTheUnlockTableAndItsBoss) {
    const std::set<std::string> sword{"SwordBarracksSite1"};
    const std::set<std::string> catapult{"SwordBarracksSite1", "Catapult"};
    const std::set<std::string> spear2{"SwordBarracksSite1", "SpearBarracksSite2", "Catapult"};
    const std::set<std::string> arrows{"SwordBarracksSite1", "SpearBarracksSite2", "RainOfArrows", "Catapult"};
    const std::set<std::string> sword2{"SwordBarracksSite1", "SpearBarracksSite2", "SwordBarracksSite2", "RainOfArrows", "Catapult"};
    // Both chariot sets grow from the level 10 set. The position handlers are not cumulative:
    // levels 13 to 15 have the first, level 16 has both, and levels 17 to 20 have neither,
    // although both chariot sites stay on.
    std::set<std::string> chariot = sword2, chariots = sword2;
    chariot.insert({"ChariotBarracksSite1", "PositionChariotHandler"});
    chariots.insert({"ChariotBarracksSite1", "ChariotBarracksSite2"});
    std::set<std::string> chariots16 = chariots;
    chariots16.insert({"PositionChariotHandler", "PositionChariotHandler2"});
    // Bosses fall on levels 4, 8, 12, 16 and 20, with list indices 0 to 4. Level 23 lies past the
    // table's end, where nothing is unlocked and no boss appears.
    const std::vector<Row> rows = {
        {1, {}, -1},        {2, {}, -1},         {3, sword, -1},      {4, catapult, 0},   {5, catapult, -1},
        {6, spear2, -1},    {7, arrows, -1},     {8, arrows, 1},      {9, arrows, -1},    {10, sword2, -1},
        {11, sword2, -1},   {12, sword2, 2},     {13, chariot, -1},   {14, chariot, -1},  {15, chariot, -1},
        {16, chariots16, 3}, {17, chariots, -1}, {18, chariots, -1},  {19, chariots, -1}, {20, chariots, 4},
        {23, {}, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("level " + std::to_string(row.level));
        // The level start runs once per loaded scene, so a row needs a newly loaded one; objects
        // switched on by the row before would otherwise still count as on.
        SetUp();
        startLevel(row.level, row.level);
        EXPECT_EQ(switchedOn(), row.on);
        EXPECT_TRUE(object("SpearBarracksSite1").activeSelf()) << "the first spear site keeps the scene's state";
        EXPECT_TRUE(object("ShieldMixedStack").activeSelf());
        // The locks drop away at different levels. Level 8, for example, has the shield and spear
        // locks off, since 8 is above 4 and 7, while the sword lock stays on until level 12.
        EXPECT_EQ(object("ShieldExchangeLock").activeSelf(), row.level <= 4);
        EXPECT_EQ(object("SpearWeaponLock").activeSelf(), row.level <= 7);
        EXPECT_EQ(object("SwordWeaponLock").activeSelf(), row.level <= 11);
        EXPECT_EQ(gm_->hasBoss, row.boss >= 0);
        EXPECT_EQ(gm_->animateBossCam, row.boss >= 0);
        // Gathers whatever bosses are active rather than asking for the expected one, so a second
        // boss left on by mistake fails the comparison too.
        std::vector<std::string> bosses;
        for (auto& b : kBosses)
            if (object("Bosses/" + b).activeSelf()) bosses.push_back(b);
        if (row.boss >= 0) {
            // The test for row.boss >= 0 has to come first: -1 cast to size_t would be a huge
            // index.
            const std::vector<std::string> expected{kBosses[static_cast<size_t>(row.boss)]};
            EXPECT_EQ(bosses, expected);
            EXPECT_EQ(names(gm_->Boss), expected);
            EXPECT_EQ(names(gm_->BossTargetList), expected);
            ASSERT_TRUE(gm_->BossObj);
            EXPECT_EQ(gm_->BossObj->name, expected[0]);
        } else {
            EXPECT_TRUE(bosses.empty());
            EXPECT_TRUE(gm_->Boss.empty());
            EXPECT_TRUE(gm_->BossTargetList.empty());
            EXPECT_FALSE(gm_->BossObj);
        }
        TearDown();
    }
}

TEST_F(LevelSetup, GroundLayoutListsBarAndLabelFollowTheLevel) {
    struct Case {
        int level, shown;
        int band;  // -1: the scene's own colour stays
    };
    // The rows take the first and last level of each band of four, so for levels 1 to 20 the band
    // is (level - 1) / 4 in whole numbers: 16 gives 15 / 4 = 3, and 17 gives 4. The row with 14
    // and 34 tells the played level from the shown one.
    const std::vector<Case> cases = {{1, 1, 0},   {4, 4, 0},   {5, 5, 1},   {8, 8, 1},   {9, 9, 2},   {12, 12, 2},
                                     {13, 13, 3}, {16, 16, 3}, {17, 17, 4}, {20, 20, 4}, {14, 34, 3}, {23, 23, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        SetUp();
        // Must be read before the level start, which may overwrite material slot 1; afterwards
        // there would be nothing left to compare level 23 against.
        const px::Color sceneColour = gm_->groundMesh->materials.at(1);
        startLevel(c.level, c.shown);

        const px::Color ground = gm_->groundMesh->materials.at(1);
        EXPECT_EQ(ground, c.band < 0 ? sceneColour : gm_->groundColorList.at(static_cast<size_t>(c.band)));

        auto layouts = placedLayouts();
        ASSERT_EQ(layouts.size(), 1u);
        // Up to level 20 the layout carries the level's own number. Beyond that a layout from 11
        // to 20 is reused, and the test accepts whichever was picked.
        if (c.level <= 20) {
            EXPECT_EQ(layouts[0], "EnemyLevel" + std::to_string(c.level));
        } else {
            int n = std::stoi(layouts[0].substr(std::string("EnemyLevel").size()));
            EXPECT_GE(n, 11);
            EXPECT_LE(n, 20);
        }
        // Every soldier of the layout is listed; nothing else is.
        auto& layout = *object("EnemyHandler").children()[0];
        // Names are collected in child order and compared as vectors, so a soldier that is
        // missing, listed twice or out of order fails, as does a foreign object in the list.
        std::vector<std::string> soldiers;
        for (auto* s : layout.children()) soldiers.push_back(s->name);
        EXPECT_EQ(names(gm_->enemyList), soldiers);
        EXPECT_FLOAT_EQ(gm_->enemyArmyCount, static_cast<float>(soldiers.size()));
        EXPECT_EQ(names(gm_->playerArmyList), (std::vector<std::string>{"Player"}));
        EXPECT_EQ(names(gm_->wallList), (std::vector<std::string>{"Wall1", "Wall2", "Wall3"}));

        EXPECT_FLOAT_EQ(gm_->spartanIconxPos, 0);
        EXPECT_EQ(gm_->spartanIcon->anchoredPosition, (px::Vec2{0, 6.5f}));
        EXPECT_EQ(gm_->levelTxt->text, "Level " + std::to_string(c.shown));
        EXPECT_EQ(object("Canvas/GameUI/Tutorial").activeSelf(), false) << "every hint starts hidden";
        TearDown();
    }
}

TEST_F(LevelSetup, TheOpeningHintIsHiddenOnEveryFifthLevel) {
    // Level 4 is the counter-example: 4 % 5 is 4, so the hint stays on, while 5, 10, 15 and 20
    // leave remainder 0 and hide it.
    for (int level : {4, 5, 10, 15, 20}) {
        SCOPED_TRACE("level " + std::to_string(level));
        SetUp();
        // Switched on by hand before the start, so that a hidden hint afterwards can only be the
        // work of the level start.
        gm_->tutorial->setActive(true);
        startLevel(level, level);
        EXPECT_EQ(gm_->tutorial->activeSelf(), level % 5 != 0);
        TearDown();
    }
}

TEST_F(LevelSetup, TheKillBarIconStartsWhereTheBarIsFilled) {
    // The fill has to be set before the start, which derives the icon's place from it: a width of
    // 600 times 0.25 puts the icon at x = 150, with its height still 6.5.
    gm_->spartanFillBar->fillAmount = 0.25f;
    startLevel(1, 1);
    const float width = px::ui().canvasRect(*gm_->spartanFillBar->gameObject().getComponent<px::RectTransform>()).size.x;
    ASSERT_FLOAT_EQ(width, 600);
    EXPECT_FLOAT_EQ(gm_->spartanIconxPos, width * 0.25f);
    EXPECT_EQ(gm_->spartanIcon->anchoredPosition, (px::Vec2{width * 0.25f, 6.5f}));
}

TEST_F(LevelSetup, TheLevelStartIsReportedWithTheRunningLevelCount) {
    startLevel(12, 32);
    // Compares the whole queue, so a second event would fail as well. The number reported is the
    // shown level 32, not the played level 12, and it travels as a string.
    EXPECT_EQ(px::analytics().queuedEventLines(),
              (std::vector<std::string>{R"({"name":"level_start","params":{"level_number":"32"}})"}));
}

TEST_F(LevelSetup, ABrokenSetUpStopsTheLevelStartAtThatStep) {
    struct Case {
        const char* name;
        int level;
        // A plain function pointer is enough here because the lambdas in the table capture
        // nothing.
        void (*breakIt)(GameManager&);
    };
    // Each list is cut to just below the index its level needs. Level 7 wants colour 1 but only
    // index 0 is left; level 12 wants boss 2 but only 0 and 1 are left.
    const std::vector<Case> cases = {
        {"too few ground colours", 7, [](GameManager& g) { g.groundColorList.resize(1); }},
        {"too few bosses", 12, [](GameManager& g) { g.BossList.resize(2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        c.breakIt(*gm_);
        px::LogCapture log;
        startLevel(c.level, c.level);
        EXPECT_EQ(log.count(px::LogLevel::Error, "GameManager (GameManager) start"), 1) << c.name;
        EXPECT_TRUE(placedLayouts().empty()) << "the layout step does not run";
        EXPECT_TRUE(gm_->enemyList.empty());
        EXPECT_EQ(gm_->levelTxt->text, "Level 1") << "the label keeps the scene's text";
        EXPECT_TRUE(px::analytics().queuedEventLines().empty());
        // Five further frames would show a retry: the count here takes in errors with whatever
        // text, and it must still be 1.
        test::step(5);
        EXPECT_EQ(log.count(px::LogLevel::Error), 1) << "the level start runs once";
        TearDown();
    }
}

// What a headless run's dump shows of the level start.
struct DumpedStart {
    nlohmann::json gm;
    std::vector<std::string> layouts, activeBosses, switchedOn;
    std::string label;
    nlohmann::json ground;
};

// Runs the program as a separate process on the given data folder, then picks the level start's
// results out of its scene dump. A non-empty output is text the run must have printed.
DumpedStart runAndDump(const std::string& dir, const std::string& output = {}) {
    auto r = test::runPhalanx({"--headless", "--frames", "30", "--data-dir", dir + "/data", "--dump", dir + "/out.json"});
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;
    if (!output.empty()) {
        EXPECT_NE(r.output.find(output), std::string::npos) << r.output;
    }
    auto dump = nlohmann::json::parse(test::readFile(dir + "/out.json"));
    DumpedStart d;
    for (auto& o : dump["objects"]) {
        std::string path = o["path"];
        if (path == "GameManager") d.gm = o["components"]["GameManager"];
        // Exactly one slash means a direct child: "EnemyHandler/EnemyLevel1" counts as a layout,
        // while a soldier below it has two slashes and is passed over. The boss line works the
        // same way.
        if (path.rfind("EnemyHandler/", 0) == 0 && std::count(path.begin(), path.end(), '/') == 1) d.layouts.push_back(o["name"]);
        if (path.rfind("Bosses/", 0) == 0 && std::count(path.begin(), path.end(), '/') == 1 && o["active"]) d.activeBosses.push_back(o["name"]);
        if (std::find(kUnlockable.begin(), kUnlockable.end(), path) != kUnlockable.end() && o["active"]) d.switchedOn.push_back(path);
        if (path == "Canvas/GameUI/LevelText") d.label = o["components"]["Text"]["text"];
        if (path == "Ground") d.ground = o["components"]["MeshRenderer"]["materials"][1];
    }
    return d;
}

TEST(LevelSetupRun, AFreshStartShowsLevelOneInTheDumpAndReportsIt) {
    std::string dir = test::tempDir("level-run");
    DumpedStart d = runAndDump(dir, "Path does not exist.");
    // If no GameManager was in the dump, gm is still null; stopping here keeps the lookups below
    // from working on a null value.
    ASSERT_TRUE(d.gm.is_object());
    EXPECT_EQ(d.layouts, (std::vector<std::string>{"EnemyLevel1"}));
    EXPECT_EQ(d.label, "Level 1");
    EXPECT_TRUE(d.switchedOn.empty());
    EXPECT_TRUE(d.activeBosses.empty());
    EXPECT_EQ(d.gm["hasBoss"], false);
    EXPECT_EQ(d.gm["BossTargetList"], nlohmann::json::array());
    EXPECT_EQ(d.ground, d.gm["groundColorList"][0]);
    EXPECT_EQ(d.gm["enemyList"].size(), static_cast<size_t>(d.gm["enemyArmyCount"].get<double>()));
    EXPECT_EQ(d.gm["playerArmyList"], nlohmann::json::parse(R"(["Player"])"));

    // A second process reads the same data folder, which shows that the event outlived the run
    // that queued it.
    auto events = test::runPhalanx({"events", "--data-dir", dir + "/data"});
    EXPECT_EQ(events.status, 0) << events.output;
    EXPECT_NE(events.output.find(R"({"name":"level_start","params":{"level_number":"1"}})"), std::string::npos) << events.output;
}

TEST(LevelSetupRun, ASavedLevelStartsWithItsRowBossGroundAndLayout) {
    struct Case {
        int level;
        std::vector<std::string> on;  // in the scene's order
        std::vector<std::string> boss;
        int band;  // -1: the scene's own colour
    };
    const std::vector<Case> cases = {
        {4, {"SwordBarracksSite1", "Catapult"}, {"BossGuard"}, 0},
        {17, {"SwordBarracksSite1", "ChariotBarracksSite1", "SpearBarracksSite2", "SwordBarracksSite2", "ChariotBarracksSite2",
              "Catapult", "RainOfArrows"}, {}, 4},
        {23, {}, {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        std::string dir = test::tempDir("level-saved-" + std::to_string(c.level));
        // Storage points at the child's data folder just long enough for SaveSystem::write to put
        // the file where the separate run will look for it.
        px::storage().setDataDir(dir + "/data");
        SaveData saved;
        saved.level = c.level;
        // The offset of 10 keeps the two numbers apart: a save at level 4 must show "Level 14" yet
        // place EnemyLevel4.
        saved.appMetricaLevel = c.level + 10;
        ASSERT_TRUE(SaveSystem::write(saved));
        px::storage().setDataDir("");

        DumpedStart d = runAndDump(dir);
        EXPECT_EQ(d.switchedOn, c.on);
        EXPECT_EQ(d.activeBosses, c.boss);
        EXPECT_EQ(d.gm["hasBoss"], !c.boss.empty());
        EXPECT_EQ(d.label, "Level " + std::to_string(c.level + 10));
        ASSERT_EQ(d.layouts.size(), 1u);
        if (c.band >= 0) {
            EXPECT_EQ(d.ground, d.gm["groundColorList"][c.band]);
            EXPECT_EQ(d.layouts[0], "EnemyLevel" + std::to_string(c.level));
        } else {
            for (auto& band : d.gm["groundColorList"]) EXPECT_NE(d.ground, band) << "the ground keeps the scene's colour";
            int n = std::stoi(d.layouts[0].substr(std::string("EnemyLevel").size()));
            EXPECT_TRUE(n >= 11 && n <= 20) << d.layouts[0];
        }
    }
}

}  // namespace
