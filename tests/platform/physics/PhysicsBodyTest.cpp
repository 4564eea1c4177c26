// Rigid bodies: forces and impulses, gravity and rest, sleep, code moving a body, and the hero's kind of
// body (a dynamic capsule with locked rotation, driven by impulses) against walls.
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "support/Cases.h"
#include "support/Engine.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Seconds per step. The expected numbers for Force and Acceleration below are worked out for this
// length and change with it.
constexpr float kStep = 0.02f;

// Gives each test an empty engine and helpers for fixed surroundings. What the helpers make has a
// collider but no Rigidbody, so it stays put when bodies press on it.
class PhysicsBodies : public ::testing::Test {
protected:
    void SetUp() override { test::resetEngine(); }
    void TearDown() override { test::resetEngine(); }

    // A static box whose top face is at y = 0.
    px::GameObject& ground(px::Vec3 size = {40, 1, 40}) {
        auto& g = px::scene().createObject("Ground");
        // Lowered by half its height: a size.y of 1 puts the centre at -0.5 and the top at 0.
        g.transform().setPosition({0, -size.y / 2, 0});
        g.addComponent<px::BoxCollider>().setSize(size);
        return g;
    }
    px::GameObject& wall(px::Vec3 centre, px::Vec3 size, const std::string& name = "Wall") {
        auto& w = px::scene().createObject(name);
        w.transform().setPosition(centre);
        w.addComponent<px::BoxCollider>().setSize(size);
        return w;
    }
};

struct ForceCase {
    const char* name;
    px::ForceMode mode;
    float mass;
    px::Vec3 force;
    // The velocity after one addForce on a body at rest.
    px::Vec3 expected;
    // GoogleTest finds this by argument lookup and prints the name instead of the struct's raw
    // bytes.
    friend void PrintTo(const ForceCase& c, std::ostream* os) { *os << c.name; }
};

// WithParamInterface and not TestWithParam: PhysicsBodies already derives from Test, and a second
// Test base would be ambiguous.
class ForceModes : public PhysicsBodies, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModes, ChangeTheVelocityAtOnceByTheAmountAsked) {
    const ForceCase& c = GetParam();
    auto& o = px::scene().createObject("Body");
    auto& rb = o.addComponent<px::Rigidbody>();
    rb.mass = c.mass;
    // Gravity would add to the velocity during the step and hide what the force did.
    rb.useGravity = false;
    rb.angularDrag = 0;
    o.addComponent<px::SphereCollider>();
    // Lets the body enter the physics world first, so the force meets a body that is already
    // simulated.
    test::step(1, kStep);
    rb.addForce(c.force, c.mode);
    // Run before and after a step: the first shows that the new velocity can be read at once, the
    // second that the step does not apply the force again.
    auto expectVelocity = [&](const char* when) {
        EXPECT_NEAR(rb.velocity.x, c.expected.x, 1e-6f) << when;
        EXPECT_NEAR(rb.velocity.y, c.expected.y, 1e-6f) << when;
        EXPECT_NEAR(rb.velocity.z, c.expected.z, 1e-6f) << when;
    };
    expectVelocity("at once");
    test::step(1, kStep);
    expectVelocity("after the step");
    EXPECT_NEAR(o.transform().position().x, c.expected.x * kStep, 1e-5f) << "and the body moved with it for one step";
}

// Impulse divides by mass, 3 / 2 = 1.5, and VelocityChange ignores it. Force and Acceleration act
// for one step of 0.02: 100 / 2 × 0.02 = 1 with the mass, 100 × 0.02 = 2 without.
INSTANTIATE_TEST_SUITE_P(Physics, ForceModes,
                         ::testing::Values(ForceCase{"impulse, mass 1", px::ForceMode::Impulse, 1, {3, 0, 4}, {3, 0, 4}},
                                           ForceCase{"impulse, mass 2", px::ForceMode::Impulse, 2, {3, 0, 4}, {1.5f, 0, 2}},
                                           ForceCase{"velocity change, mass 2", px::ForceMode::VelocityChange, 2, {3, 0, 4}, {3, 0, 4}},
                                           ForceCase{"force for one step, mass 2", px::ForceMode::Force, 2, {100, 0, 0}, {1, 0, 0}},
                                           ForceCase{"acceleration for one step, mass 2", px::ForceMode::Acceleration, 2, {100, 0, 0}, {2, 0, 0}}),
                         test::CaseName());

