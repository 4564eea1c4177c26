/*
 * Turns a grid description into named tiles with two nested loops, columns running fastest.
 */
#include "game/economy/TileGrid.h"

#include "platform/core/Scene.h"

#include <string>

namespace phalanx {

void layTileGrid(const TileGrid& grid, const px::Template& tile, px::GameObject& holder,
                 const std::function<void(px::GameObject&)>& laid) {
    for (int i = 0; static_cast<float>(i) < grid.rowCount; ++i) {
        for (int j = 0; static_cast<float>(j) < grid.columnCount; ++j) {
            // With origin x 2 and z 5, tile i = 1, j = 3 stands at x 3, z 2.
            const px::Vec3 at{static_cast<float>(i) + grid.originX, grid.height, grid.originZ - static_cast<float>(j)};
            px::GameObject& made = px::instantiate(tile, at, px::Quat::identity());
            made.transform().setParent(&holder.transform());
            made.name = "Tile " + std::to_string(i) + " " + std::to_string(j);
            // Runs last, so the callback sees a tile that already has its parent and name.
            if (laid) laid(made);
        }
    }
}

}  // namespace phalanx
