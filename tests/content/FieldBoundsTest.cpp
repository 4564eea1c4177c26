// The field holds the hero: on the real level scene, running at any edge of the ground (and into its
// corners) for seconds on end, he stops at the edge and stays on the ground. Run on a level without
// and a level with a boss, as the level start switches different things on.
#include "game/hero/CharacterHandler.h"
#include "game/level/SaveData.h"
#include "game/level/SaveSystem.h"
#include "platform/content/Resources.h"
#include "platform/core/Input.h"
#include "platform/core/Scene.h"
#include "platform/services/Storage.h"
#include "support/Engine.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using px::Vec2;
using px::Vec3;

struct Case {
    const char* edge;
    Vec3 start;  // on open ground near that edge
    Vec2 pull;   // the finger's pull on the joystick, screen pixels (up is +z, right is +x)
};

// Starts the level with the hero at the case's start and holds the finger pulled for six seconds.
void runAtTheEdge(int level, const Case& c) {
    const Vec2 rest{540, 400};  // the joystick's rest place on the 1080 x 1920 screen
    test::resetEngine(2);
    px::storage().setDataDir(test::tempDir("field-bounds"));
    phalanx::SaveData save;
    save.level = save.appMetricaLevel = level;
    ASSERT_TRUE(phalanx::SaveSystem::write(save));
    std::string error;
    ASSERT_TRUE(px::scene().load(px::resources().file("scenes/level"), &error)) << error;
    const px::Transform& ground = px::scene().find("Ground")->transform();
    const Vec3 half = ground.lossyScale() * 0.5f;
    const Vec3 lo = ground.position() - half, hi = ground.position() + half;

    px::GameObject& hero = *px::scene().find("Player");
    hero.transform().setPosition(c.start);
    test::step(1);
    px::input().push({px::PointerEvent::Type::Down, rest, 0});
    px::input().push({px::PointerEvent::Type::Drag, rest + c.pull, 0});

    Vec3 at;
    for (int frame = 0; frame < 6 * 60; ++frame) {
        test::step(1);
        at = hero.transform().position();
        ASSERT_GT(at.y, hi.y - 0.1f) << "frame " << frame << ": he has left the ground at " << at.x << ", " << at.z;
        ASSERT_TRUE(at.x > lo.x && at.x < hi.x && at.z > lo.z && at.z < hi.z) << "frame " << frame << " at " << at.x << ", " << at.z;
    }
    // He really got there: pressed against the edge he ran at.
    const float reachX = c.pull.x > 0 ? hi.x - at.x : c.pull.x < 0 ? at.x - lo.x : 0;
    const float reachZ = c.pull.y > 0 ? hi.z - at.z : c.pull.y < 0 ? at.z - lo.z : 0;
    EXPECT_LT(reachX, 1) << "x " << at.x;
    EXPECT_LT(reachZ, 1) << "z " << at.z;
}

TEST(FieldBounds, TheHeroRunningAtAnyEdgeStopsThereOnTheGround) {
    const Case cases[] = {
        {"east", {0, 0, -24}, {150, 0}},
        {"west", {0, 0, -24}, {-150, 0}},
        {"south", {0, 0, -24}, {0, -150}},
        {"north, behind the walls", {10, 0, 44}, {0, 150}},
        {"south-east corner", {12, 0, -30}, {150, -150}},
        {"north-west corner", {-12, 0, 47}, {-150, 150}},
    };
    for (const int level : {1, 20}) {
        for (const Case& c : cases) {
            SCOPED_TRACE("level " + std::to_string(level) + ", " + c.edge);
            runAtTheEdge(level, c);
        }
    }
    px::storage().setDataDir("");
}

}  // namespace
