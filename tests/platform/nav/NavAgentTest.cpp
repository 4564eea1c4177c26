// Navigation: the mesh built from the scene's sources, agents walking around obstacles and each other,
// stop, resume and clearing the path, and agents switched off or moved by code.
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/nav/Navigation.h"
#include "support/Engine.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A 20 × 20 ground (top at y = 0) with a wall across the middle: x from -4 to 4, z from -0.5 to 0.5.
constexpr const char* kField = R"({"objects": [
    {"name": "Ground", "position": [0, -0.5, 0], "scale": [20, 1, 20], "components": {"NavMeshSource": {}}},
    {"name": "Wall", "position": [0, 1, 0], "components": {"NavMeshSource": {"walkable": false, "size": [8, 2, 1]}}},
    {"name": "Soldier", "position": [0, 0, -5], "components": {"NavAgent": {"speed": 4, "radius": 0.4}}}]})";

float distanceToWall(px::Vec3 p) {
    const float dx = std::max(0.0f, std::fabs(p.x) - 4), dz = std::max(0.0f, std::fabs(p.z) - 0.5f);
    return std::sqrt(dx * dx + dz * dz);
}
// Strict comparisons: a corner lying exactly on a face counts as outside.
bool insideWall(px::Vec3 p) { return std::fabs(p.x) < 4 && std::fabs(p.z) < 0.5f; }

class NavAgents : public ::testing::Test {
protected:
    // The scene has to be loaded before the lookups: both pointers point into it and are good only
    // until the next reset or load.
    void SetUp() override {
        test::resetEngine();
        test::loadSceneText(kField);
        soldier = px::scene().findPath("Soldier");
        agent = soldier->getComponent<px::NavAgent>().get();
    }
    void TearDown() override { test::resetEngine(); }

    // Steps frames; returns the widest |x| the agent reached and keeps its closest approach to the wall.
    float walk(float seconds, float* closestToWall = nullptr) {
        // The result covers this call's frames only, while closestToWall is only ever lowered, so
        // the caller must start it at something large, such as 100. At 60 frames to the second,
        // walk(0.5f) makes 30 steps.
        float widest = 0;
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            test::step();
            const px::Vec3 p = soldier->transform().position();
            widest = std::max(widest, std::fabs(p.x));
            if (closestToWall) *closestToWall = std::min(*closestToWall, distanceToWall(p));
        }
        return widest;
    }

    px::GameObject* soldier = nullptr;
    px::NavAgent* agent = nullptr;
};

TEST_F(NavAgents, TheMeshIsBuiltAtSceneLoadAndRunsAroundTheObstacle) {
    ASSERT_TRUE(px::navigation().hasNavMesh());
    const auto path = px::navigation().findPath({0, 0, -5}, {0, 0, 5});
    // A straight path has two points, its start and its end; a third means at least one bend.
    ASSERT_GE(path.size(), 3u) << "no straight line through the wall";
    for (auto& corner : path) EXPECT_FALSE(insideWall(corner)) << corner.x << ", " << corner.z;
    px::Vec3 onMesh;
    // Asked at y = 2, the height of the wall's top. Finding nothing passes, and so does a point
    // beside the wall; only a point within its footprint fails.
    EXPECT_FALSE(px::navigation().nearestPoint({0, 2, 0}, onMesh) && insideWall(onMesh)) << "the wall's top is not walkable";
}

// The way round one end is about 14 units, some 3.5 seconds at speed 4, so 8 seconds also leave
// time to come to a stop.
TEST_F(NavAgents, AnAgentWalksAroundTheWallToItsDestination) {
    ASSERT_TRUE(agent->setDestination({0, 0, 5}));
    float closest = 100;
    const float widest = walk(8, &closest);
    const px::Vec3 p = soldier->transform().position();
    EXPECT_LT(px::distance(p, {0, 0, 5}), 0.15f) << p.x << ", " << p.z;
    EXPECT_GT(widest, 4.0f) << "it went round the end of the wall";
    // With a radius of 0.4 the limit is 0.32, a little slack for cutting the corner.
    EXPECT_GT(closest, agent->radius * 0.8f) << "keeping about its radius away from the wall";
    EXPECT_NEAR(p.y, 0, 0.01f) << "the object keeps its height over the flat ground";
    // Arriving does not clear the path; in these tests it goes when resetPath is called or the
    // agent is switched off.
    EXPECT_TRUE(agent->hasPath());
    EXPECT_LT(agent->remainingDistance(), 0.1f);
    EXPECT_LT(agent->velocity().length(), 0.01f) << "arrived and standing";
    EXPECT_NEAR(px::distance(agent->destination(), {0, 0, 5}), 0, 1e-6f);
}

