// The joystick as a player sees it: the ring where the finger lands, the knob held inside the ring at
// the canvas's scale, touches ignored when the level is over or the joystick is switched off, and a
// recorded input file steering the hero in a headless run.
#include "HeroField.h"

#include "platform/ui/UiSystem.h"
#include "support/Engine.h"
#include "support/Run.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <string>

namespace {

using test::HeroField;

class HeroJoystick : public HeroField {
protected:
    px::Vec2 ring() const { return stick_->ringPosition(); }
    px::Vec2 knob() const { return stick_->knobPosition(); }
    static void expectAt(px::Vec2 actual, px::Vec2 expected, const char* what) {
        EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
        EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
    }
};

TEST_F(HeroJoystick, TheRingAppearsUnderTheFingerAndTheKnobFollowsItInsideTheRing) {
    begin();
    EXPECT_FALSE(ringShown());
    EXPECT_FLOAT_EQ(stick_->radius, kRingRadius);
    expectAt({stick_->originalPosition.x, stick_->originalPosition.y}, kRest, "the rest place is the first child's");

    down({300, 700});
    steps(1);
    EXPECT_TRUE(ringShown());
    expectAt(ring(), {300, 700}, "ring");
    expectAt(knob(), {300, 700}, "knob");

    drag({340, 730});  // 50 pixels from the centre, inside the ring
    steps(1);
    expectAt(ring(), {300, 700}, "the ring stays where the finger landed");
    expectAt(knob(), {340, 730}, "knob");
    EXPECT_TRUE(stick_->isControlled);

    drag({300 + 600, 700 - 800});  // 1000 pixels away, down and to the right
    steps(1);
    expectAt(knob(), {300 + 150 * 0.6f, 700 - 150 * 0.8f}, "on the ring's edge in the finger's direction");

    up({900, -100});
    steps(1);
    EXPECT_FALSE(ringShown());
    expectAt(knob(), {300, 700}, "back at the centre");
    EXPECT_FALSE(stick_->isControlled);
}

TEST_F(HeroJoystick, OnASmallerScreenTheRingsEdgeScalesWithTheCanvas) {
    px::input().screenSize = {540, 960};
    begin();
    const px::Canvas& canvas = *px::scene().find("Canvas")->getComponent<px::Canvas>();
    ASSERT_FLOAT_EQ(px::ui().scaleFactorFor(canvas), 0.5f);
    down({200, 300});
    drag({200, 300 + 400});
    steps(1);
    expectAt(knob(), {200, 300 + 75}, "150 canvas units are 75 pixels here");
    steps(10);
    EXPECT_NEAR(heading(), 0, 0.01f);
    EXPECT_GT(position().z, 0.5f);
}

TEST_F(HeroJoystick, AfterTheLevelIsOverTouchesDoNothingButLiftingStillHidesTheRing) {
    begin();
    pull({0, 100});
    steps(3);
    ASSERT_TRUE(ringShown());
    level_->isGameOver = true;
    drag(kRest + px::Vec2{100, 0});
    steps(5);
    EXPECT_NEAR(heading(), 0, 0.01f) << "a drag after the end steers nothing";
    up(kRest);
    steps(1);
    EXPECT_FALSE(ringShown());
    const px::Vec3 stopped = position();

    pull({0, 100});
    steps(10);
    EXPECT_FALSE(ringShown());
    EXPECT_FALSE(stick_->isControlled);
    EXPECT_NEAR(std::hypot(position().x - stopped.x, position().z - stopped.z), 0, 1e-4f);
}

TEST_F(HeroJoystick, SwitchedOffDuringADragItStopsTheHeroAndIgnoresDragsUntilSwitchedOn) {
    begin();
    pull({0, 100});
    steps(5);
    ASSERT_TRUE(stick_->isControlled);

    stick_->Toggle(false);
    EXPECT_FALSE(ringShown());
    EXPECT_FALSE(stick_->isControlled);
    expectAt(knob(), {stick_->originalPosition.x, stick_->originalPosition.y}, "knob centred");
    steps(1);
    const px::Vec3 stopped = position();
    drag(kRest + px::Vec2{0, 140});
    steps(10);
    EXPECT_FALSE(ringShown());
    EXPECT_NEAR(std::hypot(position().x - stopped.x, position().z - stopped.z), 0, 1e-4f);

    // Switched on again, the finger still down: the next drag brings the ring up where the finger is.
    stick_->Toggle(true);
    drag({800, 1200});
    steps(1);
    EXPECT_TRUE(ringShown());
    expectAt(ring(), {800, 1200}, "ring under the finger");
    EXPECT_TRUE(stick_->isControlled);
}

// A recorded drag replayed by the headless runner steers the hero on the field, as a player's finger
// would: 50 frames of 1/60 s up and to the right after the touch-down.
TEST(HeroJoystickRun, AnInputFileSteersTheHeroInAHeadlessRun) {
    const std::string dir = test::tempDir("hero-input");
    test::writeFile(dir + "/moves.jsonl",
                    "{\"frame\": 5, \"type\": \"down\", \"x\": 540, \"y\": 400}\n"
                    "{\"frame\": 6, \"type\": \"drag\", \"x\": 640, \"y\": 400}\n"
                    "{\"frame\": 56, \"type\": \"up\", \"x\": 640, \"y\": 400}\n");
    auto r = test::runPhalanx({"--headless", "--frames", "90", "--scene", test::fixture("scenes/hero.json"), "--data-dir",
                               dir + "/data", "--input", dir + "/moves.jsonl", "--dump", dir + "/out.json"});
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;
    const auto dump = nlohmann::json::parse(test::readFile(dir + "/out.json"));
    for (const auto& o : dump["objects"]) {
        if (o["path"] != "Player") continue;
        // Turning to the right takes 5 steps; from the drag to the lift 50 frames are about 41 steps.
        const float x = o["position"][0], z = o["position"][2];
        EXPECT_GT(x, 4.0f);
        EXPECT_LT(x, 5.2f);
        EXPECT_GT(z, 0.1f) << "he curved to the right while turning";
        EXPECT_NEAR(o["euler"][1].get<float>(), 90, 0.01f);
        EXPECT_EQ(o["components"]["CharacterHandler"]["speed"], 0) << "standing again after the lift";
        return;
    }
    ADD_FAILURE() << "no Player in the dump";
}

}  // namespace
