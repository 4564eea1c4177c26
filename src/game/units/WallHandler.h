#pragma once
// A destructible enemy wall: allied spears and swords each take one point; it flashes white on every
// hit, and on its last it bursts into debris and leaves the level controller's wall list.
#include "game/level/GameManager.h"
#include "platform/content/Registry.h"
#include "platform/content/Template.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace phalanx {

class WallHandler : public px::Behaviour {
public:
    // The level controller on the object "GameManager", found when the wall starts.
    px::Ref<GameManager> gameManager;
    // The wall falls when this drops below 1.
    int WallHealth = 7;
    px::Color woodColor = px::Color::clear();
    px::Color tipColor = px::Color::clear();
    // Debris burst spawned where the wall falls.
    px::Template wallDebris;

    static void describe(px::Fields<WallHandler>& f) {
        f.field("gameManager", &WallHandler::gameManager)
            .field("WallHealth", &WallHandler::WallHealth)
            .field("woodColor", &WallHandler::woodColor)
            .field("tipColor", &WallHandler::tipColor)
            .field("wallDebris", &WallHandler::wallDebris);
    }
};

}  // namespace phalanx
