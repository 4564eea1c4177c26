#include "game/army/RankHandler.h"

namespace phalanx {

void RankHandler::UpgradeRank() {
    // Behaviour comes with the rank's own work.
}

}  // namespace phalanx
