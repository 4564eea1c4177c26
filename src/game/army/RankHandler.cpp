#include "game/army/RankHandler.h"

namespace phalanx {

PX_REGISTER_COMPONENT(RankHandler);

void RankHandler::UpgradeRank() {
    // Behaviour comes with the rank's own work.
}

}  // namespace phalanx
