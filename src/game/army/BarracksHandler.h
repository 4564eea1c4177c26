#pragma once
// A barracks: fills its production bar over three to four seconds and sends each new unit to the
// first free place of the formation, pausing while the army attacks and starting over once it is spent.
// It makes spear or sword soldiers, or chariots, as its SpartanType says; spear and sword soldiers share
// the spear holder's places, both chariot kinds the chariot holder's.
//
// The operations live in two files: BarracksHandler.cpp (start-up, cycles, production, the wave reset)
// and BarracksRoutes.cpp (each new unit's walk to its place).
#include "game/army/RankHandler.h"
#include "game/hero/CharacterHandler.h"
#include "game/level/GameManager.h"
#include "game/level/UserData.h"
#include "platform/content/Registry.h"
#include "platform/content/Template.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Widgets.h"

#include <array>
#include <functional>
#include <vector>
#include <string>

namespace phalanx {

class BarracksHandler : public px::Behaviour {
public:
    enum class BarracksType : int { Spartan = 0, Chariot = 1 };
    friend constexpr std::array<std::string_view, 2> enumNames(BarracksType) { return {"Spartan", "Chariot"}; }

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

    // Start-up: the production time, the objects it works with, its registration with the rank
    // handler (by kind and name) with the rank it reads, then the first cycle.
    void start() override;
    // Every frame: while the hero's attack is under way production pauses; once the army is spent
    // (only the hero left in it) the attack ends and the formation starts over (the wave reset).
    void update() override;

    // Starts a production cycle if the kind's place list has a free place, else waits (the hint at
    // level 1 that the formation is full). A cycle fills the bar over productionSpeed seconds and
    // then produces one unit; it stops as soon as the list it watches runs empty.
    void ArmyProduction();
    // Makes one unit in front of the barracks and sends it to the first free place, by way of a
    // weapon crate when a forge of its kind holds one (BarracksRoutes.cpp).
    void ProduceArmy();
    // The unit's health and badge for a barracks rank (0 to 7 for soldiers, 0 to 4 for chariots);
    // another rank leaves the template's.
    void BarracksRankData(int rank, px::GameObject& unit);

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

private:
    // The places units of this kind take, the list that must hold one to start a cycle, and the list
    // watched while the bar fills; null for an unknown kind.
    std::vector<px::Ref<px::GameObject>>* placeList() const;
    std::vector<px::Ref<px::GameObject>>* startList() const;
    std::vector<px::Ref<px::GameObject>>* watchedList() const;
    bool makesChariots() const { return barracksType == BarracksType::Chariot; }
    void startCycle();
    // The formation starts over once an attack wave is spent.
    void resetWave();

    // Routes (BarracksRoutes.cpp): a new unit's walk to its place, through a forge of its kind
    // (spear soldiers to spear forges, sword soldiers to sword forges) when that has a crate.
    void sendFootSoldier(px::GameObject& unit);
    void sendChariot(px::GameObject& unit);
    // Walks a unit to a point over `seconds`, turning every update to face `facing` at its own height;
    // then `arrived` runs.
    void walk(px::GameObject& unit, px::Vec3 to, float seconds, px::Vec3 facing, std::function<void()> arrived);
    // At its place: it turns to face the enemy's side and stops running on `animator`.
    static void settle(px::GameObject& unit, px::Animator& animator);
    // A soldier at a forge's pick-up point takes its newest crate and the better weapon in it.
    void takeCrate(px::GameObject& unit, px::GameObject& forge);
};

}  // namespace phalanx
