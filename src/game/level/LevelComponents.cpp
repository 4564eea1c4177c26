/*
 * Registers the level's controller, progress, analytics and sound button components with the
 * registry, each under a string equal to its class name.
 */
#include "game/Registration.h"

#include "game/level/AnalyticsHandler.h"
#include "game/level/GameManager.h"
#include "game/level/SoundButton.h"
#include "game/level/UserData.h"
#include "platform/content/Registry.h"

namespace phalanx {

void registerLevelComponents(px::Registry& r) {
    r.add<GameManager>("GameManager");
    r.add<UserData>("UserData");
    r.add<AnalyticsHandler>("AnalyticsHandler");
    r.add<SoundButton>("SoundButton");
}

}  // namespace phalanx
