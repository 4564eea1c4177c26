#pragma once
// A barracks: fills its production bar over three to four seconds and sends each new unit to the
// first free place of the formation, pausing while the army attacks and starting over once it is spent.
#include "game/army/RankHandler.h"
#include "game/hero/CharacterHandler.h"
#include "game/level/GameManager.h"
#include "game/level/UserData.h"
#include "platform/content/Registry.h"
#include "platform/content/Template.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/ui/Widgets.h"

#include <array>
#include <string>

namespace phalanx {

class BarracksHandler : public px::Behaviour {
public:
    enum class BarracksType : int { Spartan = 0, Chariot = 1 };

    // Length of one production cycle is drawn once per barracks from this range, in seconds.
    static constexpr float kProductionSecondsMin = 3.0f;
    static constexpr float kProductionSecondsMax = 4.0f;
    // Health of a new unit by barracks rank; ranks past a table keep the template's health.
    static constexpr std::array<int, 8> kFootSoldierHealthByRank{6, 8, 10, 12, 14, 16, 18, 20};
    static constexpr std::array<int, 5> kChariotHealthByRank{10, 15, 20, 25, 30};

    BarracksType barracksType = BarracksType::Spartan;
    // The level controller, the progress record and the hero, on the objects "GameManager",
    // "UserData" and "Player", found when the barracks starts.
    px::Ref<GameManager> gameManager;
    px::Ref<UserData> userData;
    px::Ref<CharacterHandler> characterHandler;
    // The production bar above the barracks.
    px::Ref<px::Image> ArmyBar;
    float productionSpeed = 0;
    px::Template armyPrefab;
    // The rank handler on the object "Rank", found when the barracks starts.
    px::Ref<RankHandler> rankHandler;
    // Place given to the most recently produced unit.
    px::Vec3 selectedPosition;
    // Production kind: "SpartanSpear", "SpartanSword", "Chariot" or "Chariot2".
    std::string SpartanType;
    bool isProducing = false;
    // The hero's attack has been seen since the last wave reset.
    bool hasAttacked = false;
    // 0 to 8, from the progress record; raised by the upgrade pad.
    int barracksRank = 0;
    // Point a soldier faces on its way to a weapon generator.
    px::Vec3 lookAtPos;

    static void describe(px::Fields<BarracksHandler>& f) {
        f.field("barracksType", &BarracksHandler::barracksType)
            .field("gameManager", &BarracksHandler::gameManager)
            .field("userData", &BarracksHandler::userData)
            .field("characterHandler", &BarracksHandler::characterHandler)
            .field("ArmyBar", &BarracksHandler::ArmyBar)
            .field("productionSpeed", &BarracksHandler::productionSpeed)
            .field("armyPrefab", &BarracksHandler::armyPrefab)
            .field("rankHandler", &BarracksHandler::rankHandler)
            .field("selectedPosition", &BarracksHandler::selectedPosition)
            .field("SpartanType", &BarracksHandler::SpartanType)
            .field("isProducing", &BarracksHandler::isProducing)
            .field("hasAttacked", &BarracksHandler::hasAttacked)
            .field("barracksRank", &BarracksHandler::barracksRank)
            .field("lookAtPos", &BarracksHandler::lookAtPos);
    }
};

}  // namespace phalanx
