/*
 * Adds the army's component types to the caller's registry, after the level and hero rooms when
 * run through registerGameComponents.
 */
#include "game/Registration.h"

#include "game/army/BarracksHandler.h"
#include "game/army/BarracksUpgradeHandler.h"
#include "game/army/PositionSlot.h"
#include "game/army/RankHandler.h"
#include "platform/content/Registry.h"

namespace phalanx {

void registerArmyComponents(px::Registry& r) {
    // The quoted name is separate from the type, so renaming a class leaves its registered name
    // unchanged.
    r.add<BarracksHandler>("BarracksHandler");
    r.add<BarracksUpgradeHandler>("BarracksUpgradeHandler");
    r.add<PositionSlot>("PositionSlot");
    r.add<RankHandler>("RankHandler");
}

}  // namespace phalanx
