// The match flow and the end of a level on the real level scene: when the capture area shows, the
// capture and the cage sequence up to the win overlay and the level-finish event, the kill bar, and
// the two ways out of a level (next level with a save, restart without one).
#include "game/hero/CharacterHandler.h"
#include "game/hero/Controls.h"
#include "game/level/GameManager.h"
#include "game/level/SaveData.h"
#include "game/level/SaveSystem.h"
#include "game/level/UserData.h"
#include "game/units/BossHandler.h"
#include "platform/content/Resources.h"
#include "platform/core/Input.h"
#include "platform/core/Scene.h"
#include "platform/gfx/MeshRenderer.h"
#include "platform/physics/Collider.h"
#include "platform/services/Analytics.h"
#include "platform/services/Log.h"
#include "platform/services/Storage.h"
#include "platform/ui/UiSystem.h"
#include "support/Engine.h"
#include "support/Run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

using phalanx::GameManager;
using px::Vec3;

class LevelEnd : public ::testing::Test {
protected:
    void SetUp() override { load(1); }
    void TearDown() override { px::storage().setDataDir(""); }

    // Loads the level scene with a fresh data folder (or the one given, to keep a save).
    void load(unsigned seed, const std::string& dataDir = "") {
        test::resetEngine(seed);
        static int run = 0;
        dataDir_ = dataDir.empty() ? test::tempDir("level-end-" + std::to_string(++run)) : dataDir;
        px::storage().setDataDir(dataDir_);
        std::string error;
        ASSERT_TRUE(px::scene().load(px::resources().file("scenes/level"), &error)) << error;
        gm_ = object("GameManager").getComponent<GameManager>();
        ASSERT_TRUE(gm_);
    }
    // The short field of the headless runs: the hero 8 units before the capture area, no walls.
    void loadField() {
        test::resetEngine(1);
        px::storage().setDataDir(dataDir_);
        std::string error;
        ASSERT_TRUE(px::scene().load(test::fixture("scenes/levelend.json"), &error)) << error;
        gm_ = object("GameManager").getComponent<GameManager>();
        ASSERT_TRUE(gm_);
    }
    // The level start with the given level numbers, as a save would give them.
    void startLevel(int level, int shownLevel = 0) {
        gm_->userData->level = level;
        gm_->userData->appMetricaLevel = shownLevel ? shownLevel : level;
        test::step(1);
    }
    // Takes the walls away before the level start finds them.
    static void withoutWalls() {
        for (const char* wall : {"Wall1", "Wall2", "Wall3"}) object(wall).setActive(false);
    }
    // Knocks the walls down during the match, as falling walls do.
    void wallsFall() {
        for (auto& wall : gm_->wallList) px::destroy(*wall);
        gm_->wallList.clear();
    }
    // The bosses' own component, for a scene whose boss template does not carry it yet.
    static void addBossHandlers() {
        for (px::GameObject* boss : object("Bosses").children())
            if (!boss->getComponent<phalanx::BossHandler>()) boss->addComponent<phalanx::BossHandler>();
    }
    static px::GameObject& object(const std::string& path) {
        px::GameObject* o = px::scene().findPath(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    phalanx::CharacterHandler& hero() { return *gm_->characterHandler; }
    std::vector<std::string> finishEvents() {
        std::vector<std::string> out;
        for (auto& line : px::analytics().queuedEventLines())
            if (line.find("level_finish") != std::string::npos) out.push_back(line);
        return out;
    }

    std::string dataDir_;
    px::Ref<GameManager> gm_;
};

TEST_F(LevelEnd, TheCaptureAreaShowsWhenTheWayIsFreeOnALevelWithoutBoss) {
    struct Case {
        const char* name;
        int level;
        bool wallsAtStart;
        bool shownInFirstFrame;
    };
    const Case cases[] = {
        {"no walls, no boss: shown in the first frame", 1, false, true},
        {"walls standing", 1, true, false},
        {"boss level without walls", 4, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(1);
        if (!c.wallsAtStart) withoutWalls();
        addBossHandlers();
        startLevel(c.level);
        EXPECT_EQ(object("CaptureArea").activeSelf(), c.shownInFirstFrame);
        EXPECT_EQ(gm_->isPlayerWin, c.shownInFirstFrame);
        test::step(10);
        EXPECT_EQ(object("CaptureArea").activeSelf(), c.shownInFirstFrame);
    }

    // Walls falling during the match show it in the frame after the last one has gone.
    load(1);
    startLevel(1);
    wallsFall();
    EXPECT_FALSE(object("CaptureArea").activeSelf());
    test::step(1);
    EXPECT_TRUE(object("CaptureArea").activeSelf());
}

TEST_F(LevelEnd, OnABossLevelTheFallingWallsLetTheBossFightButDoNotShowTheCaptureArea) {
    addBossHandlers();
    startLevel(4);
    ASSERT_TRUE(gm_->hasBoss);
    phalanx::BossHandler& boss = *gm_->BossObj->getComponent<phalanx::BossHandler>();
    test::step(5);
    EXPECT_FALSE(boss.canFight) << "not while walls stand";

    wallsFall();
    test::step(1);
    EXPECT_TRUE(boss.canFight);
    boss.canFight = false;
    test::step(1);
    EXPECT_TRUE(boss.canFight) << "set every frame";
    test::step(60);
    EXPECT_FALSE(object("CaptureArea").activeSelf());
    EXPECT_FALSE(gm_->isPlayerWin);

    // The boss's death: the army stops blocking the way; the hero keeps his own volume.
    auto& soldier = px::scene().createObject("Soldier");
    auto& soldierBody = soldier.addComponent<px::CapsuleCollider>();
    auto& heroBody = object("Player").addComponent<px::CapsuleCollider>();
    gm_->playerArmyList.emplace_back(&soldier);
    auto& fallen = px::scene().createObject("Fallen");
    gm_->playerArmyList.emplace_back(&fallen);
    px::destroy(fallen);
    test::step(1);

    gm_->BossIsDead = true;
    test::step(1);
    EXPECT_FALSE(soldierBody.enabled());
    EXPECT_TRUE(heroBody.enabled());
    EXPECT_TRUE(gm_->flagVisible);
    soldierBody.setEnabled(true);
    test::step(1);
    EXPECT_TRUE(soldierBody.enabled()) << "switched off once";
}

TEST_F(LevelEnd, ReachingTheCaptureAreaStopsTheHeroWhileTheFingerIsStillDown) {
    loadField();
    test::step(1);
    ASSERT_TRUE(object("CaptureArea").activeSelf()) << "no walls, no boss: shown in the first frame";
    phalanx::Controls& stick = *hero().joystick;

    // A finger pulls the hero forward and keeps dragging; he walks into the area and stops there.
    px::input().push({px::PointerEvent::Type::Down, {540, 400}, 0});
    int frame = 0;
    for (; frame < 300 && !gm_->isGameOver; ++frame) {
        px::input().push({px::PointerEvent::Type::Drag, {540, 520}, 0});
        test::step(1);
    }
    ASSERT_TRUE(gm_->isGameOver) << "the hero reached the capture area";
    EXPECT_TRUE(gm_->toPrincesCam);
    EXPECT_FALSE(object("CaptureArea/Beacon").activeSelf());
    EXPECT_FALSE(object("CaptureArea/Glow").activeSelf());
    EXPECT_TRUE(object("CaptureArea").activeSelf()) << "the marking stays";
    EXPECT_EQ(hero().speed, 0);
    EXPECT_EQ(hero().velocity, Vec3::zero());
    EXPECT_FALSE(hero().animator->getBool("isRunning"));
    EXPECT_FALSE(stick.isControlled);
    EXPECT_FALSE(stick.outerJoyStick->activeSelf());
    EXPECT_EQ(stick.knobPosition(), (px::Vec2{stick.originalPosition.x, stick.originalPosition.y}));

    // The same finger drags on and a new one touches down: nothing moves.
    const Vec3 stoppedAt = object("Player").transform().position();
    for (int more = 0; more < 30; ++more) {
        px::input().push({px::PointerEvent::Type::Drag, {540.0f + 10 * more, 600}, 0});
        test::step(1);
        ASSERT_FALSE(stick.isControlled);
        ASSERT_FALSE(stick.outerJoyStick->activeSelf());
    }
    px::input().push({px::PointerEvent::Type::Down, {200, 300}, 1});
    px::input().push({px::PointerEvent::Type::Drag, {200, 500}, 1});
    test::step(10);
    EXPECT_FALSE(stick.outerJoyStick->activeSelf());
    EXPECT_LT(px::distance(object("Player").transform().position(), stoppedAt), 0.05f);

    // The marking has turned red.
    EXPECT_EQ(gm_->CaptureArea->color, px::Color::red());
}

TEST_F(LevelEnd, TheCageSequenceEndsWithTheWinOverlayAndTheLevelFinishEvent) {
    loadField();
    gm_->userData->appMetricaLevel = 13;
    px::GameObject& camera = object("MainCamera");
    px::GameObject& overlay = object("Canvas/WinOverlay");
    const float restingY = overlay.getComponent<px::RectTransform>()->anchoredPosition.y;
    test::step(60);
    gm_->Capture();

    // The camera turns to the captive: 0.5 s to the cage view.
    const Vec3 cageView{-1.13f, 8.21f, 40.76f};
    int frames = 0;
    while (px::distance(camera.transform().position(), cageView) > 1e-4f && frames < 120) test::step(1), ++frames;
    ASSERT_LT(frames, 120) << "the camera reaches the cage view";
    EXPECT_NEAR(frames, 31, 1);
    EXPECT_TRUE(object("Canvas/GameUI").activeSelf());
    EXPECT_EQ(object("HelpText/Text").getComponent<px::Text>()->text, "HELP!");
    EXPECT_TRUE(finishEvents().empty());

    // Then the cage swings open over 0.5 s, and with it everything else comes.
    frames = 0;
    while (object("Canvas/GameUI").activeSelf() && frames < 120) test::step(1), ++frames;
    EXPECT_NEAR(frames, 31, 1);
    const Vec3 open = object("CageHolder/Cage").transform().localEulerAngles();
    EXPECT_NEAR(open.x, 89.35f, 0.01f);
    EXPECT_NEAR(open.y, 335, 0.01f);
    EXPECT_NEAR(open.z, 0, 0.01f);
    EXPECT_EQ(object("HelpText/Text").getComponent<px::Text>()->text, "THANK YOU!");
    EXPECT_TRUE(object("HeartFx").activeSelf());
    EXPECT_EQ(finishEvents(), (std::vector<std::string>{R"({"name":"level_finish","params":{"level_number":"13","result":"Win"}})"}))
        << "reported at once";
    EXPECT_EQ(overlay.getComponent<px::RectTransform>()->anchoredPosition.y, restingY) << "the overlay waits 3 s";

    test::step(179);
    EXPECT_EQ(overlay.getComponent<px::RectTransform>()->anchoredPosition.y, restingY);
    test::step(20);
    EXPECT_FLOAT_EQ(overlay.getComponent<px::RectTransform>()->anchoredPosition.y, -181);
    EXPECT_NEAR(px::distance(camera.transform().position(), cageView), 0, 1e-4f) << "the camera stays at the cage";
    test::step(120);
    EXPECT_EQ(finishEvents().size(), 1u);
}

TEST_F(LevelEnd, TheKillBarIsFullAfterAsManyDeathsAsTheLevelStartedWithEnemies) {
    startLevel(2);
    const int enemies = static_cast<int>(gm_->enemyArmyCount);
    ASSERT_GT(enemies, 1);
    px::Image& bar = *gm_->spartanFillBar;
    // The bar's width as laid out: the fill stretches over the kill bar's frame.
    const float width = px::ui().canvasRect(*bar.gameObject().getComponent<px::RectTransform>()).size.x;
    ASSERT_FLOAT_EQ(width, 600);

    for (int death = 1; death <= enemies; ++death) {
        gm_->UpdateSpartanBar();
        // The icon rides along while the bar fills.
        test::step(9);
        EXPECT_GT(bar.fillAmount, (death - 1.0f) / enemies);
        EXPECT_LT(bar.fillAmount, static_cast<float>(death) / enemies);
        EXPECT_FLOAT_EQ(gm_->spartanIcon->anchoredPosition.x, width * bar.fillAmount);
        test::step(10);
        EXPECT_FLOAT_EQ(bar.fillAmount, static_cast<float>(death) / enemies);
        EXPECT_EQ(gm_->spartanIcon->anchoredPosition, (px::Vec2{width * bar.fillAmount, 6.5f}));
    }
    EXPECT_FLOAT_EQ(bar.fillAmount, 1);
    EXPECT_FLOAT_EQ(gm_->spartanIcon->anchoredPosition.x, width);
}

TEST_F(LevelEnd, NextLevelAdvancesSavesAndStartsTheNextLevel) {
    struct Case {
        int level, shown;
        int lowest, highest;  // the level that may follow
    };
    const Case cases[] = {{1, 1, 2, 2}, {3, 7, 4, 4}, {19, 19, 20, 20}, {20, 20, 10, 20}, {20, 45, 10, 20}};
    std::set<int> drawn;
    for (const Case& c : cases) {
        for (unsigned seed = 1; seed <= (c.lowest == c.highest ? 1u : 12u); ++seed) {
            SCOPED_TRACE("level " + std::to_string(c.level) + " seed " + std::to_string(seed));
            load(seed);
            startLevel(c.level, c.shown);
            gm_->userData->rankIndex = 4;
            gm_->NextLevel();

            auto saved = phalanx::SaveSystem::Load();
            ASSERT_TRUE(saved);
            EXPECT_GE(saved->level, c.lowest);
            EXPECT_LE(saved->level, c.highest);
            EXPECT_EQ(saved->appMetricaLevel, c.shown + 1);
            EXPECT_EQ(saved->rankIndex, 4) << "the progress of the level is kept";
            if (c.level == 20) drawn.insert(saved->level);

            // The scene is loaded afresh (called between frames, at once) and starts the saved level.
            EXPECT_FALSE(gm_) << "the old level controller is gone";
            gm_ = object("GameManager").getComponent<GameManager>();
            test::step(1);
            EXPECT_EQ(gm_->userData->level, saved->level);
            EXPECT_EQ(gm_->levelTxt->text, "Level " + std::to_string(c.shown + 1));
        }
    }
    EXPECT_GT(drawn.size(), 1u) << "after level 20 the level is drawn at random";
}

TEST_F(LevelEnd, RestartBringsBackTheLastSavedProgress) {
    phalanx::SaveData saved;
    saved.level = 6;
    saved.appMetricaLevel = 6;
    saved.rankIndex = 3;
    saved.currentRankCost = 4;
    saved.spearBarracks1Rank = 2;
    ASSERT_TRUE(phalanx::SaveSystem::write(saved));
    load(1, dataDir_);
    test::step(1);
    const std::string fileBefore = test::readFile(phalanx::SaveSystem::path());

    // Progress made during the level: a rank-up and a barracks upgrade.
    phalanx::UserData& progress = *gm_->userData;
    progress.rankIndex = 4;
    progress.currentRankCost = 0;
    progress.spearBarracks1Rank = 3;
    px::Ref<phalanx::UserData> before(&progress);
    gm_->Restart();
    EXPECT_FALSE(before) << "the level scene was loaded again";

    gm_ = object("GameManager").getComponent<GameManager>();
    test::step(1);
    EXPECT_EQ(gm_->userData->level, 6);
    EXPECT_EQ(gm_->userData->rankIndex, 3);
    EXPECT_EQ(gm_->userData->currentRankCost, 4);
    EXPECT_EQ(gm_->userData->spearBarracks1Rank, 2);
    EXPECT_EQ(test::readFile(phalanx::SaveSystem::path()), fileBefore) << "nothing is saved";
}

TEST_F(LevelEnd, TheWinOverlaysButtonsCallNextLevelAndRestart) {
    withoutWalls();
    startLevel(1);
    // The overlay slid in, as at the end of the sequence.
    object("Canvas/WinOverlay").getComponent<px::RectTransform>()->anchoredPosition.y = -181;
    test::step(1);

    struct Case {
        const char* button;
        bool saves;
    };
    for (const Case& c : {Case{"Canvas/WinOverlay/WinPanel/RestartButton", false}, Case{"Canvas/WinOverlay/WinPanel/NextButton", true}}) {
        SCOPED_TRACE(c.button);
        auto& button = *object(c.button).getComponent<px::RectTransform>();
        px::Vec2 centre = px::ui().screenRect(button).center();
        px::input().push({px::PointerEvent::Type::Down, centre, 0});
        px::input().push({px::PointerEvent::Type::Up, centre, 0});
        test::step(1);
        EXPECT_FALSE(gm_) << "the level scene was loaded again at the end of the frame";
        EXPECT_EQ(phalanx::SaveSystem::Load().has_value(), c.saves);
        gm_ = object("GameManager").getComponent<GameManager>();
        object("Canvas/WinOverlay").getComponent<px::RectTransform>()->anchoredPosition.y = -181;
        test::step(1);
    }
    EXPECT_EQ(phalanx::SaveSystem::Load()->level, 2);
}

}  // namespace
