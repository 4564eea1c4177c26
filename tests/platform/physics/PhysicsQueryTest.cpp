// Sphere queries with layer masks, the shapes they see, and the layer collision matrix set from content.
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/content/Registry.h"
#include "support/Engine.h"
#include "support/Cases.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Loads small scenes from JSON text and checks what px::physics() answers: which colliders a
// sphere query finds for a layer mask, whether the query follows the real volume of each shape,
// and which layer pairs may meet. Results are compared as object names in order, or as a count.
// The queries run straight after a load or a change, with no physics step between, while the
// matrix test steps the engine and counts trigger enters in a file-wide counter. Engine state is
// global, so the fixture resets it before and after each test.
constexpr float kStep = 0.02f;

// Keeps the order of the query and adds one name per collider, so an object with two matching
// colliders would be listed twice.
std::vector<std::string> namesOf(const std::vector<px::Ref<px::Collider>>& found) {
    std::vector<std::string> out;
    for (auto& c : found) out.push_back(c->gameObject().name);
    return out;
}

class PhysicsQueries : public ::testing::Test {
protected:
    void SetUp() override { test::resetEngine(); }
    void TearDown() override { test::resetEngine(); }
};

// Soldiers of both sides and floor tiles around the origin, made far-to-near so that creation order is
// not distance order.
constexpr const char* kBattlefield = R"({"objects": [
    {"name": "Far9", "layer": 9, "position": [2.9, 0, 0], "components": {"CapsuleCollider": {"radius": 0.3}}},
    {"name": "Enemy12", "layer": 12, "position": [0.5, 0, 0], "components": {"CapsuleCollider": {}}},
    {"name": "Tile8", "layer": 8, "position": [0, -0.05, 0], "components": {"BoxCollider": {"size": [1, 0.1, 1]}}},
    {"name": "Out9", "layer": 9, "position": [3.31, 0, 0], "components": {"CapsuleCollider": {"radius": 0.3}}},
    {"name": "Near9", "layer": 9, "position": [0.2, 0, 0], "components": {
        "Rigidbody": {"isKinematic": true}, "CapsuleCollider": {}}},
    {"name": "Off9", "layer": 9, "components": {"CapsuleCollider": {"enabled": false}}},
    {"name": "Zone9", "layer": 9, "position": [-1, 0, 0], "components": {"BoxCollider": {"isTrigger": true}}}]})";

// A mask has bit n set for layer n: 512 is 1 << 9, 4096 is 1 << 12 and 256 is 1 << 8. Reach is
// measured to the surface, not to the object's position: Far9 begins at 2.9 - 0.3 = 2.6, inside
// the radius of 3, while Out9 begins at 3.31 - 0.3 = 3.01, just outside.
TEST_F(PhysicsQueries, ALayerMaskReturnsOnlyThatLayerInCreationOrder) {
    test::loadSceneText(kBattlefield);
    auto& physics = px::physics();
    EXPECT_EQ(namesOf(physics.overlapSphere({0, 0, 0}, 3, 512)), (std::vector<std::string>{"Far9", "Near9", "Zone9"}))
        << "switched-off colliders and those out of reach are left out; triggers are found";
    EXPECT_EQ(namesOf(physics.overlapSphere({0, 0, 0}, 3, 4096)), (std::vector<std::string>{"Enemy12"}));
    EXPECT_EQ(namesOf(physics.overlapSphere({0, 0, 0}, 1, 256)), (std::vector<std::string>{"Tile8"}));
    // Two layers in one mask share a single creation order instead of being listed layer by layer,
    // so Enemy12 comes between Far9 and Near9.
    EXPECT_EQ(namesOf(physics.overlapSphere({0, 0, 0}, 3, 512 | 4096)),
              (std::vector<std::string>{"Far9", "Enemy12", "Near9", "Zone9"}));
    EXPECT_EQ(physics.overlapSphere({0, 0, 0}, 3, 0).size(), 0u);

    // The same answer every time, and objects moved by code are found where they stand now.
    EXPECT_EQ(namesOf(physics.overlapSphere({0, 0, 0}, 3, 512)), (std::vector<std::string>{"Far9", "Near9", "Zone9"}));
    // No step runs between the move and the query, so the query itself has to take up the new
    // position. Out9 appears behind Far9, its place by creation, although it is now the nearer of
    // the two.
    px::scene().findPath("Out9")->transform().setPosition({1, 0, 0});
    EXPECT_EQ(namesOf(physics.overlapSphere({0, 0, 0}, 3, 512)),
              (std::vector<std::string>{"Far9", "Out9", "Near9", "Zone9"}));
    // Off9 gives no position and stands at the origin, so enabling its collider is enough to bring
    // it in; Near9 drops out because its whole object is inactive.
    px::scene().findPath("Off9")->getComponent<px::CapsuleCollider>()->setEnabled(true);
    px::scene().findPath("Near9")->setActive(false);
    EXPECT_EQ(namesOf(physics.overlapSphere({0, 0, 0}, 3, 512)),
              (std::vector<std::string>{"Far9", "Out9", "Off9", "Zone9"}));
}

struct ShapeCase {
    const char* name;
    const char* object;  // JSON of one object named "Shape"
    px::Vec3 centre;
    float radius;
    bool touches;
    // googletest calls this to print a parameter; without it a failure would show the raw bytes of
    // the struct.
    friend void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }
};

