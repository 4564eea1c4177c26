// The game's events reach the sound room, in scripted plays driven by pointer events: the hero walking
// into the level's shield pile hears each landing shield one step higher, a short field played to its
// end hears the cage open and the win, and a whole level played from the pile to the win hears every
// event of the game when it happens. Sounds are counted by name as the room receives them.
#include "game/army/BarracksUpgradeHandler.h"
#include "game/economy/StructureHandler.h"
#include "game/level/UserData.h"
#include "platform/audio/Audio.h"
#include "platform/content/Resources.h"
#include "platform/core/Input.h"
#include "platform/services/Log.h"
#include "platform/services/Storage.h"
#include "support/Engine.h"
#include "support/LevelField.h"
#include "support/Run.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class GameSounds : public ::testing::Test {
protected:
    void SetUp() override {
        test::resetEngine();
        px::storage().setDataDir(test::tempDir("game-sounds"));
    }
    void TearDown() override { px::storage().setDataDir(""); }

    static void load(const std::string& file) {
        std::string error;
        ASSERT_TRUE(px::scene().load(file, &error)) << error;
    }

    px::AudioCapture captured_;
    px::LogCapture logged_;
};

TEST_F(GameSounds, ShieldsLandingFromThePileClimbAScale) {
    load(px::resources().file("scenes/level"));
    test::step();
    // A finger held up the screen walks the hero straight ahead into the pile five tiles away.
    px::input().push({px::PointerEvent::Type::Down, {540, 400}, 0});
    px::input().push({px::PointerEvent::Type::Drag, {540, 560}, 0});
    test::step(150);

    ASSERT_GE(captured_.asked("ShieldPickup"), 5) << "the pile's shields landed on his back";
    std::vector<float> pitches;
    for (const px::Voice& v : captured_.started())
        if (v.name == "ShieldPickup") pitches.push_back(v.pitch);
    ASSERT_GE(pitches.size(), 3u);
    // Up the scale landing by landing (each voice within its 2 % of wander), and the run reaches high.
    for (size_t i = 1; i < pitches.size(); ++i) EXPECT_GE(pitches[i], pitches[i - 1] * 0.96f) << "landing " << i;
    EXPECT_GT(pitches.back(), 1.4f * pitches.front());
    EXPECT_EQ(logged_.count(px::LogLevel::Error, "No sound named"), 0);
}

TEST_F(GameSounds, ThePlayedOutFieldHearsTheCageOpenAndTheWinOnce) {
    load(test::fixture("scenes/levelend.json"));
    const px::InputScript walk = px::InputScript::load(test::fixture("input/walk_to_capture.jsonl"));
    for (long long frame = 0; frame < 400; ++frame) {
        walk.feed(frame, px::input());
        test::step();
    }
    EXPECT_EQ(captured_.asked("CageOpen"), 1);
    EXPECT_EQ(captured_.voices("CageOpen"), 1);
    EXPECT_EQ(captured_.asked("Win"), 1);
    EXPECT_EQ(captured_.voices("Win"), 1);
    EXPECT_EQ(logged_.count(px::LogLevel::Error, "No sound named"), 0);
}

// Level 15 played by a finger on the joystick: its layout is wide enough that the catapult's blast
// leaves soldiers for the rain of arrows. Extra shields are laid on the ground for the rank area and
// the upgrade pad, which the pile alone does not pay for.
class GameSoundsOnALevel : public test::LevelField {
protected:
    // The attack button on the 1080 x 1920 screen.
    static constexpr px::Vec2 kAttackButton{540, 360};

    void tapAttack() {
        px::input().push({px::PointerEvent::Type::Down, kAttackButton, 0});
        steps(2);
        px::input().push({px::PointerEvent::Type::Up, kAttackButton, 0});
        steps(2);
    }
    // Asked for, and started as voices, so far.
    std::pair<int, int> heard(const char* name) const { return {captured_.asked(name), captured_.voices(name)}; }
    static std::pair<int, int> once() { return {1, 1}; }

    px::AudioCapture captured_;
};

