/*
 * Passes the configured grid to layTileGrid without a callback, so no tile list is kept.
 */
#include "game/economy/FloorHandler.h"

#include "game/economy/TileGrid.h"

namespace phalanx {

void FloorHandler::start() { PlayerTileSet(); }

void FloorHandler::PlayerTileSet() {
    layTileGrid({rowCount, columnCount, tileSpacingX, tileSpacingZ, tilePosY}, tilePrefab, *tileHolder);
}

}  // namespace phalanx
