#pragma once
// The in-memory progress record of the level, on the scene object "UserData": which level is played,
// the hero's rank and the rank and upgrade cost of each barracks. The level controller, the rank
// logic and the barracks read and change these members in place; NextLevel saves them.
#include "game/level/ProgressFields.h"
#include "platform/content/Registry.h"

namespace phalanx {

class UserData : public px::Behaviour {
public:
    PHALANX_PROGRESS_FIELDS(PHALANX_PROGRESS_DECLARE_MEMBER)

    // Progress start-up, before any component's level-start work: the values of the save file, or
    // the fresh-start values when there is no readable save file. Writes nothing.
    void awake() override;

    static void describe(px::Fields<UserData>& fields);
};

}  // namespace phalanx
