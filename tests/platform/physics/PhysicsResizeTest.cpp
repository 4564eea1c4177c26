// A collider's shape, layer or place set by code after it has stood still for many steps is picked up at
// the next step, on a standing trigger and on a part of a body alike, and setting it back undoes it; a
// standing wall moved or changed by code into a body's way stops the body.
#include "platform/physics/Collider.h"
#include "platform/content/Registry.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "support/Cases.h"
#include "support/Engine.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace {

constexpr float kStep = 0.02f;

int enters = 0, exits = 0;
class ZoneCounter : public px::Behaviour {
public:
    void onTriggerEnter(px::Collider&) override { ++enters; }
    void onTriggerExit(px::Collider&) override { ++exits; }
};

// A zone at the origin (under a field object, beside an empty stand) and a kinematic soldier 3 units
// away, whose part (a child) carries its capsule. On the soldier stand a solid post and a watch trigger on layer 5, which
// does not meet the soldier's layer 0: neither reports anything to begin with.
constexpr const char* kField = R"({"objects": [
    {"name": "Physics", "components": {"PhysicsSettings": {"ignoreLayerPairs": [[5, 0]]}}},
    {"name": "Field", "children": [
        {"name": "Zone", "components": {"BoxCollider": {"isTrigger": true}, "SphereCollider": {"isTrigger": true, "radius": 0.1},
                                        "ZoneCounter": {}}}]},
    {"name": "Stand", "position": [2.2, 0, 0]},
    {"name": "Post", "position": [3, 0, 0], "components": {"SphereCollider": {"radius": 0.2}, "ZoneCounter": {}}},
    {"name": "Watch", "layer": 5, "position": [3, 0, 0], "components": {"SphereCollider": {"isTrigger": true, "radius": 0.2}, "ZoneCounter": {}}},
    {"name": "Soldier", "position": [3, 0, 0], "components": {"Rigidbody": {"isKinematic": true}},
     "children": [{"name": "Body", "components": {"CapsuleCollider": {"radius": 0.5}}}]}]})";

struct ResizeCase {
    const char* name;
    std::function<void(bool grow)> set;  // grow: far enough to meet the other; else back as it was
    friend void PrintTo(const ResizeCase& c, std::ostream* os) { *os << c.name; }
};

class PhysicsResize : public ::testing::TestWithParam<ResizeCase> {
protected:
    void SetUp() override {
        test::resetEngine();
        px::registry().add<ZoneCounter>("ZoneCounter");
        enters = exits = 0;
    }
    void TearDown() override { test::resetEngine(); }
};

px::GameObject& object(const char* path) { return *px::scene().findPath(path); }
px::Transform& transformOf(const char* path) { return object(path).transform(); }

