#pragma once
// Marks an enemy floor tile (on layer 8) and whether the hero has taken it.
#include "platform/content/Registry.h"
#include "platform/core/Behaviour.h"

namespace phalanx {

class EnemyTile : public px::Behaviour {
public:
    // Taken and recoloured to the player's colours; a tile is taken once.
    bool isOccupied = false;

    static void describe(px::Fields<EnemyTile>& f) { f.field("isOccupied", &EnemyTile::isOccupied); }
};

}  // namespace phalanx
