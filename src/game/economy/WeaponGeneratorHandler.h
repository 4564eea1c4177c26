#pragma once
// A weapon-generator build site: once its price is paid it grows a forge of its kind and starts the
// forge's production. Same child layout as a barracks site.
#include "game/level/GameManager.h"
#include "platform/content/Registry.h"
#include "platform/content/Template.h"
#include "platform/core/Behaviour.h"
#include "platform/ui/Widgets.h"

namespace phalanx {

class WeaponGeneratorHandler : public px::Behaviour {
public:
    // The site's own numbering, not the forge's: a spear site makes a forge of kind spear (1).
    enum class structureType : int { spear = 0, sword = 1 };
    friend constexpr std::array<std::string_view, 2> enumNames(structureType) { return {"spear", "sword"}; }

    structureType StructureType = structureType::spear;
    // The forge template, carrying a GeneratorHandler.
    px::Template weaponGeneratorPrefab;
    // Shields still to pay.
    int cost = 0;
    px::Ref<px::Text> costText;
    // The level controller on the object "GameManager".
    px::Ref<GameManager> gameManager;
    px::Ref<px::GameObject> lockPanel;

    // Start-up: the price label shows the price, the level controller is found, the lock overlay is
    // hidden.
    void start() override;
    // The hero calls this for every shield that lands on the site; the one that pays the price builds.
    void updateCost();
    // Grows the forge of its kind in the site's place; once grown it shows the forge's built marker, starts its production and removes the site.
    void buildStructure();

    static void describe(px::Fields<WeaponGeneratorHandler>& f) {
        f.field("StructureType", &WeaponGeneratorHandler::StructureType)
            .field("weaponGeneratorPrefab", &WeaponGeneratorHandler::weaponGeneratorPrefab)
            .field("cost", &WeaponGeneratorHandler::cost)
            .field("costText", &WeaponGeneratorHandler::costText)
            .field("gameManager", &WeaponGeneratorHandler::gameManager)
            .field("lockPanel", &WeaponGeneratorHandler::lockPanel);
    }
};

}  // namespace phalanx