TEST_F(NavAgents, StopHaltsAtOnceAndResumeWalksOn) {
    agent->setDestination({0, 0, 5});
    walk(1);
    EXPECT_GT(agent->velocity().length(), 1.0f);
    // Taken while the agent is under way, to show after resume that it went on along the route and
    // did not start over.
    const float before = agent->remainingDistance();
    EXPECT_GT(before, 3.0f);

    agent->stop();
    EXPECT_TRUE(agent->isStopped());
    // A copy, compared exactly below: a stopped agent may not even drift or brake over a few
    // frames.
    const px::Vec3 held = soldier->transform().position();
    walk(1);
    EXPECT_EQ(soldier->transform().position(), held) << "not a step further";
    EXPECT_TRUE(agent->hasPath()) << "stopping keeps the path";

    agent->resume();
    EXPECT_FALSE(agent->isStopped());
    walk(1);
    EXPECT_GT(px::distance(soldier->transform().position(), held), 1.0f);
    EXPECT_LT(agent->remainingDistance(), before);

    // Unlike stop, this drops the route itself, so the remaining distance reads 0 and the agent
    // has nothing to walk on to.
    agent->resetPath();
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->remainingDistance(), 0.0f);
    const px::Vec3 left = soldier->transform().position();
    walk(1);
    EXPECT_EQ(soldier->transform().position(), left);
}

TEST_F(NavAgents, ASwitchedOffAgentLeavesItsObjectAloneAndStartsWhereItStands) {
    agent->setDestination({0, 0, 5});
    // Half a second puts the agent in mid-route, so there is a path and a speed that could wrongly
    // survive the switch.
    walk(0.5f);
    agent->setEnabled(false);
    EXPECT_FALSE(agent->setDestination({5, 0, 5})) << "an agent that is off takes no destination";
    soldier->transform().setPosition({6, 0, 6});  // a tween or code carries it
    walk(1);
    EXPECT_EQ(soldier->transform().position(), (px::Vec3{6, 0, 6}));

    // No step runs between switching on and these checks, so the agent must be on the mesh,
    // without a path, straight away.
    agent->setEnabled(true);
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->hasPath()) << "the old destination is gone";
    walk(0.5f);
    EXPECT_EQ(soldier->transform().position(), (px::Vec3{6, 0, 6})) << "it starts where it stands and waits there";
    // The 12 units along z = 6 pass clear of the wall and take about 3 seconds at speed 4.
    ASSERT_TRUE(agent->setDestination({-6, 0, 6}));
    walk(5);
    EXPECT_LT(px::distance(soldier->transform().position(), {-6, 0, 6}), 0.15f);
}

TEST_F(NavAgents, CodeMayMoveAnAgentThatIsOn) {
    // The enemy's way: the agent stays on while code steps the object.
    for (int i = 0; i < 30; ++i) {
        // Thirty moves of 0.1 add up to x = 3. An agent that wrote its own remembered position
        // back each frame would undo them.
        soldier->transform().translate({0.1f, 0, 0});
        test::step();
    }
    const px::Vec3 p = soldier->transform().position();
    EXPECT_NEAR(p.x, 3.0f, 1e-4f);
    EXPECT_NEAR(p.z, -5.0f, 1e-4f);
    ASSERT_TRUE(agent->setDestination({3, 0, -8}));
    walk(2);
    EXPECT_LT(px::distance(soldier->transform().position(), {3, 0, -8}), 0.15f) << "it walks on from where code left it";

    // The object has to be at the new place before the next step. The destination (3, 0, -8)
    // survives the warp and is about 10 units off, 2.5 seconds of the 3 allowed.
    EXPECT_TRUE(agent->warp({-7, 0, -7}));
    EXPECT_EQ(soldier->transform().position(), (px::Vec3{-7, 0, -7}));
    walk(3);
    EXPECT_LT(px::distance(soldier->transform().position(), {3, 0, -8}), 0.15f) << "after a warp it still heads for its destination";
}

