// A collider's shape set by code after it has stood still for many steps is picked up at the next step,
// on a standing trigger and on a part of a body alike, and setting it back undoes it.
#include "platform/physics/Collider.h"
#include "platform/content/Registry.h"
#include "platform/physics/Physics.h"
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

// A zone at the origin and a kinematic soldier 3 units away, whose part (a child) carries its capsule.
constexpr const char* kField = R"({"objects": [
    {"name": "Zone", "components": {"BoxCollider": {"isTrigger": true}, "SphereCollider": {"isTrigger": true, "radius": 0.1},
                                    "ZoneCounter": {}}},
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
        ResizeCase{"box size", [](bool grow) { object("Zone").getComponent<px::BoxCollider>()->size = grow ? px::Vec3{5.2f, 1, 1} : px::Vec3{1, 1, 1}; }},
        ResizeCase{"box centre", [](bool grow) { object("Zone").getComponent<px::BoxCollider>()->center = grow ? px::Vec3{2.2f, 0, 0} : px::Vec3{}; }},
        ResizeCase{"sphere radius", [](bool grow) { object("Zone").getComponent<px::SphereCollider>()->radius = grow ? 2.7f : 0.1f; }},
        ResizeCase{"body part's capsule radius",
                   [](bool grow) { object("Soldier/Body").getComponent<px::CapsuleCollider>()->radius = grow ? 2.7f : 0.5f; }},
        ResizeCase{"body part's capsule turned along x",
                   [](bool grow) {
                       auto cap = object("Soldier/Body").getComponent<px::CapsuleCollider>();
                       cap->height = grow ? 5.4f : 2;
                       cap->direction = grow ? 0 : 1;
                   }}),
    test::CaseName());

}  // namespace
