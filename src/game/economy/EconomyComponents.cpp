/*
 * Adds the economy's component types to the registry the caller passes in, each under a string
 * equal to its class name. The types range from build sites and forges to the two floors and their
 * tiles; no state is kept here.
 */
#include "game/Registration.h"

#include "game/economy/EnemyFloorHandler.h"
#include "game/economy/EnemyTile.h"
#include "game/economy/FloorHandler.h"
#include "game/economy/GeneratorHandler.h"
#include "game/economy/PlayerTile.h"
#include "game/economy/ShieldExchangeHandler.h"
#include "game/economy/StructureHandler.h"
#include "game/economy/WeaponGeneratorHandler.h"
#include "platform/content/Registry.h"

namespace phalanx {

void registerEconomyComponents(px::Registry& r) {
    r.add<StructureHandler>("StructureHandler");
    r.add<GeneratorHandler>("GeneratorHandler");
    r.add<WeaponGeneratorHandler>("WeaponGeneratorHandler");
    r.add<ShieldExchangeHandler>("ShieldExchangeHandler");
    r.add<FloorHandler>("FloorHandler");
    r.add<PlayerTile>("PlayerTile");
    r.add<EnemyFloorHandler>("EnemyFloorHandler");
    r.add<EnemyTile>("EnemyTile");
}

}  // namespace phalanx