TEST_F(PhysicsBodies, FrozenAxesAndKinematicBodiesIgnoreForces) {
    auto& o = px::scene().createObject("Body");
    auto& rb = o.addComponent<px::Rigidbody>();
    rb.useGravity = false;
    rb.constraints = px::RigidbodyConstraints::FreezePositionY;
    o.addComponent<px::SphereCollider>();
    rb.addForce({1, 5, 2}, px::ForceMode::Impulse);
    // Checked before any step: the frozen y part is dropped as the force is added, while x and z
    // pass unchanged.
    EXPECT_EQ(rb.velocity, (px::Vec3{1, 0, 2}));
    rb.velocity = {0, 3, 0};  // set directly: the frozen axis still does not move
    test::step(5, kStep);
    EXPECT_EQ(o.transform().position().y, 0.0f);

    rb.isKinematic = true;
    // One step for the switch to take hold before the force is tried. The object is not moved
    // after that, so its velocity has to read 0.
    test::step(1, kStep);
    rb.addForce({1, 0, 0}, px::ForceMode::VelocityChange);
    test::step(1, kStep);
    EXPECT_EQ(rb.velocity, (px::Vec3{0, 0, 0})) << "a kinematic body's velocity is how its object moved";
}

TEST_F(PhysicsBodies, ABodyFallsOntoTheGroundAndComesToRest) {
    ground();
    auto& ball = px::scene().createObject("Ball");
    ball.transform().setPosition({0, 3, 0});
    auto& rb = ball.addComponent<px::Rigidbody>();
    ball.addComponent<px::SphereCollider>().setRadius(0.5f);
    // Ten steps are 0.2 seconds, so a speed beyond 1.5 means a downward pull of more than 7.5.
    test::step(10, kStep);
    EXPECT_LT(rb.velocity.y, -1.5f) << "falling under gravity";
    test::step(100, kStep);
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.05f) << "resting on the ground's top";
    EXPECT_NEAR(rb.velocity.y, 0, 0.05f);
    // Four more seconds of lying still, since a body falls asleep only after resting for a while.
    test::step(200, kStep);
    EXPECT_TRUE(rb.isSleeping()) << "a body at rest falls asleep";
    EXPECT_EQ(rb.velocity, (px::Vec3{0, 0, 0}));

    rb.addForce({2, 0, 0}, px::ForceMode::VelocityChange);
    // Asked before the next step: the force itself must wake the body, not the simulation later
    // on.
    EXPECT_FALSE(rb.isSleeping()) << "a force wakes it";
    test::step(1, kStep);
    // Without friction it would move 2 × 0.02 = 0.04; the lower limit leaves room for the ground's
    // grip.
    EXPECT_GT(ball.transform().position().x, 0.01f);
}

TEST_F(PhysicsBodies, SleepHoldsABodyUntilItIsWoken) {
    auto& o = px::scene().createObject("Body");
    o.transform().setPosition({0, 10, 0});
    auto& rb = o.addComponent<px::Rigidbody>();
    o.addComponent<px::SphereCollider>();
    // The request has to be remembered and applied when the body enters the world at the first
    // step.
    rb.sleep();  // before the body has reached the world
    test::step(10, kStep);
    EXPECT_TRUE(rb.isSleeping());
    EXPECT_EQ(o.transform().position().y, 10.0f) << "asleep in mid-air, gravity waits";
    rb.wakeUp();
    test::step(10, kStep);
    EXPECT_LT(o.transform().position().y, 9.9f);
    EXPECT_FALSE(rb.isSleeping());
    // This time the body is falling, so sleep must also discard the speed it has gathered;
    // otherwise it would read as non-zero below.
    rb.sleep();
    const float y = o.transform().position().y;
    test::step(10, kStep);
    EXPECT_EQ(o.transform().position().y, y);
    EXPECT_EQ(rb.velocity, (px::Vec3{0, 0, 0}));
}

TEST_F(PhysicsBodies, CodeMovingABodysObjectTeleportsTheBody) {
    ground();
    auto& o = px::scene().createObject("Body");
    o.transform().setPosition({0, 1, 0});
    o.addComponent<px::Rigidbody>();
    o.addComponent<px::BoxCollider>();
    // Gives the body a pose of its own in the simulation first. The next step must take the pose
    // set by code and not write the old one back over it.
    test::step(60, kStep);
    o.transform().setPosition({5, 0.5f, 5});
    o.transform().setEulerAngles({0, 90, 0});
    test::step(1, kStep);
    EXPECT_NEAR(o.transform().position().x, 5, 1e-3f);
    EXPECT_NEAR(o.transform().position().z, 5, 1e-3f);
    EXPECT_NEAR(o.transform().eulerAngles().y, 90, 0.1f);
}

TEST_F(PhysicsBodies, AKinematicBodyPushesDynamicOnesAside) {
    ground();
    auto& crate = px::scene().createObject("Crate");
    crate.transform().setPosition({0, 0.5f, 0});
    crate.addComponent<px::Rigidbody>();
    crate.addComponent<px::BoxCollider>();
    auto& pusher = px::scene().createObject("Pusher");
    pusher.transform().setPosition({-2, 0.5f, 0});
    pusher.addComponent<px::Rigidbody>().isKinematic = true;
    pusher.addComponent<px::BoxCollider>();
    for (int i = 0; i < 100; ++i) {
        // Moved through its transform, 0.03 a step, from x = -2 to 1 over the loop. The velocity
        // checked below is derived from that movement: 0.03 / 0.02 = 1.5.
        pusher.transform().translate({0.03f, 0, 0});
        test::step(1, kStep);
    }
    EXPECT_GT(crate.transform().position().x, 1.5f);
    EXPECT_NEAR(pusher.getComponent<px::Rigidbody>()->velocity.x, 0.03f / kStep, 1e-3f);
}

