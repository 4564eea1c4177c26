#pragma once
// A barracks build site: the hero pays its price shield by shield; when it is paid the site grows a
// spear, sword or chariot barracks in its place and, by level, opens further sites.
// Children read by index: 0 where the paid shields fly, 1 (its first child) the price label.
#include "game/level/GameManager.h"
#include "game/level/UserData.h"
#include "platform/content/Registry.h"
#include "platform/content/Template.h"
#include "platform/core/Behaviour.h"
#include "platform/ui/Widgets.h"

#include <vector>

namespace phalanx {

class StructureHandler : public px::Behaviour {
public:
    enum class structureType : int { barracksSpear = 0, barracksSword = 1, barracksChariot = 2 };
    friend constexpr std::array<std::string_view, 3> enumNames(structureType) { return {"barracksSpear", "barracksSword", "barracksChariot"}; }

    // Which barracks this site builds.
    structureType StructureType = structureType::barracksSpear;
    // Barracks templates indexed by structureType.
    std::vector<px::Template> barracksPrefab;
    // Shields still to pay.
    int cost = 0;
    px::Ref<px::Text> costText;
    // Numbers put into the built barracks' name ("SpearBarracks1").
    int spearBarracksIndex = 0;
    int swordBarracksIndex = 0;
    int chariotBarracksIndex = 0;
    // The progress record (read for the level) and the level controller on the object "GameManager".
    px::Ref<UserData> userData;
    px::Ref<GameManager> gameManager;
    // Lock overlay, hidden when the site starts.
    px::Ref<px::GameObject> lockPanel;

    // Start-up: the price label shows the price, the progress record and the level controller are
    // found, the lock overlay is hidden.
    void start() override;
    // The hero calls this for every shield that lands on the site. The shield that pays the price
    // builds the barracks and, by level, opens the exchange and forge sites.
    void updateCost();
    // Grows the barracks in the site's place, named by its kind and index ("SpearBarracks1"), hands
    // the first spear barracks' tutorial over to the rank's, and removes the site.
    void buildStructure();

private:
    // The sites a built barracks opens: none up to level 4, then the exchange; from level 8 a spear
    // barracks also opens the spear forge, from level 12 a sword barracks the sword forge.
    void openSites();

public:
    static void describe(px::Fields<StructureHandler>& f) {
        f.field("StructureType", &StructureHandler::StructureType)
            .field("barracksPrefab", &StructureHandler::barracksPrefab)
            .field("cost", &StructureHandler::cost)
            .field("costText", &StructureHandler::costText)
            .field("spearBarracksIndex", &StructureHandler::spearBarracksIndex)
            .field("swordBarracksIndex", &StructureHandler::swordBarracksIndex)
            .field("chariotBarracksIndex", &StructureHandler::chariotBarracksIndex)
            .field("userData", &StructureHandler::userData)
            .field("gameManager", &StructureHandler::gameManager)
            .field("lockPanel", &StructureHandler::lockPanel);
    }
};

}  // namespace phalanx
