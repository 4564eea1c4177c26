#pragma once
// Marks an allied spear; it carries no data of its own.
#include "platform/content/Registry.h"
#include "platform/core/Behaviour.h"

namespace phalanx {

class PlayerSpearHandler : public px::Behaviour {};

}  // namespace phalanx