TEST_P(PhysicsResize, AShapeSetByCodeIsPickedUpAtTheNextStep) {
    test::loadSceneText(kField);
    test::step(30, kStep);
    ASSERT_EQ(enters, 0) << "apart to begin with";

    GetParam().set(true);
    test::step(1, kStep);
    EXPECT_EQ(enters, 1) << "the new shape meets the other volume";
    test::step(20, kStep);
    GetParam().set(false);
    test::step(1, kStep);
    EXPECT_EQ(exits, 1) << "set back, it no longer does";
    EXPECT_EQ(enters, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, PhysicsResize,
    ::testing::Values(
        ResizeCase{"box size", [](bool grow) { object("Field/Zone").getComponent<px::BoxCollider>()->setSize(grow ? px::Vec3{5.2f, 1, 1} : px::Vec3{1, 1, 1}); }},
        ResizeCase{"box centre", [](bool grow) { object("Field/Zone").getComponent<px::BoxCollider>()->setCenter(grow ? px::Vec3{2.2f, 0, 0} : px::Vec3{}); }},
        ResizeCase{"sphere radius", [](bool grow) { object("Field/Zone").getComponent<px::SphereCollider>()->setRadius(grow ? 2.7f : 0.1f); }},
        ResizeCase{"body part's capsule radius",
                   [](bool grow) { object("Soldier/Body").getComponent<px::CapsuleCollider>()->setRadius(grow ? 2.7f : 0.5f); }},
        ResizeCase{"body part's capsule turned along x",
                   [](bool grow) {
                       auto cap = object("Soldier/Body").getComponent<px::CapsuleCollider>();
                       cap->setHeight(grow ? 5.4f : 2);
                       cap->setDirection(grow ? 0 : 1);
                   }},
        ResizeCase{"solid post made a trigger", [](bool grow) { object("Post").getComponent<px::SphereCollider>()->setTrigger(grow); }},
        ResizeCase{"watch put on a layer that meets the soldier's", [](bool grow) { object("Watch").setLayer(grow ? 0 : 5); }},
        ResizeCase{"zone moved", [](bool grow) { transformOf("Field/Zone").setPosition(grow ? px::Vec3{2.2f, 0, 0} : px::Vec3{}); }},
        ResizeCase{"the zone's parent moved", [](bool grow) { transformOf("Field").setPosition(grow ? px::Vec3{2.2f, 0, 0} : px::Vec3{}); }},
        ResizeCase{"the zone's parent stretched",
                   [](bool grow) { transformOf("Field").setLocalScale(grow ? px::Vec3{5.2f, 1, 1} : px::Vec3{1, 1, 1}); }},
        ResizeCase{"body part moved within its body",
                   [](bool grow) { transformOf("Soldier/Body").setLocalPosition(grow ? px::Vec3{-2.2f, 0, 0} : px::Vec3{}); }},
        ResizeCase{"zone given to a stand beside the soldier",
                   [](bool grow) { transformOf(grow ? "Field/Zone" : "Stand/Zone").setParent(&transformOf(grow ? "Stand" : "Field"), false); }}),
    test::CaseName());

// A ball rolling along x towards where a wall will be; the wall stands aside (or does not block) until
// code changes it, after the ball has rolled for a while.
constexpr const char* kLane = R"({"objects": [
    {"name": "Physics", "components": {"PhysicsSettings": {"ignoreLayerPairs": [[5, 0]]}}},
    {"name": "Ball", "components": {"Rigidbody": {"useGravity": false}, "SphereCollider": {"radius": 0.5, "friction": 0}}},
    {"name": "Site", "position": [2, 0, 10], "children": [
        {"name": "Wall", "components": {"BoxCollider": {"size": [1, 4, 4], "friction": 0}}}]},
    {"name": "Gate", "layer": 5, "position": [2, 0, 0], "components": {"BoxCollider": {"size": [1, 4, 4], "friction": 0}}},
    {"name": "Curtain", "position": [2, 0, 0], "components": {"BoxCollider": {"isTrigger": true, "size": [1, 4, 4]}}}]})";

struct BlockCase {
    const char* name;
    std::function<void()> set;  // puts a wall in the ball's way
    friend void PrintTo(const BlockCase& c, std::ostream* os) { *os << c.name; }
};

class PhysicsBlock : public ::testing::TestWithParam<BlockCase> {
protected:
    void SetUp() override { test::resetEngine(); }
    void TearDown() override { test::resetEngine(); }
};

TEST_P(PhysicsBlock, AWallChangedByCodeStopsABodyThatReachesIt) {
    test::loadSceneText(kLane);
    auto ball = object("Ball").getComponent<px::Rigidbody>();
    ball->velocity = {2, 0, 0};
    test::step(10, kStep);
    ASSERT_NEAR(transformOf("Ball").position().x, 0.4f, 1e-3f) << "nothing in the way yet";

    GetParam().set();
    test::step(60, kStep);
    // The wall's face is at x = 1.5; untouched, the ball would be at x = 2.8.
    EXPECT_LT(transformOf("Ball").position().x, 1.05f) << "the ball stops at the wall";
    EXPECT_LT(ball->velocity.x, 0.1f);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, PhysicsBlock,
    ::testing::Values(BlockCase{"wall moved", [] { transformOf("Site/Wall").setPosition({2, 0, 0}); }},
                      BlockCase{"the wall's parent moved", [] { transformOf("Site").setPosition({2, 0, 0}); }},
                      BlockCase{"wall grown", [] { object("Site/Wall").getComponent<px::BoxCollider>()->setSize({1, 4, 22}); }},
                      BlockCase{"wall's centre set", [] { object("Site/Wall").getComponent<px::BoxCollider>()->setCenter({0, 0, -10}); }},
                      BlockCase{"gate put on a layer that meets the ball's", [] { object("Gate").setLayer(0); }},
                      BlockCase{"curtain made solid", [] { object("Curtain").getComponent<px::BoxCollider>()->setTrigger(false); }}),
    test::CaseName());

}  // namespace
