#include "game/level/SaveData.h"

#include "game/level/UserData.h"

SaveData::SaveData(const UserData& user) { progress::copyMembers(user, *this); }
