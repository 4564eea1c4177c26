#pragma once
// The hero's rank and the formation: the rank bar and banner at the rank area, and the free-place
// lists from which every barracks takes its soldiers' places. One per level, on the object "Rank".
//
// The operations live in files by concern: RankHandler.cpp (level start and the formation's places)
// and RankProgress.cpp (the bar, the rank-up and its banner).
#include "game/army/PositionSlot.h"
#include "game/hero/CharacterHandler.h"
#include "game/level/GameManager.h"
#include "game/level/UserData.h"
#include "platform/content/Registry.h"
#include "platform/core/Behaviour.h"
#include "platform/gfx/MeshRenderer.h"
#include "platform/ui/Widgets.h"

#include <array>
#include <string>
#include <vector>

namespace phalanx {

class RankHandler : public px::Behaviour {
public:
    // Open places per spear and per sword holder, indexed by rank index - 1.
    static constexpr std::array<int, 8> kPlacesByRank{5, 8, 10, 13, 15, 18, 20, 23};
    // Recorded chariot place count, indexed by rank index - 1; ranks past the table keep the old value.
    static constexpr std::array<int, 5> kChariotPlacesByRank{1, 2, 3, 4, 5};
    // Shields a full bar stands for once the hero has reached a rank, indexed by rank - 1 (ranks 1 to 7).
    static constexpr std::array<int, 7> kRankPriceByRank{10, 20, 40, 60, 80, 100, 120};
    static constexpr int kHighestRank = 7;

    // The progress record: rank values, place counts, level number.
    px::Ref<UserData> userData;
    // The level controller and the hero (the objects "GameManager" and "Player"), whose fields this
    // handler reads and changes.
    px::Ref<GameManager> gameManager;
    px::Ref<CharacterHandler> characterHandler;

    // Rank names and icon sprites, indexed by rank index (0 to 7).
    std::vector<std::string> rankList;
    std::vector<std::string> rankIconList;
    // Display copies of the progress record's rank values.
    int rankIndex = 1;
    float rankCost = 10;
    int rankTargetCost = 10;
    px::Ref<px::Image> rankFill;
    px::Ref<px::SpriteRenderer> rankIcon;
    px::Ref<px::Text> rankText;
    px::Ref<px::Text> rankCostText;
    // Unused: the bar's value lives in the progress record.
    float rankFillProgress = 0;

    // Holders: their children are the places. The spear holder is looked up by the name
    // "PositionSpearHandler" when the level starts.
    px::Ref<px::GameObject> positionSpearHolder;
    px::Ref<px::GameObject> positionSwordHolder;
    px::Ref<px::GameObject> positionChariotHolder;
    px::Ref<px::GameObject> positionChariot2Holder;
    // Free places, in the order appended; barracks take entry 0. Spear and sword soldiers both draw
    // from the spear list; both chariot kinds from the chariot list.
    std::vector<px::Ref<px::GameObject>> positionSpearList;
    std::vector<px::Ref<px::GameObject>> positionSwordList;
    std::vector<px::Ref<px::GameObject>> positionChariotList;
    std::vector<px::Ref<px::GameObject>> positionChariot2List;
    bool isProducing = false;

    // Barracks that registered themselves when they started; idle ones are restarted on a rank-up.
    px::Ref<px::GameObject> spearBarracks1;
    px::Ref<px::GameObject> swordBarracks1;
    px::Ref<px::GameObject> chariotBarracks1;
    px::Ref<px::GameObject> chariotBarracks2;
    px::Ref<px::GameObject> spearBarracks2;
    px::Ref<px::GameObject> swordBarracks2;
    px::Ref<px::GameObject> chariotBarracks;
    px::Ref<px::GameObject> weaponUpgrade1;
    px::Ref<px::GameObject> weaponUpgrade2;
    px::Ref<px::GameObject> shieldExchange;

    // The rank-up banner.
    px::Ref<px::GameObject> rankPanel;
    px::Ref<px::Image> rankIconPanel;
    px::Ref<px::Text> rankTitle;
    px::Ref<px::Image> spearIcon;
    // Shield symbol by the price, hidden at the highest rank, where maxTxt shows instead.
    px::Ref<px::GameObject> shieldIcon;
    px::Ref<px::GameObject> maxTxt;

    // Level start: the rank display restored from the progress record (the highest-rank display at
    // rank 7), the chariot places of the level listed, the hero's strength for his rank, and the
    // formation's places for it opened (GetPosSlot), which starts idle barracks.
    void start() override;