TEST_F(GameSoundsOnALevel, EveryEventOfAPlayedLevelIsHeardWhenItHappens) {
    begin(15);
    const int sitePrice = object("SpearBarracksSite1").getComponent<phalanx::StructureHandler>()->cost;
    const auto enemies = static_cast<int>(level().enemyList.size());
    const auto walls = static_cast<int>(level().wallList.size());

    walkTo({0, 0, -19.3f});  // over the pile: ten own shields and five enemy shields
    walkTo({-5.5f, 0, -20});  // the spear barracks' site, paid with the pile's own shields
    seconds(2);
    EXPECT_EQ(captured_.asked("ShieldPickup"), 15);
    EXPECT_EQ(captured_.asked("ShieldPay"), sitePrice) << "a tick for each shield landing on the site";
    EXPECT_EQ(captured_.voices("ShieldPay"), sitePrice) << "they land one after another";
    EXPECT_EQ(heard("BuildComplete"), once());

    collect(kEnemyShield, 5, {-2, 0, -14});
    walkTo({0, 0, -10});  // the rank area takes the ten enemy shields of the next rank
    seconds(2);
    EXPECT_EQ(level().userData->rankIndex, 2);
    EXPECT_EQ(captured_.asked("ShieldPay"), sitePrice + 10);
    EXPECT_EQ(heard("RankUp"), once());

    collect(kOwnShield, 10, {-2, 0, -23});
    walkTo(object("SpearBarracks1").getComponentInChildren<phalanx::BarracksUpgradeHandler>()->transform().position());
    seconds(2);
    EXPECT_EQ(captured_.asked("ShieldPay"), sitePrice + 20);
    EXPECT_EQ(heard("Upgrade"), once());

    // The barracks fills the formation's eight places of rank 2.
    for (int i = 0; i < 60 * 30 && level().playerArmyList.size() < 9; ++i) steps(1);
    const auto soldiers = static_cast<int>(level().playerArmyList.size()) - 1;
    EXPECT_EQ(soldiers, 8);
    EXPECT_EQ(captured_.asked("UnitReady"), soldiers) << "one for each soldier made";

    walkTo({0, 0, 1.5f});  // the attack area, and a tap on its button once it has grown in
    seconds(1.5f);
    EXPECT_EQ(captured_.asked("AttackHorn"), 0);
    tapAttack();
    EXPECT_EQ(heard("AttackHorn"), once());

    // The catapult's boulder lands in the middle of the layout and kills most of it in one step:
    // many falls, one voice.
    walkTo({-7.5f, 0, -0.5f});
    seconds(3);
    EXPECT_EQ(heard("CatapultRelease"), once());
    EXPECT_EQ(heard("CatapultImpact"), once());
    EXPECT_GE(captured_.asked("Death"), 10);
    EXPECT_EQ(captured_.voices("Death"), 1);
    ASSERT_FALSE(level().enemyList.empty()) << "soldiers left for the arrows";

    walkTo({7.5f, 0, -0.5f});
    seconds(3);
    EXPECT_EQ(heard("ArrowVolley"), once());

    // Behind the army while it breaks the walls.
    walkTo({0, 0, 6});
    for (int i = 0; i < 60 * 50 && !level().wallList.empty(); ++i) steps(1);
    ASSERT_TRUE(level().wallList.empty());
    EXPECT_EQ(captured_.asked("WallFall"), walls);
    EXPECT_GE(captured_.asked("WallHit"), walls) << "each fall is the wall's last hit";
    EXPECT_GE(captured_.asked("Death"), enemies);
    EXPECT_GT(captured_.asked("SpearThrow"), 0);
    EXPECT_GT(captured_.asked("SwordHit"), 0);

    // Into the capture area: the cage opens and the level is won.
    runTo({1, 0, 36});
    for (int i = 0; i < 60 * 5 && !level().isGameOver; ++i) {
        steer(0);
        steps(1);
    }
    lift();
    seconds(10);
    EXPECT_EQ(heard("CageOpen"), once());
    EXPECT_EQ(heard("Win"), once());

    for (const char* name : {"ShieldPickup", "ShieldPay", "BuildComplete", "UnitReady", "RankUp", "Upgrade", "AttackHorn", "SwordHit",
                             "SpearThrow", "WallHit", "WallFall", "Death", "CatapultRelease", "CatapultImpact", "ArrowVolley",
                             "CageOpen", "Win"})
        EXPECT_GE(captured_.voices(name), 1) << name;
    // However many ask in one step, a sound starts at most one voice a step.
    EXPECT_LT(captured_.voices("SwordHit"), captured_.asked("SwordHit"));
    EXPECT_EQ(log_->count(px::LogLevel::Error, "No sound named"), 0);
}

}  // namespace
