// A barracks' start-up, its production cycles and the units it makes, the pause while the army
// attacks and the wave reset once the army is spent.
#include "game/army/BarracksHandler.h"

#include "game/Lookup.h"
#include "game/army/PositionSlot.h"
#include "game/units/SpartanHandler.h"
#include "game/units/ChariotHandler.h"
#include "platform/audio/Audio.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/services/Log.h"
#include "platform/tween/Tweens.h"

namespace phalanx {

namespace {

// New units appear in front of the barracks door: soldiers this far ahead, chariots farther, at
// the height units stand.
constexpr float kSoldierDoorDistance = 1.5f;
constexpr float kChariotDoorDistance = 4.0f;
constexpr float kUnitHeight = 0.055f;
// Levels from which a sword barracks' wave reset empties the spear list, and from which each chariot
// holder's places exist.
constexpr int kSwordResetLevel = 2;
constexpr int kChariotLevel = 13;
constexpr int kChariot2Level = 16;

void clearOccupied(const std::vector<px::Ref<px::GameObject>>& places) {
    for (const auto& place : places) place->getComponent<PositionSlot>()->hasOccupied = false;
}

}  // namespace

void BarracksHandler::start() {
    productionSpeed = px::random().range(kProductionSecondsMin, kProductionSecondsMax);
    gameManager = componentOn<GameManager>("GameManager");
    userData = componentOn<UserData>("UserData");
    characterHandler = componentOn<CharacterHandler>("Player");
    rankHandler = componentOn<RankHandler>("Rank");

    // Registration: the rank handler restarts registered barracks that wait for places. A chariot
    // barracks registers as the second sword barracks; the last to start in a row holds it.
    RankHandler& rank = *rankHandler;
    UserData& progress = *userData;
    const std::string& name = gameObject().name;
    if (SpartanType == "SpartanSpear" && name == "SpearBarracks1") {
        rank.spearBarracks1 = gameObject();
        barracksRank = progress.spearBarracks1Rank;
        progress.hasSpearBarracks1 = true;
    } else if (SpartanType == "SpartanSpear") {
        rank.spearBarracks2 = gameObject();
        barracksRank = progress.spearBarracks2Rank;
        progress.hasSpearBarracks2 = true;
    } else if (name == "SwordBarracks1") {
        rank.swordBarracks1 = gameObject();
        barracksRank = progress.swordBarracks1Rank;
        progress.hasSwordBarracks1 = true;
    } else {
        rank.swordBarracks2 = gameObject();
        barracksRank = progress.swordBarracks2Rank;
        progress.hasSwordBarracks2 = true;
    }

    isProducing = true;
    ArmyProduction();
}

std::vector<px::Ref<px::GameObject>>* BarracksHandler::placeList() const {
    RankHandler& rank = *rankHandler;
    if (SpartanType == "SpartanSpear" || SpartanType == "SpartanSword") return &rank.positionSpearList;
    if (SpartanType == "Chariot" || SpartanType == "Chariot2") return &rank.positionChariotList;
    return nullptr;
}

std::vector<px::Ref<px::GameObject>>* BarracksHandler::startList() const {
    // The second chariot barracks starts on its own holder's places but takes the first holder's.
    if (SpartanType == "Chariot2") return &rankHandler->positionChariot2List;
    return placeList();
}

std::vector<px::Ref<px::GameObject>>* BarracksHandler::watchedList() const { return placeList(); }

void BarracksHandler::ArmyProduction() {
    isProducing = true;
    std::vector<px::Ref<px::GameObject>>* list = startList();
    if (!list) return;  // an unknown kind never produces
    if (!list->empty()) {
        startCycle();
        return;
    }

    if (SpartanType == "SpartanSpear") {
        // At level 1 the first barracks with a full formation tells the player he can attack.
        GameManager& level = *gameManager;
        if (userData->level == 1 && gameObject().name == "SpearBarracks1" && !level.showAttackTutorial) {
            level.attackTutorial->setActive(true);
            level.attackArrow->setActive(true);
            level.showAttackTutorial = true;
        }
    } else if (makesChariots()) {
        px::log().info("Full position");
    }
    isProducing = false;
}

void BarracksHandler::startCycle() {
    px::tweens()
        .fill(*ArmyBar, 1, productionSpeed)
        .setEase(px::Ease::Linear)
        .onUpdate([this] {
            // Another barracks may take the last shared place meanwhile: the cycle ends unfinished and
            // the bar keeps its fill for the next one.
            if (watchedList()->empty()) {
                px::tweens().kill(ArmyBar->gameObject());
                isProducing = false;
            } else if (!isProducing) {
                ArmyProduction();
                isProducing = true;
                if (SpartanType != "SpartanSpear") px::log().info("GOING HERE!");
            }
        })
        .onComplete([this] {
            ArmyBar->fillAmount = 0;
            ProduceArmy();
            ArmyProduction();
        });
}

void BarracksHandler::ProduceArmy() {
    px::audio().play("UnitReady");
    std::vector<px::Ref<px::GameObject>>& places = *placeList();
    const px::Vec3 door = transform().position();
    if (makesChariots()) {
        px::log().info("Going Here");
        px::GameObject& unit = px::instantiate(armyPrefab, {door.x, kUnitHeight, door.z + kChariotDoorDistance}, px::Quat::identity());
        BarracksRankData(barracksRank, unit);
        ChariotHandler& chariot = *unit.getComponent<ChariotHandler>();
        chariot.spartanType = ChariotHandler::SpartanType::spear;
        chariot.SetAttack(units::kSpearAttackSet);
        px::GameObject& place = *places.at(0);
        selectedPosition = place.transform().position();
        place.getComponent<PositionSlot>()->hasOccupied = true;
        sendChariot(unit);
        characterHandler->gameManager->playerArmyList.emplace_back(unit);
        places.erase(places.begin());
        return;
    }

    px::GameObject& unit = px::instantiate(armyPrefab, {door.x, kUnitHeight, door.z + kSoldierDoorDistance}, px::Quat::identity());
    SpartanHandler& soldier = *unit.getComponent<SpartanHandler>();
    soldier.overrider = unit.getComponent<AnimatorCverrider>();
    BarracksRankData(barracksRank, unit);
    if (SpartanType == "SpartanSpear") {
        soldier.spartanType = SpartanHandler::SpartanType::spear;
        soldier.SetAttack(units::kSpearAttackSet);
    } else {
        soldier.spartanType = SpartanHandler::SpartanType::sword;
        soldier.SetAttack(units::kSwordAttackSet);
    }
    px::GameObject& place = *places.at(0);
    selectedPosition = place.transform().position();
    place.getComponent<PositionSlot>()->hasOccupied = true;
    sendFootSoldier(unit);
    places.erase(places.begin());
}

void BarracksHandler::BarracksRankData(int rank, px::GameObject& unit) {
    if (rank < 0) return;
    const auto r = static_cast<size_t>(rank);
    if (makesChariots()) {
        if (r < kChariotHealthByRank.size()) unit.getComponent<ChariotHandler>()->SpartanHealth = kChariotHealthByRank[r];
        return;
    }
    if (r >= kFootSoldierHealthByRank.size()) return;
    SpartanHandler& soldier = *unit.getComponent<SpartanHandler>();
    soldier.SpartanHealth = kFootSoldierHealthByRank[r];
    soldier.setCharacterRank(rank);
}

void BarracksHandler::update() {
    CharacterHandler& hero = *characterHandler;
    GameManager& level = *gameManager;
    // The army is spent when only the hero is left in it.
    const bool spent = level.playerArmyList.size() < 2;

    if (hero.isAttacking) {
        px::tweens().kill(ArmyBar->gameObject());
        hasAttacked = true;
    }
    if (hero.isAttacking && spent) {
        if (userData->level == 1 && !hero.playerShieldList.empty() && !level.hasShowBarracksRankUpTutorial) {
            level.barracksRankUpTutorial->setActive(true);
            level.barracksRankUpArrow->setActive(true);
            level.hasShowRankUp = true;
            level.hasShowBarracksRankUpTutorial = true;
        }
        hero.powerUpCircle->setActive(false);
        hero.isAttacking = false;
    }
    if (hasAttacked && spent) resetWave();
}

void BarracksHandler::resetWave() {
    RankHandler& rank = *rankHandler;
    const int level = userData->level;
    const bool foot = SpartanType == "SpartanSpear" || (SpartanType == "SpartanSword" && level >= kSwordResetLevel);

    if (foot) rank.positionSpearList.clear();
    if (SpartanType == "Chariot") {
        if (level >= kChariotLevel) rank.positionChariotList.clear();
        if (level >= kChariot2Level) clearOccupied(rank.positionChariot2List);
    }
    if (SpartanType == "Chariot2" && level >= kChariot2Level) clearOccupied(rank.positionChariotList);

    rank.ResetPosSlot(userData->rankIndex - 1, SpartanType);

    if (foot) clearOccupied(rank.positionSpearList);
    if (SpartanType == "Chariot" && level >= kChariotLevel) clearOccupied(rank.positionChariot2List);
    if (SpartanType == "Chariot2" && level >= kChariot2Level) clearOccupied(rank.positionChariotList);

    ArmyProduction();
    hasAttacked = false;
}

}  // namespace phalanx
