/*
 * Enters the four siege components in the registry, each under a text name equal to its class
 * name.
 */
#include "game/Registration.h"

#include "game/siege/ArrowRainHandler.h"
#include "game/siege/CameraFollow.h"
#include "game/siege/CameraShake.h"
#include "game/siege/CatapultHandler.h"
#include "platform/content/Registry.h"

namespace phalanx {

void registerSiegeComponents(px::Registry& r) {
    r.add<CameraFollow>("CameraFollow");
    r.add<CameraShake>("CameraShake");
    r.add<CatapultHandler>("CatapultHandler");
    r.add<ArrowRainHandler>("ArrowRainHandler");
}

}  // namespace phalanx
