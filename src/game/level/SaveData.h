#pragma once
// A plain copy of the 32 progress values, made for each write of the save file and returned by each
// read of it.
#include "game/level/ProgressFields.h"

namespace phalanx {

class UserData;

struct SaveData {
    PHALANX_PROGRESS_FIELDS(PHALANX_PROGRESS_DECLARE_MEMBER)

    // The fresh-start values.
    SaveData() = default;
    // A copy of all 32 members of the given progress record.
    explicit SaveData(const UserData& user);
};

}  // namespace phalanx