class QueryShapes : public PhysicsQueries, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(QueryShapes, SeeTheVolumeAsItIsTurnedScaledAndOffset) {
    const ShapeCase& c = GetParam();
    test::loadSceneText(std::string(R"({"objects": [)") + c.object + "]}");
    EXPECT_EQ(px::physics().overlapSphere(c.centre, c.radius).size(), c.touches ? 1u : 0u) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Physics, QueryShapes,
    ::testing::Values(
        // A 4 × 1 × 0.5 plank turned 90° about Y lies along Z.
        ShapeCase{"turned box, along its length", R"({"name": "Shape", "euler": [0, 90, 0], "components": {"BoxCollider": {"size": [4, 1, 0.5]}}})",
                  {0, 0, 1.9f}, 0.05f, true},
        ShapeCase{"turned box, beside it", R"({"name": "Shape", "euler": [0, 90, 0], "components": {"BoxCollider": {"size": [4, 1, 0.5]}}})",
                  {1.9f, 0, 0}, 0.05f, false},
        ShapeCase{"scaled sphere", R"({"name": "Shape", "scale": [1, 3, 1], "components": {"SphereCollider": {"radius": 0.5}}})",
                  {1.4f, 0, 0}, 0.05f, true},
        ShapeCase{"sphere with a centre offset", R"({"name": "Shape", "components": {"SphereCollider": {"center": [0, 2, 0]}}})",
                  {0, 2.5f, 0}, 0.01f, true},
        ShapeCase{"capsule along X, at its cap", R"({"name": "Shape", "components": {"CapsuleCollider": {"direction": 0, "height": 3}}})",
                  {1.55f, 0, 0}, 0.1f, true},
        ShapeCase{"capsule along X, past the rounded corner",
                  R"({"name": "Shape", "components": {"CapsuleCollider": {"direction": 0, "height": 3}}})", {1.4f, 0.45f, 0},
                  0.01f, false},
        ShapeCase{"child of a moved parent",
                  R"({"name": "Parent", "position": [10, 0, 0], "children": [{"name": "Shape", "position": [0, 0, 5], "components": {"BoxCollider": {}}}]})",
                  {10, 0, 5}, 0.01f, true},
        ShapeCase{"touching counts", R"({"name": "Shape", "components": {"BoxCollider": {}}})", {1, 0, 0}, 0.5f, true}),
    test::CaseName());

// The fixture does not clear this, so the test that uses it sets it to zero before loading its
// scene.
int enters = 0;
class EnterCounter : public px::Behaviour {
public:
    void onTriggerEnter(px::Collider&) override { ++enters; }
};

TEST_F(PhysicsQueries, TheLayerMatrixFromContentKeepsLayersApart) {
    px::registry().add<EnterCounter>("EnterCounter");
    enters = 0;
    // Soldier and EnemyZone overlap at the origin from the start, so only the ignored pair keeps
    // the enter from coming.
    test::loadSceneText(R"({"objects": [
        {"name": "Physics", "components": {"PhysicsSettings": {"ignoreLayerPairs": [[9, 12]]}}},
        {"name": "EnemyZone", "layer": 12, "components": {"BoxCollider": {"isTrigger": true, "size": [4, 4, 4]}, "EnterCounter": {}}},
        {"name": "Soldier", "layer": 9, "components": {"Rigidbody": {"isKinematic": true}, "CapsuleCollider": {}}}]})");
    test::step(3, kStep);
    EXPECT_EQ(enters, 0) << "layers 9 and 12 do not meet";
    // Content names the pair as 9, 12; asking for 12, 9 shows that the order does not matter.
    EXPECT_FALSE(px::physics().layersCollide(12, 9));
    EXPECT_TRUE(px::physics().layersCollide(9, 9));

    px::physics().setLayerCollision(9, 12, true);
    test::step(1, kStep);
    EXPECT_EQ(enters, 1) << "a change to the matrix takes effect at the next step";

    // The step taken on layer 8 ends the pair, since 8 and 12 are kept apart. Back on layer 9 the
    // soldier meets the zone anew, which takes the count from 1 to 2.
    px::scene().findPath("Soldier")->setLayer(8);
    px::physics().setLayerCollision(8, 12, false);
    test::step(1, kStep);
    px::scene().findPath("Soldier")->setLayer(9);
    test::step(1, kStep);
    EXPECT_EQ(enters, 2) << "a layer change of an object is picked up too";

    // A new scene starts with every layer pair on.
    test::loadSceneText(R"({"objects": []})");
    EXPECT_TRUE(px::physics().layersCollide(9, 12));
}

// One bad entry rejects the whole component: the layer 40 in the second pair also keeps the valid
// pair 9, 12 and the valid gravity from being applied.
TEST_F(PhysicsQueries, ABrokenLayerPairIsReportedWithTheFileAndLeavesTheMatrixAlone) {
    px::LogCapture log;
    test::loadSceneText(R"({"objects": [
        {"name": "Physics", "components": {"PhysicsSettings": {"gravity": [0, -1, 0], "ignoreLayerPairs": [[9, 12], [9, 40]]}}}]})");
    EXPECT_EQ(log.count(px::LogLevel::Error, "scene.json"), 1);
    // The path runs object, component, field, then the index of the entry, counted from 0, so 1 is
    // the second pair.
    EXPECT_EQ(log.count(px::LogLevel::Error, "Physics/PhysicsSettings/ignoreLayerPairs/1"), 1);
    EXPECT_TRUE(px::physics().layersCollide(9, 12));
    EXPECT_EQ(px::physics().gravity().y, -9.81f);
}

}  // namespace
