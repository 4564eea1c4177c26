// The shield-exchange site: paid down shield by shield, it grows the exchange in its place.
#include "game/economy/ShieldExchangeHandler.h"

#include "game/economy/BuildSite.h"
#include "platform/core/Scene.h"

namespace phalanx {

namespace {

// The exchange stands on its base at this height.
constexpr float kExchangeHeight = 1.02f;

}  // namespace

void ShieldExchangeHandler::start() { buildsite::open(gameObject(), cost, costText, gameManager, lockPanel); }

void ShieldExchangeHandler::updateCost() {
    if (buildsite::payOne(cost, *costText)) buildStructure();
}

void ShieldExchangeHandler::buildStructure() {
    auto [exchange, growth] = buildsite::grow(shieldExchangePrefab, gameObject(), kExchangeHeight, "Shield Exchange", *gameManager);
    // The site stays under the growing exchange and goes once it has grown.
    growth.onComplete([built = px::Ref<px::GameObject>(exchange), site = px::Ref<px::GameObject>(gameObject())] {
        built->child(2).setActive(true);
        px::destroy(*site);
    });
}

}  // namespace phalanx
