// The battle on the real level scene, played only by pointer scripts (tests/fixtures/input, written by
// make_battle_inputs.py): the hero gathers the pile, builds a spear barracks, waits for its soldiers,
// gives the attack order in the attack area and walks into the capture area once it shows.
//
// Level 1 from a fresh save is a headless run of the game itself, judged by its dump and its queued
// events. Level 4, a boss level, is stepped here frame by frame as its save starts it, so that the
// order of what happens shows: the boss taunts when the camera reaches it, stands still while the
// walls stand, fights once they are down, dies, and only when its sunk body is gone does the capture
// area show. Level 13 is stepped the same way, for the chariots.
#include "game/level/GameManager.h"
#include "game/economy/StructureHandler.h"
#include "game/units/BossHandler.h"
#include "game/units/ChariotHandler.h"
#include "platform/core/Input.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/ui/Widgets.h"
#include "support/Engine.h"
#include "support/LevelField.h"
#include "support/Run.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <string>
#include <vector>

namespace {

using phalanx::BossHandler;
using phalanx::GameManager;

const nlohmann::json& objectAt(const nlohmann::json& dump, const std::string& path) {
    for (const auto& o : dump["objects"])
        if (o["path"] == path) return o;
    throw std::runtime_error("no " + path + " in the dump");
}

TEST(BattleRun, LevelOneFromAFreshSaveIsWonByTheInputFileAlone) {
    const auto [dir, dump] =
        test::runHeadless("battle-level1", {"--seed", "1", "--frames", "5496", "--input", test::fixture("input/level1_win.jsonl")});
    const auto& gm = objectAt(dump, "GameManager")["components"]["GameManager"];
    EXPECT_TRUE(gm["enemyList"].empty()) << "every enemy soldier fell";
    EXPECT_TRUE(gm["wallList"].empty()) << "every wall fell";
    EXPECT_EQ(gm["spartanAddFill"], gm["enemyArmyCount"]) << "the kill bar counted them all";
    EXPECT_EQ(gm["isPlayerWin"], true);
    EXPECT_EQ(gm["isGameOver"], true) << "the hero reached the capture area";
    EXPECT_EQ(objectAt(dump, "HelpText/Text")["components"]["Text"]["text"], "THANK YOU!");
    EXPECT_EQ(objectAt(dump, "Canvas/WinOverlay")["components"]["RectTransform"]["anchoredPosition"][1], -181) << "the win overlay is in";

    const auto events = test::runPhalanx({"events", "--data-dir", dir + "/data"});
    EXPECT_NE(events.output.find(R"({"name":"level_finish","params":{"level_number":"1","result":"Win"}})"), std::string::npos)
        << events.output;
}

// The real level, started at a level number as its save starts it, and played by pointer input.
class BattleOnLevel : public test::LevelField {
protected:
    // The attack button as the HUD lays it out on the 1080 x 1920 screen.
    static constexpr px::Vec2 kAttackButton{540, 360};
    static void tapAttack() {
        px::input().push({px::PointerEvent::Type::Down, kAttackButton, 0});
        steps(2);
        px::input().push({px::PointerEvent::Type::Up, kAttackButton, 0});
        steps(2);
    }
};

TEST_F(BattleOnLevel, OnLevelFourTheBossTauntsFightsOnceTheWallsAreDownDiesAndTheCaptureAreaFollows) {
    const px::InputScript script = px::InputScript::load(test::fixture("input/level4_boss.jsonl"));
    begin(4);
    long long frame = 1;
    auto stepOne = [&] {
        script.feed(frame++, px::input());
        test::step(1);
    };
    GameManager& gm = level();
    ASSERT_TRUE(gm.hasBoss);
    px::Ref<px::GameObject> body(*gm.BossObj);
    BossHandler& boss = *body->getComponent<BossHandler>();
    const px::Vec3 post = body->transform().position();

    bool taunted = false, tauntEffect = false, movedWhileWallsStood = false, fought = false, struck = false;
    long long diedAt = -1, removedAt = -1, captureShownAt = -1;
    while (frame < 8484 && !gm.isGameOver) {
        stepOne();
        if (body && boss.myAnim->currentState() == "Taunt") taunted = true;
        if (body && boss.tauntFX->isPlaying()) tauntEffect = true;
        if (body && !gm.wallList.empty() && (boss.canFight || body->transform().position() != post)) movedWhileWallsStood = true;
        if (body && !boss.isDead && gm.wallList.empty() && body->transform().position() != post) fought = true;
        if (body && !boss.isDead && boss.myAnim->currentState() == "Attack") struck = true;
        if (diedAt < 0 && gm.BossIsDead) diedAt = frame;
        if (removedAt < 0 && diedAt >= 0 && !body) removedAt = frame;
        if (captureShownAt < 0 && gm.captureArea->activeSelf()) captureShownAt = frame;
    }
    EXPECT_TRUE(taunted);
    EXPECT_TRUE(tauntEffect);
    EXPECT_FALSE(gm.animateBossCam) << "the taunt's end let the camera go back";
    EXPECT_FALSE(movedWhileWallsStood) << "the boss waits while a wall stands";
    EXPECT_TRUE(fought) << "with the walls down it left its post for the army";
    EXPECT_TRUE(struck);
    ASSERT_GE(diedAt, 0);
    EXPECT_TRUE(gm.isPlayerWin);
    EXPECT_TRUE(gm.BossTargetList.empty());
    ASSERT_GE(captureShownAt, 0);
    EXPECT_EQ(captureShownAt, removedAt) << "the capture area shows as the sunk body goes";
    EXPECT_NEAR((captureShownAt - diedAt) * test::kFrame, 5.0f, 0.1f);
    EXPECT_TRUE(gm.isGameOver) << "and the hero walked into it";
    for (int i = 0; i < 600; ++i) stepOne();
    EXPECT_EQ(text("HelpText/Text"), "THANK YOU!");
}

// From level 13 the chariot barracks can be built; once it stands it sends chariots, horse team and
// riders, to the chariots' places, and the attack order sends them in with the soldiers.
TEST_F(BattleOnLevel, OnLevelThirteenABuiltChariotBarracksMakesChariotsThatJoinTheAttack) {
    begin(13);
    GameManager& gm = level();
    ASSERT_TRUE(gm.BarracksChariot->activeSelf());
    gm.BarracksChariot->getComponent<phalanx::StructureHandler>()->buildStructure();
    seconds(12);

    std::vector<phalanx::ChariotHandler*> chariots;
    for (const auto& unit : gm.playerArmyList)
        if (unit->compareTag("PlayerArmyChariot")) chariots.push_back(unit->getComponent<phalanx::ChariotHandler>().get());
    ASSERT_FALSE(chariots.empty()) << "the barracks made a chariot";
    phalanx::ChariotHandler& chariot = *chariots.front();
    EXPECT_GE(chariot.SpartanHealth, 10) << "with the health of its barracks' rank";
    const px::Vec3 waiting = chariot.transform().position();
    const px::Vec3 place = gm.positionCharoitHandler->child(0).transform().position();
    EXPECT_LT(std::hypot(waiting.x - place.x, waiting.z - place.z), 1.0f) << "it waits at the first chariot place";

    walkTo(object("AttackArea").transform().position());
    seconds(1.5f);
    tapAttack();
    EXPECT_TRUE(chariot.Attack);
    seconds(1);
    EXPECT_GT(px::distance(chariot.transform().position(), waiting), 1.0f) << "it drives at the enemy";
}

}  // namespace
