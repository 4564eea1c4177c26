/*
 * Registers the hero, his joystick and the shield pile as components, each under a string equal to
 * its class name.
 */
#include "game/Registration.h"

#include "game/hero/CharacterHandler.h"
#include "game/hero/Controls.h"
#include "game/hero/ShieldStackHandler.h"
#include "platform/content/Registry.h"

namespace phalanx {

void registerHeroComponents(px::Registry& r) {
    r.add<CharacterHandler>("CharacterHandler");
    r.add<Controls>("Controls");
    r.add<ShieldStackHandler>("ShieldStackHandler");
}

}  // namespace phalanx
