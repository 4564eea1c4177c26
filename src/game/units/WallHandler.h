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
    // How long a hit's flash lasts: a thrown spear's, a sword's.
    static constexpr float kSpearFlashSeconds = 0.5f;
    static constexpr float kSwordFlashSeconds = 0.3f;
    // The debris appears this far above the wall's position and is gone this long after the fall.
    static constexpr float kDebrisHeight = 0.5f;
    static constexpr float kDebrisSeconds = 2.0f;

    // The level controller on the object "GameManager", found when the wall starts.
    px::Ref<GameManager> gameManager;
    // The wall falls when this drops below 1.
    int WallHealth = 7;
    px::Color woodColor = px::Color::clear();
    px::Color tipColor = px::Color::clear();
    // Debris burst spawned where the wall falls.
    px::Template wallDebris;

    void start() override;
    // A thrown allied spear ("PlayerHit") or an allied sword ("CharacterSword") costs one point,
    // whatever its damage; the spear ends in the wall, the sword does not.
    void onTriggerEnter(px::Collider& other) override;

    static void describe(px::Fields<WallHandler>& f) {
        f.field("gameManager", &WallHandler::gameManager)
            .field("WallHealth", &WallHandler::WallHealth)
            .field("woodColor", &WallHandler::woodColor)
            .field("tipColor", &WallHandler::tipColor)
            .field("wallDebris", &WallHandler::wallDebris);
    }

private:
    // Pulses both materials (wood and tips) towards white and back over `seconds`; a flash still
    // running starts again from the wall's own colours.
    void flash(float seconds);
    // One point off; below 1 the wall falls.
    void takeHit();
    // Leaves the wall list, bursts into debris and is removed.
    void fall();
};

}  // namespace phalanx
