/*
 * Makes the unit component classes known to a registry, pairing each class with a text name that
 * matches it letter for letter. The name is a plain string apart from the type, so renaming a
 * class leaves its registered name as it was; anything that looks a component up by name depends
 * on the string, the spelling of AnimatorCverrider included.
 */
#include "game/Registration.h"

#include "game/units/AnimatorCverrider.h"
#include "game/units/AttackHandler.h"
#include "game/units/BossHandler.h"
#include "game/units/ChariotAnimScript.h"
#include "game/units/ChariotHandler.h"
#include "game/units/EnemySpearHandler.h"
#include "game/units/EnemyWeaponHandler.h"
#include "game/units/PlayerSpearHandler.h"
#include "game/units/PlayerWeaponHandler.h"
#include "game/units/SpartanEnemyHandler.h"
#include "game/units/SpartanHandler.h"
#include "game/units/WallHandler.h"
#include "platform/content/Registry.h"

namespace phalanx {

void registerUnitsComponents(px::Registry& r) {
    r.add<SpartanHandler>("SpartanHandler");
    r.add<SpartanEnemyHandler>("SpartanEnemyHandler");
    r.add<ChariotHandler>("ChariotHandler");
    r.add<ChariotAnimScript>("ChariotAnimScript");
    r.add<BossHandler>("BossHandler");
    r.add<WallHandler>("WallHandler");
    r.add<AttackHandler>("AttackHandler");
    r.add<AnimatorCverrider>("AnimatorCverrider");
    r.add<PlayerSpearHandler>("PlayerSpearHandler");
    r.add<EnemySpearHandler>("EnemySpearHandler");
    r.add<PlayerWeaponHandler>("PlayerWeaponHandler");
    r.add<EnemyWeaponHandler>("EnemyWeaponHandler");
}

}  // namespace phalanx
