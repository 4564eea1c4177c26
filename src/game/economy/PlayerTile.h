#pragma once
// Marks a player floor tile; it carries no data of its own.
#include "platform/content/Registry.h"
#include "platform/core/Behaviour.h"

namespace phalanx {

class PlayerTile : public px::Behaviour {};

}  // namespace phalanx
