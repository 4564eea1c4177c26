/*
 * Passes one registry through the rooms' registration functions in turn, and adds no component
 * type of its own.
 */
#include "game/Registration.h"

namespace phalanx {

void registerGameComponents(px::Registry& registry) {
    registerLevelComponents(registry);
    registerHeroComponents(registry);
    registerArmyComponents(registry);
    registerUnitsComponents(registry);
    registerEconomyComponents(registry);
    registerSiegeComponents(registry);
}

}  // namespace phalanx
