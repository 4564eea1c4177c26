// The catapult's tutorial on the real level 4, as a new player meets it: after the boss's view the
// camera settles on the hero and the opening hint shows; his first move holds him still, shows the
// catapult hint and cuts the camera away to the catapult's boulder for two seconds; then he walks on,
// and walking into the firing zone hides the hint and fires.
#include "SiegeField.h"

#include "game/siege/CameraFollow.h"
#include "support/Engine.h"

namespace {

class CatapultTutorial : public test::SiegeField {
protected:
    px::Vec3 cameraAt() const { return object("MainCamera").transform().position(); }
    px::Vec3 offset() const { return object("MainCamera").getComponent<phalanx::CameraFollow>()->offset; }
};

TEST_F(CatapultTutorial, TheFirstMoveHoldsTheHeroWhileTheCameraShowsTheCatapultThenHeWalksInAndFires) {
    startLevel(4);
    px::GameObject& hint = *level_->catapultTutorial;
    ASSERT_GE(until([&] { return level_->tutorial->activeSelf(); }, 30), 0) << "the opening hint after the boss's view";
    EXPECT_FALSE(hint.activeSelf());

    // The first touch: the opening hint goes, the catapult hint shows and the hero is held; a finger
    // that keeps dragging moves him no more.
    const px::Vec3 start = position();
    steer(0);
    steps(2);
    EXPECT_FALSE(level_->tutorial->activeSelf());
    EXPECT_TRUE(hint.activeSelf());
    EXPECT_TRUE(level_->ShownCatapultTutorial);
    const px::Vec3 held = position();
    EXPECT_LT(px::distance(held, start), 0.2f);
    for (int i = 0; i < 30; ++i) {
        steer(0);
        steps(1);
    }
    lift();
    EXPECT_LT(px::distance(position(), held), 1e-3f) << "held still for the hint";

    // The camera shows the boulder in the catapult's arm, holds two seconds once there, and lets go.
    const px::Vec3 boulderView = catapult_->boulderRock->transform().position() + offset();
    const float arrived = until([&] { return px::distance(cameraAt(), boulderView) < 0.5f; }, 5);
    ASSERT_GE(arrived, 0) << "the camera reached the catapult";
    const float released = until([&] { return !level_->ShownCatapultTutorial; }, 5);
    EXPECT_GT(released, 1.5f);
    EXPECT_LT(released, 2.5f);
    EXPECT_TRUE(hint.activeSelf()) << "the hint stays until the zone";
    EXPECT_FALSE(level_->hasFiredCatapult);

    // He walks again; the camera follows him; walking into the zone hides the hint and fires.
    ASSERT_TRUE(walkUntil(zoneOf(catapult_->CatapultTrigger), [&] { return level_->hasFiredCatapult; }));
    EXPECT_FALSE(hint.activeSelf());
    EXPECT_TRUE(level_->hasFiredCatapult);
}

}  // namespace
