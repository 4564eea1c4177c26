#pragma once
// Laying a floor: both sides' floors lay their tiles the same way, one unit apart.
#include "platform/content/Template.h"
#include "platform/core/GameObject.h"

#include <functional>

namespace phalanx {

struct TileGrid {
    // Rows run along +x, columns along -z; a count is compared as a float, so 2.5 lays three rows
    // and 0 or less lays nothing.
    float rowCount = 0;
    float columnCount = 0;
    // The first tile's x and z.
    float originX = 0;
    float originZ = 0;
    float height = 0;
};

// Creates the tiles row by row, each from the template at (i + originX, height, originZ - j), under
// the holder (keeping its place), named "Tile i j"; `laid` sees each one in creation order.
void layTileGrid(const TileGrid& grid, const px::Template& tile, px::GameObject& holder,
                 const std::function<void(px::GameObject&)>& laid = {});

}  // namespace phalanx
