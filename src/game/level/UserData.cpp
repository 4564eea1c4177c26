/*
 * Fills the live progress record at start-up and registers each member under its own name.
 */
#include "game/level/UserData.h"

#include "game/level/SaveSystem.h"

namespace phalanx {

void UserData::awake() {
    // Either branch overwrites all members, whatever they held before.
    if (auto saved = SaveSystem::Load()) progress::copyMembers(*saved, *this);
    else progress::resetMembers(*this);
}

void UserData::describe(px::Fields<UserData>& fields) {
#define PHALANX_PROGRESS_DESCRIBE_MEMBER(type, name, fresh) fields.field(#name, &UserData::name);
    PHALANX_PROGRESS_FIELDS(PHALANX_PROGRESS_DESCRIBE_MEMBER)
#undef PHALANX_PROGRESS_DESCRIBE_MEMBER
}


}  // namespace phalanx
