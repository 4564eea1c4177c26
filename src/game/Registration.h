#pragma once
// The game's component types, registered room by room by whoever builds the engine (the app's session,
// the test fixture), after px::registerEngineComponents. A new component goes into its room's list.
namespace px {
class Registry;
}

namespace phalanx {

void registerLevelComponents(px::Registry& registry);    // game/level/LevelComponents.cpp
void registerHeroComponents(px::Registry& registry);     // game/hero/HeroComponents.cpp
void registerArmyComponents(px::Registry& registry);     // game/army/ArmyComponents.cpp
void registerUnitsComponents(px::Registry& registry);    // game/units/UnitsComponents.cpp
void registerEconomyComponents(px::Registry& registry);  // game/economy/EconomyComponents.cpp
void registerSiegeComponents(px::Registry& registry);    // game/siege/SiegeComponents.cpp

// Every room above, in that order.
void registerGameComponents(px::Registry& registry);

}  // namespace phalanx