TEST_F(NavAgents, AgentsStepAroundEachOther) {
    // The soldier stands at (0, 0, -5), right on the line the two will walk, and would be a third
    // party to the meeting.
    agent->setEnabled(false);
    auto& a = px::scene().createObject("A");
    a.transform().setPosition({-6, 0, -5});
    auto& b = px::scene().createObject("B");
    // Set 0.1 to the side, so the two meet nearly head-on but not in perfect symmetry.
    b.transform().setPosition({6, 0, -5.1f});
    auto& agentA = a.addComponent<px::NavAgent>();
    auto& agentB = b.addComponent<px::NavAgent>();
    agentA.radius = agentB.radius = 0.5f;
    test::step();
    ASSERT_TRUE(agentA.setDestination({6, 0, -5}));
    ASSERT_TRUE(agentB.setDestination({-6, 0, -5}));
    float closest = 100;
    for (int i = 0; i < 300; ++i) {
        test::step();
        closest = std::min(closest, px::distance(a.transform().position(), b.transform().position()));
    }
    // Two radii of 0.5 would keep the centres 1 apart; 0.8 allows a slight squeeze in passing but
    // no walking through.
    EXPECT_GT(closest, 0.8f) << "head-on, they pass each other instead of walking through";
    EXPECT_LT(px::distance(a.transform().position(), {6, 0, -5}), 0.2f);
    EXPECT_LT(px::distance(b.transform().position(), {-6, 0, -5}), 0.2f);
}

TEST_F(NavAgents, ADestinationAskedEveryFrameFollowsTheMeshAsAWallComesDown) {
    // The wall's middle: while it stands, the agent can only get to its side.
    const px::Vec3 middle{0, 0, 0};
    for (int i = 0; i < 180; ++i) {
        // The point lies inside the wall, yet the request is accepted each time and leads the
        // agent as near as it can get.
        ASSERT_TRUE(agent->setDestination(middle));
        test::step();
    }
    const px::Vec3 beside = soldier->transform().position();
    EXPECT_FALSE(insideWall(beside)) << beside.x << ", " << beside.z;
    // The wall's faces are 0.5 from its middle, so the agent has to be standing beyond them.
    EXPECT_GT(px::distance(beside, middle), 0.5f);

    // The scene is not loaded again: switching the source off must be enough to change the mesh.
    // An agent that skipped a repeated destination as already answered would stay beside the gap.
    px::scene().findPath("Wall")->setActive(false);
    for (int i = 0; i < 180; ++i) {
        ASSERT_TRUE(agent->setDestination(middle));
        test::step();
    }
    const px::Vec3 there = soldier->transform().position();
    EXPECT_LT(px::distance(there, middle), 0.15f) << "the same destination, asked on the new mesh: " << there.x << ", " << there.z;
}

TEST_F(NavAgents, ADestinationOffTheMeshIsRefused) {
    // The ground reaches only 10 units from its middle, so this point is far from any mesh and is
    // not pulled to the nearest edge.
    EXPECT_FALSE(agent->setDestination({50, 0, 50}));
    EXPECT_FALSE(agent->hasPath());
    walk(0.5f);
    EXPECT_EQ(soldier->transform().position(), (px::Vec3{0, 0, -5}));
}

// Stands outside the fixture because it needs a scene of its own, and so resets the engine at both
// ends itself.
TEST(NavigationBuild, ASceneWithoutWalkableGeometryReportsItAndAgentsStayPut) {
    test::resetEngine();
    // Must exist before the load, during which the error is reported.
    px::LogCapture log;
    test::loadSceneText(R"({"objects": [
        {"name": "Rock", "components": {"NavMeshSource": {"walkable": false}}},
        {"name": "Soldier", "components": {"NavAgent": {}}}]})");
    EXPECT_FALSE(px::navigation().hasNavMesh());
    // The rock is a source, but only an obstacle, so there is nothing to stand on. The count of 1
    // also rules out a repeated report.
    EXPECT_EQ(log.count(px::LogLevel::Error, "no walkable navigation geometry"), 1);
    auto* agent = px::scene().findPath("Soldier")->getComponent<px::NavAgent>().get();
    EXPECT_FALSE(agent->setDestination({1, 0, 1}));
    test::step(10);
    EXPECT_EQ(px::scene().findPath("Soldier")->transform().position(), (px::Vec3{0, 0, 0}));
    test::resetEngine();
}

}  // namespace
