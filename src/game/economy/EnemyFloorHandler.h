#pragma once
// The enemy's floor: lays its grid like the player's floor and keeps the tiles it laid, which the
// hero can take over.
#include "platform/content/Registry.h"
#include "platform/content/Template.h"
#include "platform/core/Behaviour.h"

#include <vector>

namespace phalanx {

class EnemyFloorHandler : public px::Behaviour {
public:
    // Rows run along +x, columns along -z; fractional counts round up.
    float rowCount = 0;
    float columnCount = 0;
    // The grid's origin: x of the first row and z of the first column.
    float tileSpacingX = 0;
    float tileSpacingZ = 0;
    float tilePosY = 0;
    px::Template tilePrefab;
    px::Ref<px::GameObject> tileHolder;
    // The tiles laid, in creation order.
    std::vector<px::Ref<px::GameObject>> enemyTileList;

    // Level start: lays the grid.
    void start() override;
    // Lays the grid of tiles under tileHolder, listing each in enemyTileList. Called once, at level start.
    void EnemyTileSet();

    static void describe(px::Fields<EnemyFloorHandler>& f) {
        f.field("rowCount", &EnemyFloorHandler::rowCount)
            .field("columnCount", &EnemyFloorHandler::columnCount)
            .field("tileSpacingX", &EnemyFloorHandler::tileSpacingX)
            .field("tileSpacingZ", &EnemyFloorHandler::tileSpacingZ)
            .field("tilePosY", &EnemyFloorHandler::tilePosY)
            .field("tilePrefab", &EnemyFloorHandler::tilePrefab)
            .field("tileHolder", &EnemyFloorHandler::tileHolder)
            .field("enemyTileList", &EnemyFloorHandler::enemyTileList)
            .op("EnemyTileSet", &EnemyFloorHandler::EnemyTileSet);
    }
};

}  // namespace phalanx
