// The floors of both sides laying their tiles at level start, and the hero taking enemy tiles: each
// tile around him turns to the player's colours once; on the real level his stride does it as he runs.
#include "game/hero/HeroField.h"
#include "game/economy/EnemyFloorHandler.h"
#include "game/economy/EnemyTile.h"
#include "game/economy/FloorHandler.h"
#include "platform/gfx/MeshRenderer.h"
#include "platform/tween/Tweens.h"
#include "support/Engine.h"
#include "support/LevelField.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

struct Laid {
    std::string name;
    px::Vec3 at;
};

std::vector<Laid> laidUnder(const px::GameObject& holder) {
    std::vector<Laid> out;
    for (const px::GameObject* tile : holder.children()) out.push_back({tile->name, tile->transform().position()});
    return out;
}

// A scene with one floor of the given kind and size, started.
void floorScene(const std::string& handler, const std::string& tile, float rows, float columns) {
    test::resetEngine();
    test::loadSceneText(R"({"objects": [{"name": "Floor", "components": {")" + handler + R"(": {"rowCount": )" + std::to_string(rows) +
                        R"(, "columnCount": )" + std::to_string(columns) + R"(, "tileSpacingX": 10, "tileSpacingZ": 5, "tilePosY": 0.1,
                        "tilePrefab": "templates/)" + tile + R"(", "tileHolder": "Floor/Tiles"}}, "children": [{"name": "Tiles"}]}]})",
                        "floor");
    test::step(1);
}

TEST(Floors, EitherSideLaysItsRowsAlongXAndColumnsAlongMinusZFromItsOrigin) {
    const std::vector<Laid> expected = {{"Tile 0 0", {10, 0.1f, 5}}, {"Tile 0 1", {10, 0.1f, 4}}, {"Tile 1 0", {11, 0.1f, 5}},
                                        {"Tile 1 1", {11, 0.1f, 4}}, {"Tile 2 0", {12, 0.1f, 5}}, {"Tile 2 1", {12, 0.1f, 4}}};
    for (const char* side : {"FloorHandler", "EnemyFloorHandler"}) {
        SCOPED_TRACE(side);
        const bool enemy = std::string(side) == "EnemyFloorHandler";
        floorScene(side, enemy ? "EnemyTile" : "PlayerTile", 3, 2);
        const std::vector<Laid> laid = laidUnder(*px::scene().findPath("Floor/Tiles"));
        ASSERT_EQ(laid.size(), expected.size());
        for (size_t k = 0; k < laid.size(); ++k) {
            EXPECT_EQ(laid[k].name, expected[k].name);
            EXPECT_NEAR(laid[k].at.x, expected[k].at.x, 1e-5f) << laid[k].name;
            EXPECT_NEAR(laid[k].at.y, expected[k].at.y, 1e-5f) << laid[k].name;
            EXPECT_NEAR(laid[k].at.z, expected[k].at.z, 1e-5f) << laid[k].name;
        }
        if (!enemy) continue;
        auto& floor = *px::scene().find("Floor")->getComponent<phalanx::EnemyFloorHandler>();
        ASSERT_EQ(floor.enemyTileList.size(), expected.size());
        for (size_t k = 0; k < expected.size(); ++k) EXPECT_EQ(floor.enemyTileList[k]->name, expected[k].name) << "in creation order";
    }
    px::scene().clear();
}

TEST(Floors, AFractionalCountLaysOneMoreAndNoneOrLessLaysNothing) {
    struct Case {
        float rows, columns;
        size_t tiles;
    };
    for (const Case& c : {Case{2.5f, 1, 3}, Case{1, 1.2f, 2}, Case{0, 4, 0}, Case{3, -1, 0}}) {
        SCOPED_TRACE(std::to_string(c.rows) + " x " + std::to_string(c.columns));
        floorScene("FloorHandler", "PlayerTile", c.rows, c.columns);
        EXPECT_EQ(px::scene().findPath("Floor/Tiles")->children().size(), c.tiles);
    }
    px::scene().clear();
}