    // Formation places (RankHandler.cpp).
    // Opens the places of a rank (rank index - 1, 0 to 7): the spear holder's first SpearPosSlot
    // children (and from level 3 the sword holder's) that are neither listed nor taken are appended in
    // child order, behind the places still free, and switched on. Then every registered barracks that
    // is idle starts again, unless the hero's attack is under way. Another rank only restarts barracks.
    void GetPosSlot(int rank);
    // An attack wave is spent: the counts of the rank, and for "SpartanSpear" (and "SpartanSword" from
    // level 3) the spear list, which the barracks has just emptied, refilled with the spear holder's
    // first places, taken or not. The chariot kinds change no list.
    void ResetPosSlot(int rank, const std::string& barracksType);

    // Rank progress (RankProgress.cpp).
    // The hero calls this for every enemy shield that lands in the rank area: the bar fills by one
    // shield's worth, and a full bar raises the rank, opens its places and empties the bar.
    void FillRank();
    // The hero has reached `rank` (1 to 7): its price for the next rank, its name and icon, his
    // health, and for ranks 2 to 7 the banner; at 7 the highest-rank display. Another rank only shows
    // the banner's panel.
    void UpgradeRank(int rank);
    // Bindable to a control: one rank up without paying.
    void UpgradeRank();

    static void describe(px::Fields<RankHandler>& f) {
        f.field("userData", &RankHandler::userData)
            .field("gameManager", &RankHandler::gameManager)
            .field("characterHandler", &RankHandler::characterHandler)
            .field("rankList", &RankHandler::rankList)
            .field("rankIconList", &RankHandler::rankIconList)
            .field("rankIndex", &RankHandler::rankIndex)
            .field("rankCost", &RankHandler::rankCost)
            .field("rankTargetCost", &RankHandler::rankTargetCost)
            .field("rankFill", &RankHandler::rankFill)
            .field("rankIcon", &RankHandler::rankIcon)
            .field("rankText", &RankHandler::rankText)
            .field("rankCostText", &RankHandler::rankCostText)
            .field("rankFillProgress", &RankHandler::rankFillProgress)
            .field("positionSpearHolder", &RankHandler::positionSpearHolder)
            .field("positionSwordHolder", &RankHandler::positionSwordHolder)
            .field("positionChariotHolder", &RankHandler::positionChariotHolder)
            .field("positionChariot2Holder", &RankHandler::positionChariot2Holder)
            .field("positionSpearList", &RankHandler::positionSpearList)
            .field("positionSwordList", &RankHandler::positionSwordList)
            .field("positionChariotList", &RankHandler::positionChariotList)
            .field("positionChariot2List", &RankHandler::positionChariot2List)
            .field("isProducing", &RankHandler::isProducing)
            .field("spearBarracks1", &RankHandler::spearBarracks1)
            .field("swordBarracks1", &RankHandler::swordBarracks1)
            .field("chariotBarracks1", &RankHandler::chariotBarracks1)
            .field("chariotBarracks2", &RankHandler::chariotBarracks2)
            .field("spearBarracks2", &RankHandler::spearBarracks2)
            .field("swordBarracks2", &RankHandler::swordBarracks2)
            .field("chariotBarracks", &RankHandler::chariotBarracks)
            .field("weaponUpgrade1", &RankHandler::weaponUpgrade1)
            .field("weaponUpgrade2", &RankHandler::weaponUpgrade2)
            .field("shieldExchange", &RankHandler::shieldExchange)
            .field("rankPanel", &RankHandler::rankPanel)
            .field("rankIconPanel", &RankHandler::rankIconPanel)
            .field("rankTitle", &RankHandler::rankTitle)
            .field("spearIcon", &RankHandler::spearIcon)
            .field("shieldIcon", &RankHandler::shieldIcon)
            .field("maxTxt", &RankHandler::maxTxt)
            .op("UpgradeRank", static_cast<void (RankHandler::*)()>(&RankHandler::UpgradeRank));
    }

private:
    // The rank's name and icon at the rank area.
    void showRank();
    // The highest rank: no price and shield symbol, "MAX" instead, and the hero pays no more.
    void showHighestRank();
    // The banner's sequence for the rank reached (3.5 s on screen).
    void playBanner();
    // Appends the first `count` children of a holder that are not listed yet and pass `free`, in
    // child order, then switches on every listed place.
    template <class Free>
    static void openPlaces(px::GameObject& holder, std::vector<px::Ref<px::GameObject>>& list, int count, Free free);
};

}  // namespace phalanx
