// A barracks site: paid down shield by shield, it grows its barracks and opens the sites that come
// after it on the player's level.
#include "game/economy/StructureHandler.h"

#include "game/economy/BuildSite.h"
#include "game/hero/CharacterHandler.h"
#include "platform/core/Scene.h"

#include <string>

namespace phalanx {

namespace {

// Levels from which a built barracks opens the exchange site, the spear forge site and the sword
// forge site.
constexpr int kExchangeFromLevel = 5;
constexpr int kSpearForgeFromLevel = 8;
constexpr int kSwordForgeFromLevel = 12;

}  // namespace

void StructureHandler::start() {
    px::GameObject* record = px::scene().find("UserData");
    if (!record) throw px::MissingReference("no object named \"UserData\" for " + gameObject().path());
    userData = record->getComponent<UserData>();
    buildsite::open(gameObject(), cost, costText, gameManager, lockPanel);
}

void StructureHandler::updateCost() {
    if (!buildsite::payOne(cost, *costText)) return;
    buildStructure();
    openSites();
}

void StructureHandler::buildStructure() {
    int kind = 0;
    const char* name = nullptr;
    int index = 0;
    switch (StructureType) {
    case structureType::barracksChariot: kind = 2, name = "ChariotBarracks", index = chariotBarracksIndex; break;
    case structureType::barracksSword: kind = 1, name = "SwordBarracks", index = swordBarracksIndex; break;
    case structureType::barracksSpear: kind = 0, name = "SpearBarracks", index = spearBarracksIndex; break;
    default: return;
    }

    GameManager& level = *gameManager;
    const std::string barracksName = name + std::to_string(index);
    auto [barracks, growth] = buildsite::grow(barracksPrefab.at(static_cast<size_t>(kind)), gameObject(), 0, barracksName, level);
    growth.onComplete([built = px::Ref<px::GameObject>(barracks)] { built->child(0).setActive(true); });

    // The first spear barracks ends the building hint and points the player to the rank area.
    if (StructureType == structureType::barracksSpear && barracksName == "SpearBarracks1" && level.buildBarracksTutorial->activeSelf()) {
        CharacterHandler::hideHint(*level.buildBarracksTutorial);
        level.barracksArrowTutorial->setActive(false);
        level.rankUpTutorial->setActive(true);
        level.rankArrow->setActive(true);
    }
    px::destroy(gameObject());
}

void StructureHandler::openSites() {
    const int levelNumber = userData->level;
    const int kind = static_cast<int>(StructureType);
    if (levelNumber < kExchangeFromLevel || kind < 0 || kind > static_cast<int>(structureType::barracksChariot)) return;
    GameManager& level = *gameManager;
    level.shieldExchangeStructure->setActive(true);
    if (levelNumber >= kSpearForgeFromLevel && StructureType == structureType::barracksSpear) level.spearWeaponStructure->setActive(true);
    if (levelNumber >= kSwordForgeFromLevel && StructureType == structureType::barracksSword) level.swordWeaponStructure->setActive(true);
}

}  // namespace phalanx
