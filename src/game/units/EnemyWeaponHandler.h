#pragma once
// Marks an enemy weapon; it carries no data of its own.
#include "platform/content/Registry.h"
#include "platform/core/Behaviour.h"

namespace phalanx {

class EnemyWeaponHandler : public px::Behaviour {};

}  // namespace phalanx
