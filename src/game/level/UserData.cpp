#include "game/level/UserData.h"

#include "game/level/SaveSystem.h"

void UserData::loadProgress() {
    if (auto saved = SaveSystem::Load()) progress::copyMembers(*saved, *this);
    else progress::resetMembers(*this);
}