// The hero's movement: every step an impulse sets the horizontal velocity to the heading times speed.
class Runner : public px::Behaviour {
public:
    // Expected to be of unit length, since it is multiplied by speed; hero() normalises what it is
    // given.
    px::Vec3 heading{1, 0, 0};
    float speed = 5;
    void fixedUpdate() override {
        auto rb = gameObject().getComponent<px::Rigidbody>();
        const px::Vec3 v = rb->velocity;
        // Asks for the difference between wanted and present velocity: at speed 5 along x and
        // moving at 2, the impulse is 3. This holds for a mass of 1; a heavier body would fall
        // short. The y part is left out so that gravity and the ground keep control of height.
        rb->addForce(heading * speed - px::Vec3{v.x, 0, v.z}, px::ForceMode::Impulse);
    }
};

class HeroCapsule : public PhysicsBodies {
protected:
    px::GameObject& hero(px::Vec3 at, px::Vec3 heading) {
        auto& h = px::scene().createObject("Player");
        h.transform().setPosition(at);
        auto& rb = h.addComponent<px::Rigidbody>();
        // Without this, friction and contacts off the centre would tip the capsule over or turn
        // it.
        rb.setFreezeRotation(true);
        auto& cap = h.addComponent<px::CapsuleCollider>();
        // Centre 1 and height 2 make the capsule reach from y = 0 to 2, so the object's position
        // is at its feet.
        cap.setCenter({0, 1, 0});
        cap.setRadius(0.5f);
        cap.setHeight(2);
        h.addComponent<Runner>().heading = heading.normalized();
        return h;
    }
};

TEST_F(HeroCapsule, RunsAtItsSpeedFromTheFirstStep) {
    ground();
    auto& h = hero({0, 0, 0}, {0, 0, 1});
    test::step(2, kStep);
    auto rb = h.getComponent<px::Rigidbody>();
    test::step(50, kStep);
    EXPECT_NEAR(rb->velocity.z, 5, 0.2f) << "friction with the ground takes a little of each step";
    // 52 steps at speed 5 would cover 5.2 units; the limit allows for getting started and for
    // friction.
    EXPECT_GT(h.transform().position().z, 4.5f);
    EXPECT_NEAR(h.transform().position().y, 0, 0.05f) << "standing on the ground";
}

TEST_F(HeroCapsule, AWallStopsItAndAWallAtAnAngleLetsItSlide) {
    ground();
    wall({3, 1, 0}, {1, 2, 20});  // its face towards the hero at x = 2.5
    auto& h = hero({0, 0, 0}, {1, 0, 0});
    // Two seconds at speed 5 would carry it 10 units, so it spends most of the time pressing
    // against the wall.
    test::step(100, kStep);
    const px::Vec3 p = h.transform().position();
    // The face at 2.5 less the radius of 0.5 gives 2.0; the extra 0.02 is slack for the contact.
    EXPECT_LE(p.x, 2.0f + 0.02f) << "the capsule's surface stops at the wall's face";
    EXPECT_GT(p.x, 1.9f) << "it got there";
    EXPECT_NEAR(p.z, 0, 0.01f);
    EXPECT_NEAR(h.transform().eulerAngles().y, 0, 0.01f) << "locked rotation: it does not spin off the wall";

    // Heading diagonally into the wall: it slides along it.
    h.getComponent<Runner>()->heading = px::Vec3{1, 0, 1}.normalized();
    // One second with about 3.5 of the speed along z. Reaching only 1.5 is enough, as pressing on
    // the wall costs speed through friction.
    test::step(50, kStep);
    const px::Vec3 q = h.transform().position();
    EXPECT_LE(q.x, 2.02f);
    EXPECT_GT(q.z, 1.5f) << "sliding along the wall at a good part of its speed";
}

TEST_F(HeroCapsule, ABuildingInThePathHoldsItBack) {
    ground();
    wall({0, 1.5f, 4}, {3, 3, 3}, "Barracks");
    auto& h = hero({0, 0, 0}, {0, 0, 1});
    test::step(150, kStep);
    // The near face is at 4 - 1.5 = 2.5, and the radius comes off that. Three seconds of steady
    // pushing would show any slow creep into the block.
    EXPECT_LE(h.transform().position().z, 2.5f - 0.5f + 0.02f);
    EXPECT_NEAR(h.transform().position().y, 0, 0.05f) << "not pushed over or up the building";
}

}  // namespace
