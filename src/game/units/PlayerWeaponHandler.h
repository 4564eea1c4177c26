#pragma once
// Marks an allied weapon (a sword or a thrown spear) and carries the damage it deals to enemy soldiers.
#include "platform/content/Registry.h"
#include "platform/core/Behaviour.h"

namespace phalanx {

class PlayerWeaponHandler : public px::Behaviour {
public:
    // Written by the wielder when it strikes or throws: 2 when powered up by the hero, else 1.
    int WeaponDamage = 1;

    static void describe(px::Fields<PlayerWeaponHandler>& f) { f.field("WeaponDamage", &PlayerWeaponHandler::WeaponDamage); }
};

}  // namespace phalanx
