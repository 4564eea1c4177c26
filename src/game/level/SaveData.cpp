/*
 * Fills a save record from the live progress through the shared field list.
 */
#include "game/level/SaveData.h"

#include "game/level/UserData.h"

namespace phalanx {

SaveData::SaveData(const UserData& user) { progress::copyMembers(user, *this); }

}  // namespace phalanx
