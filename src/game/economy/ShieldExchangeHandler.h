#pragma once
// The shield-exchange build site: once its price is paid it grows the exchange, where the hero swaps
// his own shields for enemy shields. Same child layout as a barracks site.
#include "game/level/GameManager.h"
#include "platform/content/Registry.h"
#include "platform/content/Template.h"
#include "platform/core/Behaviour.h"
#include "platform/ui/Widgets.h"

namespace phalanx {

class ShieldExchangeHandler : public px::Behaviour {
public:
    px::Template shieldExchangePrefab;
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
    // Grows the exchange in the site's place; once grown it switches on the exchange's zone marking and removes the site.
    void buildStructure();

    static void describe(px::Fields<ShieldExchangeHandler>& f) {
        f.field("shieldExchangePrefab", &ShieldExchangeHandler::shieldExchangePrefab)
            .field("cost", &ShieldExchangeHandler::cost)
            .field("costText", &ShieldExchangeHandler::costText)
            .field("gameManager", &ShieldExchangeHandler::gameManager)
            .field("lockPanel", &ShieldExchangeHandler::lockPanel);
    }
};

}  // namespace phalanx