class TakingTiles : public test::HeroField {
protected:
    // An enemy floor of 5 x 5 tiles centred on the hero, laid at the field's start.
    void enemyFloorAroundHim() {
        auto& floor = px::scene().createObject("EnemyFloor");
        px::scene().createObject("Tiles", &floor);
        auto& handler = floor.addComponent<phalanx::EnemyFloorHandler>();
        handler.rowCount = 5;
        handler.columnCount = 5;
        handler.tileSpacingX = -2;
        handler.tileSpacingZ = 2;
        handler.tilePosY = -0.015f;
        handler.tilePrefab = px::Template("templates/EnemyTile");
        handler.tileHolder = px::scene().findPath("EnemyFloor/Tiles");
        floor_ = &handler;
    }
    phalanx::EnemyFloorHandler* floor_ = nullptr;
};

TEST_F(TakingTiles, InvadeTurnsTheTilesAroundHimToThePlayersColoursOnceEach) {
    enemyFloorAroundHim();
    begin();
    ASSERT_EQ(floor_->enemyTileList.size(), 25u);
    const px::Color enemyFace = floor_->enemyTileList[0]->getComponent<px::MeshRenderer>()->materials[1];

    hero_->Invade();
    seconds(0.2f);
    std::vector<px::GameObject*> taken;
    for (auto& tile : floor_->enemyTileList) {
        auto mesh = tile->getComponent<px::MeshRenderer>();
        const px::Vec3 at = tile->transform().position();
        // Within a unit of him: his own tile, its four neighbours and the four corners (whose nearest
        // edges are closer than a unit); the outer ring is left.
        const bool near = std::fabs(at.x) < 1.5f && std::fabs(at.z) < 1.5f;
        EXPECT_EQ(tile->getComponent<phalanx::EnemyTile>()->isOccupied, near) << tile->name;
        if (near) {
            EXPECT_EQ(mesh->materials[0], hero_->playerGroutColor) << tile->name;
            EXPECT_EQ(mesh->materials[1], hero_->playerTileColor) << tile->name;
            taken.push_back(tile.get());
        } else {
            EXPECT_EQ(mesh->materials[1], enemyFace) << tile->name;
        }
    }
    EXPECT_EQ(taken.size(), 9u);

    // A second call at the same place starts nothing on the tiles already taken.
    hero_->Invade();
    for (auto* tile : taken) EXPECT_FALSE(px::tweens().isTweening(*tile)) << tile->name;
}

// On the real level the run clip takes the tiles he runs over, and only those.
class RunningOnEnemyGround : public test::LevelField {};

TEST_F(RunningOnEnemyGround, TheTilesAlongHisPathTurnToThePlayersColours) {
    begin();
    auto& floor = *object("EnemyFloor").getComponent<phalanx::EnemyFloorHandler>();
    ASSERT_FALSE(floor.enemyTileList.empty());
    walkTo({0, 0, 5});
    runTo({0, 0, 9.5f});
    walkTo({-3, 0, 9.5f});
    seconds(0.3f);
    auto taken = [&](const std::string& name) { return object("EnemyFloor/Tiles/" + name).getComponent<phalanx::EnemyTile>()->isOccupied; };
    // Rows are x + 8 and columns 20 - z on this floor.
    for (int z = 7; z <= 9; ++z) EXPECT_TRUE(taken("Tile 8 " + std::to_string(20 - z))) << "x 0, z " << z;
    EXPECT_TRUE(taken("Tile 6 10")) << "x -2, z 10";
    EXPECT_FALSE(taken("Tile 0 0")) << "a far corner";
    EXPECT_FALSE(taken("Tile 8 4")) << "ahead of where he turned";
    auto mesh = object("EnemyFloor/Tiles/Tile 8 11").getComponent<px::MeshRenderer>();
    EXPECT_EQ(mesh->materials[1], hero().playerTileColor);
}

}  // namespace
