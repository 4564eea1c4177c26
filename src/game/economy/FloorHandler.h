#pragma once
// The player's floor: lays its grid of tiles, one unit apart, when the level starts.
#include "platform/content/Registry.h"
#include "platform/content/Template.h"
#include "platform/core/Behaviour.h"

namespace phalanx {

class FloorHandler : public px::Behaviour {
public:
    // Rows run along +x, columns along -z; fractional counts round up.
    float rowCount = 0;
    float columnCount = 0;
    // The grid's origin: x of the first row and z of the first column.
    float tileSpacingX = 0;
    float tileSpacingZ = 0;
    float tilePosY = 0;
    px::Template tilePrefab;
    // Parent of every tile laid.
    px::Ref<px::GameObject> tileHolder;

    // Level start: lays the grid.
    void start() override;
    // Lays the grid of tiles under tileHolder. Called once, at level start.
    void PlayerTileSet();

    static void describe(px::Fields<FloorHandler>& f) {
        f.field("rowCount", &FloorHandler::rowCount)
            .field("columnCount", &FloorHandler::columnCount)
            .field("tileSpacingX", &FloorHandler::tileSpacingX)
            .field("tileSpacingZ", &FloorHandler::tileSpacingZ)
            .field("tilePosY", &FloorHandler::tilePosY)
            .field("tilePrefab", &FloorHandler::tilePrefab)
            .field("tileHolder", &FloorHandler::tileHolder)
            .op("PlayerTileSet", &FloorHandler::PlayerTileSet);
    }
};

}  // namespace phalanx
