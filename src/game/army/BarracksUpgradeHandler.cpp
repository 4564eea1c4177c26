// A barracks' upgrade pad: the price counts down one shield at a time, a paid price raises the
// barracks' rank and sets the next price, and the pad goes once rank 8 is reached. The rank and the
// price of each of the four named barracks live in the progress record, so they carry over.
#include "game/army/BarracksUpgradeHandler.h"

#include "platform/audio/Audio.h"

namespace phalanx {

BarracksUpgradeHandler::Members BarracksUpgradeHandler::members() const {
    UserData& progress = *barracksHandler->userData;
    const px::GameObject* parent = gameObject().parent();
    const std::string name = parent ? parent->name : std::string();
    if (name == "SpearBarracks1") return {&progress.spearBarracks1Rank, &progress.Spear1rankTargetCost};
    if (name == "SpearBarracks2") return {&progress.spearBarracks2Rank, &progress.Spear2rankTargetCost};
    if (name == "SwordBarracks1") return {&progress.swordBarracks1Rank, &progress.Sword1rankTargetCost};
    if (name == "SwordBarracks2") return {&progress.swordBarracks2Rank, &progress.Sword2rankTargetCost};
    return {nullptr, nullptr};
}

void BarracksUpgradeHandler::showCost() { costText->text = std::to_string(cost); }

void BarracksUpgradeHandler::start() {
    if (Members m = members(); m.price) cost = *m.price;
    showCost();
    if (barracksHandler->barracksRank >= kFinalRank) gameObject().setActive(false);
}

void BarracksUpgradeHandler::updateCost() {
    if (Members m = members(); m.price) {
        *m.price -= 1;
        cost = *m.price;
    }
    showCost();
    if (cost <= 0) UpgradeBarracksRank();
}

void BarracksUpgradeHandler::UpgradeBarracksRank() {
    px::audio().play("Upgrade");
    BarracksHandler& barracks = *barracksHandler;
    if (Members m = members(); m.rank && *m.rank < kFinalRank) {
        *m.rank += 1;
        barracks.barracksRank = *m.rank;
    }
    RankData(barracks.barracksRank);
}

void BarracksUpgradeHandler::RankData(int rank) {
    if (rank < 0 || rank > kFinalRank) return;
    if (Members m = members(); m.price) {
        *m.price = kPriceByRank[static_cast<size_t>(rank)];
        cost = *m.price;
    }
    showCost();
    if (rank == kFinalRank) gameObject().setActive(false);
}

}  // namespace phalanx
