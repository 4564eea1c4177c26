// The camera's views on a small battlefield: settling behind the hero, the catapult shot and its
// tutorial in the same frame, the tutorial's hold, the boss's one taunt and the glide back after the
// rain of arrows. The level controller is switched off here; each test raises its view flags itself.
#include "game/level/GameManager.h"
#include "game/siege/CameraFollow.h"
#include "game/siege/SmoothDamp.h"
#include "platform/anim/Animator.h"
#include "platform/content/Registry.h"
#include "platform/core/Scene.h"
#include "platform/services/Log.h"
#include "support/Engine.h"

#include <gtest/gtest.h>

#include <cmath>

namespace test_camera {

// Counts the taunt animation's effect event, which fires once per taunt played.
class TauntCounter : public px::Behaviour {
public:
    int taunts = 0;
    void PlayTauntFX() { ++taunts; }
    static void describe(px::Fields<TauntCounter>& f) { f.op("PlayTauntFX", &TauntCounter::PlayTauntFX); }
};

}  // namespace test_camera

namespace {

using phalanx::CameraFollow;
using phalanx::GameManager;
using px::Vec3;

constexpr const char* kField = R"({"objects": [
  {"name": "GameManager", "components": {"GameManager": {"enabled": false, "tutorial": "Tutorial", "hasBoss": true, "BossObj": "Boss", "Cage": "Cage"}}},
  {"name": "Cage"},
  {"name": "Tutorial", "active": false},
  {"name": "Player"},
  {"name": "Boulder", "position": [12, 0, 30]},
  {"name": "Arrows", "position": [-10, 0, 20]},
  {"name": "Boss", "position": [0, 0, 25],
   "components": {"BossHandler": {"myAnim": "Boss"}, "Animator": {"controller": "anim/Boss"}, "TauntCounter": {}}},
  {"name": "MainCamera", "position": [0, 17, -36], "euler": [45.85, 15.95, 0],
   "components": {"CameraFollow": {"target": "Player", "boulderTarget": "Boulder", "gameManager": "GameManager"}}}
]})";

class CameraView : public ::testing::Test {
protected:
    void SetUp() override {
        test::resetEngine(3);
        px::registry().add<test_camera::TauntCounter>("TauntCounter");
        test::loadSceneText(kField, "camera");
        camera_ = &object("MainCamera");
        follow_ = camera_->getComponent<CameraFollow>();
        ASSERT_TRUE(follow_);
        gm_ = object("GameManager").getComponent<GameManager>();
        ASSERT_TRUE(gm_);
    }
    static px::GameObject& object(const char* name) {
        px::GameObject* o = px::scene().findPath(name);
        if (!o) throw std::runtime_error(std::string("no object ") + name);
        return *o;
    }
    Vec3 cameraAt() const { return camera_->transform().position(); }
    // Steps until the camera is within tolerance of a point, at most maxFrames; the frames taken.
    int settleAt(Vec3 point, int maxFrames, float tolerance = 1e-3f) {
        for (int frame = 1; frame <= maxFrames; ++frame) {
            test::step(1);
            if (px::distance(cameraAt(), point) < tolerance) return frame;
        }
        return -1;
    }

    px::GameObject* camera_ = nullptr;
    px::Ref<CameraFollow> follow_;
    px::Ref<GameManager> gm_;
    px::LogCapture log_;
};

TEST_F(CameraView, SettlesBehindTheHeroAndShowsTheOpeningHintOnceItHasArrived) {
    // Hero at the origin: the camera comes to rest at the offset, without overshooting on z.
    bool arrived = false;
    for (int frame = 0; frame < 120; ++frame) {
        test::step(1);
        const float z = cameraAt().z;
        ASSERT_LE(z, -14 + 1e-4f) << "frame " << frame;
        // The hint comes with the first frame whose z rounds to the goal's.
        arrived = arrived || phalanx::roundHalfEven(z) == -14;
        ASSERT_EQ(object("Tutorial").activeSelf(), arrived) << "frame " << frame << " z " << z;
        ASSERT_EQ(gm_->hasShownTutorial, arrived);
    }
    EXPECT_NEAR(cameraAt().x, -4, 1e-3f);
    EXPECT_NEAR(cameraAt().y, 15, 1e-3f);
    EXPECT_NEAR(cameraAt().z, -14, 1e-3f);

    // Shown once: hidden again by the hero's first move, it stays hidden.
    object("Tutorial").setActive(false);
    test::step(30);
    EXPECT_FALSE(object("Tutorial").activeSelf());

    // The camera only moves: its rotation stays as the scene set it.
    Vec3 euler = camera_->transform().eulerAngles();
    EXPECT_NEAR(euler.x, 45.85f, 1e-3f);
    EXPECT_NEAR(euler.y, 15.95f, 1e-3f);
    EXPECT_EQ(log_.count(px::LogLevel::Error, "CameraFollow"), 0);
}

