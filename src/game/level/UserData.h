#pragma once
// The in-memory progress record of the level: which level is played, the hero's rank and the rank
// and upgrade cost of each barracks. The level controller, the rank logic and the barracks read and
// change these members in place; NextLevel saves them.
//
// For now a plain record; it becomes the component of the scene object "UserData" (whose start-up
// loads the save file) once the engine's component model is in place.
#include "game/level/ProgressFields.h"

struct UserData {
    PHALANX_PROGRESS_FIELDS(PHALANX_PROGRESS_DECLARE_MEMBER)

    // Progress start-up: the values of the save file, or the fresh-start values when there is no
    // readable save file. Writes nothing.
    void loadProgress();
};
