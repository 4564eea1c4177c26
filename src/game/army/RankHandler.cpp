// The rank handler's level start and the formation's places: which places are open at a rank, the
// free-place lists the barracks take their places from, and their refill after an attack wave.
#include "game/army/RankHandler.h"

#include "game/army/BarracksHandler.h"
#include "platform/core/Scene.h"

#include <algorithm>

namespace phalanx {

namespace {

// Levels from which the sword holder's places open and each chariot holder's places are listed.
constexpr int kSwordPlacesLevel = 3;
constexpr int kChariotPlacesLevel = 13;
constexpr int kChariot2PlacesLevel = 16;

bool listed(const std::vector<px::Ref<px::GameObject>>& list, const px::GameObject& place) {
    return std::any_of(list.begin(), list.end(), [&place](const px::Ref<px::GameObject>& p) { return p == &place; });
}

bool occupied(const px::GameObject& place) { return place.getComponent<PositionSlot>()->hasOccupied; }

void appendAll(px::GameObject& holder, std::vector<px::Ref<px::GameObject>>& list) {
    for (px::GameObject* place : holder.children()) list.emplace_back(place);
}

}  // namespace

void RankHandler::start() {
    UserData& progress = *userData;
    if (progress.rankIndex == kHighestRank) showHighestRank();

    rankIndex = progress.rankIndex;
    showRank();
    rankTargetCost = progress.rankTargetCost;
    rankCost = progress.rankCost;
    rankCostText->text = std::to_string(rankTargetCost);
    rankFill->fillAmount = progress.rankFillProgress;

    px::GameObject* spearHolder = px::scene().find("PositionSpearHandler");
    if (!spearHolder) throw px::MissingReference("no object named \"PositionSpearHandler\" holds the formation's places");
    positionSpearHolder = spearHolder;

    // The chariot places are listed whole, once per level.
    if (progress.level >= kChariotPlacesLevel) appendAll(*positionChariotHolder, positionChariotList);
    if (progress.level >= kChariot2PlacesLevel) appendAll(*positionChariot2Holder, positionChariot2List);

    characterHandler->UpgradeCharacter(rankIndex - 1);
    GetPosSlot(rankIndex - 1);
}

void RankHandler::showRank() {
    rankText->text = rankList.at(static_cast<size_t>(rankIndex));
    rankIcon->sprite = rankIconList.at(static_cast<size_t>(rankIndex));
}

void RankHandler::showHighestRank() {
    characterHandler->isMaxRank = true;
    rankCostText->gameObject().setActive(false);
    shieldIcon->setActive(false);
    maxTxt->setActive(true);
}

template <class Free>
void RankHandler::openPlaces(px::GameObject& holder, std::vector<px::Ref<px::GameObject>>& list, int count, Free free) {
    const int children = static_cast<int>(holder.children().size());
    for (int i = 0; i < std::min(count, children); ++i) {
        px::GameObject& place = holder.child(i);
        if (free(place)) list.emplace_back(place);
    }
    for (const auto& place : list) place->setActive(true);
}

void RankHandler::GetPosSlot(int rank) {
    UserData& progress = *userData;
    if (rank >= 0 && rank < static_cast<int>(kPlacesByRank.size())) {
        const int count = kPlacesByRank[static_cast<size_t>(rank)];
        progress.SpearPosSlot = count;
        progress.SwordPosSlot = count;
        if (rank < static_cast<int>(kChariotPlacesByRank.size())) progress.ChariotPosSLot = kChariotPlacesByRank[static_cast<size_t>(rank)];

        // Places a rank-up opens go behind those still free, so soldiers keep filling in child order.
        openPlaces(*positionSpearHolder, positionSpearList, progress.SpearPosSlot,
                   [this](const px::GameObject& place) { return !listed(positionSpearList, place) && !occupied(place); });
        // No barracks takes a sword place; a sword place is tested by its own flag.
        if (progress.level >= kSwordPlacesLevel)
            openPlaces(*positionSwordHolder, positionSwordList, progress.SwordPosSlot,
                       [this](const px::GameObject& place) { return !listed(positionSwordList, place) && !occupied(place); });
    }

    // Idle barracks start again, but none while the hero's attack is under way.
    for (const px::Ref<px::GameObject>* registered : {&spearBarracks1, &swordBarracks1, &spearBarracks2, &swordBarracks2}) {
        if (!*registered) continue;
        BarracksHandler& barracks = *(*registered)->getComponent<BarracksHandler>();
        if (!characterHandler->isAttacking && !barracks.isProducing) barracks.ArmyProduction();
    }
}

void RankHandler::ResetPosSlot(int rank, const std::string& barracksType) {
    if (rank < 0 || rank >= static_cast<int>(kPlacesByRank.size())) return;
    UserData& progress = *userData;
    const int count = kPlacesByRank[static_cast<size_t>(rank)];
    progress.SpearPosSlot = count;
    progress.SwordPosSlot = count;

    // The caller has emptied the spear list: it holds the first places again, whoever stands there.
    const bool refill = barracksType == "SpartanSpear" || (barracksType == "SpartanSword" && progress.level >= kSwordPlacesLevel);
    if (refill) openPlaces(*positionSpearHolder, positionSpearList, progress.SpearPosSlot, [](const px::GameObject&) { return true; });
}

}  // namespace phalanx
