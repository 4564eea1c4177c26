// The camera shake: one activation lasts a second; it shakes while shake time is left and holds the
// recorded position for the rest of the second.
#include "game/siege/CameraShake.h"
#include "platform/core/Scene.h"
#include "support/Engine.h"

#include <gtest/gtest.h>

namespace {

using phalanx::CameraShake;
using px::Vec3;

class Shake : public ::testing::Test {
protected:
    void SetUp() override {
        test::resetEngine(5);
        test::loadSceneText(R"({"objects": [
          {"name": "MainCamera", "position": [2, 15, -14],
           "components": {"CameraShake": {"enabled": false, "shakeDuration": 0.4}}}
        ]})",
                            "shake");
        camera_ = px::scene().find("MainCamera");
        ASSERT_TRUE(camera_);
        shake_ = camera_->getComponent<CameraShake>();
        test::step(1);
    }
    Vec3 at() const { return camera_->transform().position(); }

    px::GameObject* camera_ = nullptr;
    px::Ref<CameraShake> shake_;
};

TEST_F(Shake, ShakesForItsTimeThenHoldsTheRecordedPlaceForTheRestOfItsSecond) {
    EXPECT_EQ(shake_->camTransform, camera_) << "the camera shakes itself when nothing else is set";
    const Vec3 recorded = at();
    shake_->setEnabled(true);
    EXPECT_EQ(shake_->originalPos, recorded);

    int shaken = 0, held = 0;
    double elapsed = 0;
    while (shake_->enabled() && elapsed < 2) {
        test::step(1);
        elapsed += test::kFrame;
        const float offset = px::distance(at(), recorded);
        if (elapsed <= 0.4 - 1e-6) {
            EXPECT_GT(offset, 0) << "shaking at " << elapsed;
            EXPECT_LE(offset, 0.7f + 1e-5f) << "within the shake's radius";
            ++shaken;
        } else if (elapsed > 0.4 + test::kFrame) {
            EXPECT_EQ(at(), recorded) << "held at " << elapsed;
            ++held;
        }
    }
    EXPECT_NEAR(elapsed, 1.0, 1.5 * test::kFrame) << "one activation lasts a second";
    EXPECT_FALSE(shake_->enabled());
    EXPECT_EQ(shake_->shakeDuration, 0);
    EXPECT_GE(shaken, 23);
    EXPECT_GE(held, 34);

    // Nothing restores the shake time: a later activation only puts the camera back, every frame.
    camera_->transform().setPosition({5, 15, 0});
    shake_->setEnabled(true);
    const Vec3 second = at();
    for (int frame = 0; frame < 30; ++frame) {
        camera_->transform().setPosition(second + Vec3{0, 0, 3});  // the follow moving it meanwhile
        test::step(1);
        EXPECT_EQ(at(), second);
    }
    test::step(31);
    EXPECT_FALSE(shake_->enabled());
}

}  // namespace
