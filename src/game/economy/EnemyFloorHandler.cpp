/*
 * Lays the floor through the shared layTileGrid, whose callback appends each tile to enemyTileList
 * without clearing earlier entries.
 */
#include "game/economy/EnemyFloorHandler.h"

#include "game/economy/TileGrid.h"

namespace phalanx {

void EnemyFloorHandler::start() { EnemyTileSet(); }

void EnemyFloorHandler::EnemyTileSet() {
    layTileGrid({rowCount, columnCount, tileSpacingX, tileSpacingZ, tilePosY}, tilePrefab, *tileHolder,
                [this](px::GameObject& tile) { enemyTileList.emplace_back(tile); });
}

}  // namespace phalanx