TEST_F(CameraView, ACatapultShotDuringItsTutorialRunsBothViewsInOneFrame) {
    test::step(1);
    gm_->hasFiredCatapult = true;
    gm_->ShownCatapultTutorial = true;

    // One frame: the shot's view (smoothing 0.125) and then the tutorial's (0.5), sharing the velocity.
    Vec3 velocity = follow_->velocity;
    const Vec3 goal = object("Boulder").transform().position() + follow_->offset;
    Vec3 expected = phalanx::smoothDamp(cameraAt(), goal, velocity, 0.125f, test::kFrame);
    expected = phalanx::smoothDamp(expected, goal, velocity, 0.5f, test::kFrame);
    test::step(1);
    EXPECT_NEAR(cameraAt().x, expected.x, 1e-4f);
    EXPECT_NEAR(cameraAt().y, expected.y, 1e-4f);
    EXPECT_NEAR(cameraAt().z, expected.z, 1e-4f);
    EXPECT_NEAR(follow_->velocity.z, velocity.z, 1e-3f);

    // The tutorial view holds for 2 s after it arrives, then the camera is free again.
    gm_->hasFiredCatapult = false;
    int frame = 0;
    while (!follow_->isCatapultTutorial && frame < 600) test::step(1), ++frame;
    ASSERT_TRUE(follow_->isCatapultTutorial) << "the tutorial view arrives";
    EXPECT_EQ(phalanx::roundHalfEven(cameraAt().z), phalanx::roundHalfEven(goal.z));
    test::step(119);
    EXPECT_TRUE(gm_->ShownCatapultTutorial) << "still held just before 2 s";
    test::step(2);
    EXPECT_FALSE(gm_->ShownCatapultTutorial) << "released after 2 s";

    // Back to the hero; a later tutorial view follows again but is not timed a second time.
    EXPECT_GT(settleAt(follow_->offset, 300), 0);
    gm_->ShownCatapultTutorial = true;
    test::step(600);
    EXPECT_TRUE(gm_->ShownCatapultTutorial);
    EXPECT_NEAR(cameraAt().z, goal.z, 1e-3f);
}

TEST_F(CameraView, TheBossTauntsOnlyTheFirstTimeTheBossViewArrives) {
    gm_->animateBossCam = true;
    auto& counter = *object("Boss").getComponent<test_camera::TauntCounter>();
    px::Animator& anim = *object("Boss").getComponent<px::Animator>();

    const Vec3 bossView = object("Boss").transform().position() + follow_->offset;
    bool tauntedBeforeArrival = false;
    for (int frame = 0; frame < 120 && !follow_->isOnBoss; ++frame) {
        test::step(1);
        tauntedBeforeArrival = tauntedBeforeArrival || (anim.isInState("Taunt") && !follow_->isOnBoss);
    }
    ASSERT_TRUE(follow_->isOnBoss);
    EXPECT_FALSE(tauntedBeforeArrival);
    EXPECT_EQ(phalanx::roundHalfEven(cameraAt().z), phalanx::roundHalfEven(bossView.z));
    EXPECT_TRUE(anim.isInState("Taunt"));

    // The view stays on the boss (nothing ends the taunt's view here); the taunt plays out once.
    test::step(300);
    EXPECT_EQ(counter.taunts, 1);

    // Away to the hero and back to the boss: the second arrival only follows.
    gm_->animateBossCam = false;
    EXPECT_GT(settleAt(follow_->offset, 300), 0);
    gm_->animateBossCam = true;
    EXPECT_GT(settleAt(bossView, 300), 0);
    test::step(300);
    EXPECT_EQ(counter.taunts, 1);
    EXPECT_FALSE(anim.isInState("Taunt"));
}

TEST_F(CameraView, AfterTheRainOfArrowsItGlidesBackToTheHeroFromWhereTheArrowsLeftIt) {
    follow_->arrowTarget = px::Ref<px::GameObject>(&object("Arrows"));
    gm_->hasFiredArrowRain = true;
    const Vec3 arrowView = object("Arrows").transform().position() + follow_->offset;
    ASSERT_GT(settleAt(arrowView, 300), 0);

    gm_->hasFiredArrowRain = false;
    Vec3 velocity = follow_->velocity;
    const Vec3 expected = phalanx::smoothDamp(cameraAt(), follow_->offset, velocity, 0.125f, test::kFrame);
    test::step(1);
    EXPECT_NEAR(px::distance(cameraAt(), expected), 0, 1e-4f);
    EXPECT_GT(settleAt(follow_->offset, 300), 0);
}

TEST_F(CameraView, TheCageViewMovesToItsFixedPlaceOnceAndThenOpensTheCage) {
    test::step(10);
    gm_->toPrincesCam = true;
    test::step(1);
    EXPECT_TRUE(follow_->hasOpenCage);
    // 0.5 s of tween after the frame that started it; its end asks the level controller to open the
    // cage, which starts turning in the next frame.
    const Vec3 cageView{-1.13f, 8.21f, 40.76f};
    test::step(29);
    EXPECT_GT(px::distance(cameraAt(), cageView), 1e-4f);
    EXPECT_EQ(object("Cage").transform().localRotation().w, 1) << "still closed";
    test::step(1);
    EXPECT_NEAR(px::distance(cameraAt(), cageView), 0, 1e-4f);
    test::step(1);
    EXPECT_LT(object("Cage").transform().localRotation().w, 0.9999f) << "opening";
    EXPECT_NEAR(px::distance(cameraAt(), cageView), 0, 1e-4f) << "the camera stays at the cage";
}

}  // namespace
