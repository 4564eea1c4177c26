/*
 * Builds up a level when it starts and keeps the shield counters on the HUD. start() lets
 * GetData() switch on what the level number unlocks, gathers soldiers, walls and bosses by tag,
 * colours the ground, places the enemy layout and then collects the enemies. userData supplies two
 * numbers: level chooses the content, while appMetricaLevel is what the player and the analytics
 * service see. The hero's zone code calls the two shield updates as shields land or are swapped.
 */
#include "game/level/GameManager.h"

#include "game/hero/CharacterHandler.h"
#include "game/level/AnalyticsHandler.h"
#include "game/level/UserData.h"
#include "platform/content/Template.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"

#include <string>

namespace phalanx {

namespace {

using Unlockable = px::Ref<px::GameObject> GameManager::*;

// One row of the unlock table: the objects a level switches on, in this order, and its boss.
struct UnlockRow {
    std::vector<Unlockable> objects;
    // The boss rows are levels 4, 8, 12, 16 and 20 with indices 0 to 4, so BossList needs at least
    // five entries in that order.
    int boss = -1;  // index into BossList, -1 on levels without a boss
};

// Rows for levels 3 to 20; every listed object is switched on and nothing is switched off.
const UnlockRow& unlockRow(int level) {
    using G = GameManager;
    // The lists are cumulative up to level 16, and neighbouring levels share one. An object added
    // to a list therefore appears on each level whose row names that list.
    static const std::vector<Unlockable> sword{&G::BarracksSword};
    static const std::vector<Unlockable> catapultToo{&G::BarracksSword, &G::catapult};
    static const std::vector<Unlockable> spear2{&G::BarracksSword, &G::BarracksSpear2, &G::catapult};
    static const std::vector<Unlockable> arrows{&G::BarracksSword, &G::BarracksSpear2, &G::rainOfArrows, &G::catapult};
    static const std::vector<Unlockable> sword2{&G::BarracksSword, &G::BarracksSpear2, &G::BarracksSword2, &G::rainOfArrows,
                                                &G::catapult};
    static const std::vector<Unlockable> chariot{&G::BarracksSword, &G::BarracksSpear2, &G::BarracksSword2, &G::BarracksChariot,
                                                 &G::positionCharoitHandler, &G::rainOfArrows, &G::catapult};
    static const std::vector<Unlockable> chariots16{&G::BarracksSword,         &G::BarracksSpear2,         &G::BarracksSword2,
                                                    &G::BarracksChariot,       &G::BarracksChariot2,       &G::positionCharoitHandler,
                                                    &G::positionCharoitHandler2, &G::rainOfArrows,          &G::catapult};
    // Levels 17 to 20 use level 16's list without the two positionCharoitHandler objects, which
    // this table then leaves in the state the scene gives them.
    static const std::vector<Unlockable> chariots{&G::BarracksSword,   &G::BarracksSpear2,   &G::BarracksSword2, &G::BarracksChariot,
                                                  &G::BarracksChariot2, &G::rainOfArrows, &G::catapult};
    static const UnlockRow rows[] = {
        {sword, -1},       // 3
        {catapultToo, 0},  // 4
        {catapultToo, -1}, // 5
        {spear2, -1},      // 6
        {arrows, -1},      // 7
        {arrows, 1},       // 8
        {arrows, -1},      // 9
        {sword2, -1},      // 10
        {sword2, -1},      // 11
        {sword2, 2},       // 12
        {chariot, -1},     // 13
        {chariot, -1},     // 14
        {chariot, -1},     // 15
        {chariots16, 3},   // 16
        {chariots, -1},    // 17
        {chariots, -1},    // 18
        {chariots, -1},    // 19
        {chariots, 4},     // 20
    };
    // Level 3 is row 0 and level 20 is row 17. There is no range check here, so the caller must
    // keep other levels out, as GetData() does with its early return. The rows are static, so the
    // returned reference stays valid.
    return rows[level - 3];
}

// Appends without clearing the list or looking for duplicates, so a second search for the same tag
// would enter the same objects twice.
void addActiveWithTag(GameManager::ObjectList& list, const char* tag) {
    for (px::GameObject* o : px::scene().findAllWithTag(tag)) list.emplace_back(o);
}

}  // namespace

// Four levels share a ground colour: 1 to 4 give 0, 5 to 8 give 1, 9 to 12 give 2, and level 20
// gives 19 / 4 = 4. Past the last designed level the result is -1, which makes start() leave the
// ground material alone.
int GameManager::groundBand(int level) {
    if (level > kLastDesignedLevel) return -1;
    if (level <= 4) return 0;
    return (level - 1) / 4;
}

// A designed level has its own layout. Later ones draw a number afresh on each call, so the same
// level can come up with another layout when it is started again.
int GameManager::layoutNumber(int level) { return level > kLastDesignedLevel ? px::random().range(11, 20) : level; }

void GameManager::start() {
    const int level = userData->level;
    // Holds for levels 5, 10, 15, 20 and so on.
    if (level % 5 == 0) tutorial->setActive(false);

    // Must precede the tag searches below, so that whatever it switches on is already active when
    // they run.
    GetData();

    addActiveWithTag(playerArmyList, "PlayerArmy");
    addActiveWithTag(wallList, "Walls");
    addActiveWithTag(Boss, "Boss");

    // Only the second material slot is replaced. The colour list needs an entry for each band, 0
    // to 4 for levels 1 to 20.
    if (int band = groundBand(level); band >= 0) groundMesh->materials.at(1) = groundColorList.at(static_cast<size_t>(band));

    px::Template layout(kLayoutPrefix + std::to_string(layoutNumber(level)));
    px::instantiate(layout, &*enemyHandlerTransform);

    // The layout's soldiers are active now, so they join the list; walls and bosses were gathered
    // before and belong to the level scene itself.
    addActiveWithTag(enemyList, "Enemy");

    placeSpartanIcon();

    // Counted only now that the layout's soldiers have joined enemyList; any earlier and they
    // would be left out.
    enemyArmyCount = static_cast<float>(enemyList.size());

    const std::string shownLevel = std::to_string(userData->appMetricaLevel);
    levelTxt->text = "Level " + shownLevel;
    analyticsHandler->AppMetricaLevelStartEvent(shownLevel, "level_start");
}

void GameManager::GetData() {
    const int level = userData->level;
    shieldMixedStack->setActive(true);

    // The locks open from levels 5, 8 and 12 on. These tests stand before the early return so that
    // they also apply past the last designed level.
    if (level > 4) shieldExchangeLock->setActive(false);
    if (level > 7) spearWeaponLock->setActive(false);
    if (level > 11) swordWeaponLock->setActive(false);

    // Keeps the table index in range, so kLastDesignedLevel must not be raised above 20 without
    // adding rows. Levels outside the range get no table objects and no boss from here.
    if (level < 3 || level > kLastDesignedLevel) return;

    const UnlockRow& row = unlockRow(level);
    for (Unlockable member : row.objects) (this->*member)->setActive(true);
    // On level 8, for instance, the row holds 1, so the second entry of BossList becomes BossObj,
    // is switched on and joins the targets. Without a boss, hasBoss and animateBossCam keep their
    // values.
    if (row.boss >= 0) {
        hasBoss = true;
        animateBossCam = true;
        BossObj = BossList.at(static_cast<size_t>(row.boss));
        BossObj->setActive(true);
        BossTargetList.push_back(BossObj);
    }
}

// Recounts the hero's list instead of adding or subtracting, so an extra call does no harm. A
// payment takes its shields off the list at once but calls this as each one lands: if he pays 3 of
// 5, the first landing already shows 2, unless he has picked up more meanwhile.
void GameManager::UpdatePlayerShield() {
    playerShieldCount = static_cast<int>(characterHandler->playerShieldList.size());
    playerShieldCountText->text = std::to_string(playerShieldCount);
}

// Works the same way for enemy shields. A caller must change enemyShieldList first, as the
// exchange does when it adds the swapped shield, or the old number is shown.
void GameManager::UpdateEnemyShield() {
    enemyShieldCount = static_cast<int>(characterHandler->enemyShieldList.size());
    enemyCountShieldCountText->text = std::to_string(enemyShieldCount);
}

void GameManager::describe(px::Fields<GameManager>& f) {
    using G = GameManager;
    // The strings repeat the members' spelling exactly, odd ones such as positionCharoitHandler
    // included. Boss and BossObj, or CaptureArea and captureArea, are separate members, so take
    // care not to merge their entries.
    f.field("analyticsHandler", &G::analyticsHandler)
        .field("userData", &G::userData)
        .field("AttackBtn", &G::AttackBtn)
        .field("spartanFillBar", &G::spartanFillBar)
        .field("spartanIcon", &G::spartanIcon)
        .field("spartanIconxPos", &G::spartanIconxPos)
        .field("spartanAddFill", &G::spartanAddFill)
        .field("enemyArmyCount", &G::enemyArmyCount)
        .field("enemyList", &G::enemyList)
        .field("enemyCount", &G::enemyCount)
        .field("enemyShieldCount", &G::enemyShieldCount)
        .field("enemyCountShieldCountText", &G::enemyCountShieldCountText)
        .field("wallList", &G::wallList)
        .field("characterHandler", &G::characterHandler)
        .field("playerArmyList", &G::playerArmyList)
        .field("armyCount", &G::armyCount)
        .field("playerShieldCount", &G::playerShieldCount)
        .field("playerShieldCountText", &G::playerShieldCountText)
        .field("BarracksSword", &G::BarracksSword)
        .field("BarracksSpear2", &G::BarracksSpear2)
        .field("BarracksSword2", &G::BarracksSword2)
        .field("BarracksChariot", &G::BarracksChariot)
        .field("BarracksChariot2", &G::BarracksChariot2)
        .field("positionCharoitHandler", &G::positionCharoitHandler)
        .field("positionCharoitHandler2", &G::positionCharoitHandler2)
        .field("enemyHandler", &G::enemyHandler)
        .field("catapult", &G::catapult)
        .field("rainOfArrows", &G::rainOfArrows)
        .field("spearWeaponStructure", &G::spearWeaponStructure)
        .field("spearWeaponLock", &G::spearWeaponLock)
        .field("swordWeaponStructure", &G::swordWeaponStructure)
        .field("swordWeaponLock", &G::swordWeaponLock)
        .field("shieldExchangeStructure", &G::shieldExchangeStructure)
        .field("shieldExchangeLock", &G::shieldExchangeLock)
        .field("Cage", &G::Cage)
        .field("Flag", &G::Flag)
        .field("CaptureArea", &G::CaptureArea)
        .field("isPlayerWin", &G::isPlayerWin)
        .field("isGameOver", &G::isGameOver)
        .field("hasFiredCatapult", &G::hasFiredCatapult)
        .field("hasFiredArrowRain", &G::hasFiredArrowRain)
        .field("winPanel", &G::winPanel)
        .field("hasBoss", &G::hasBoss)
        .field("animateBossCam", &G::animateBossCam)
        .field("Boss", &G::Boss)
        .field("BossList", &G::BossList)
        .field("BossTargetList", &G::BossTargetList)
        .field("BossObj", &G::BossObj)
        .field("tutorial", &G::tutorial)
        .field("hasShownTutorial", &G::hasShownTutorial)
        .field("catapultTutorial", &G::catapultTutorial)
        .field("ShownCatapultTutorial", &G::ShownCatapultTutorial)
        .field("collectShieldTutorial", &G::collectShieldTutorial)
        .field("showCollectShieldTutorial", &G::showCollectShieldTutorial)
        .field("buildBarracksTutorial", &G::buildBarracksTutorial)
        .field("showBarracksTutorial", &G::showBarracksTutorial)
        .field("barracksArrowTutorial", &G::barracksArrowTutorial)
        .field("rankUpTutorial", &G::rankUpTutorial)
        .field("showRankUpTutorial", &G::showRankUpTutorial)
        .field("rankArrow", &G::rankArrow)
        .field("attackTutorial", &G::attackTutorial)
        .field("showAttackTutorial", &G::showAttackTutorial)
        .field("attackArrow", &G::attackArrow)
        .field("barracksRankUpTutorial", &G::barracksRankUpTutorial)
        .field("barracksRankUpArrow", &G::barracksRankUpArrow)
        .field("hasShowBarracksRankUpTutorial", &G::hasShowBarracksRankUpTutorial)
        .field("hasShowRankUp", &G::hasShowRankUp)
        .field("groundColorList", &G::groundColorList)
        .field("groundMesh", &G::groundMesh)
        .field("shieldMixedStack", &G::shieldMixedStack)
        .field("enemyHandlerTransform", &G::enemyHandlerTransform)
        .field("BossIsDead", &G::BossIsDead)
        .field("flagVisible", &G::flagVisible)
        .field("toPrincesCam", &G::toPrincesCam)
        .field("captureArea", &G::captureArea)
        .field("portal", &G::portal)
        .field("princess", &G::princess)
        .field("helpTxt", &G::helpTxt)
        .field("heartFx", &G::heartFx)
        .field("levelTxt", &G::levelTxt)
        .field("gameUI", &G::gameUI)
        .op("NextLevel", &G::NextLevel)
        .op("Restart", &G::Restart);
}


}  // namespace phalanx
