// The catapult on the real level 7, fired as a player fires it: the hero walks into its firing zone.
// The shot turns to the target's holder, releases the boulder on the swing's first step, lands, kills
// the soldiers whose bodies reach into the blast and reloads for three minutes, while the camera
// follows the boulder and comes back to the hero.
#include "SiegeField.h"

#include "game/siege/CameraShake.h"
#include "game/units/SpartanEnemyHandler.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Widgets.h"
#include "support/Engine.h"

#include <algorithm>

namespace {

using phalanx::CatapultHandler;

class Catapult : public test::SiegeField {
protected:
    static bool dead(const px::GameObject& soldier) { return soldier.getComponent<phalanx::SpartanEnemyHandler>()->isDead; }
    bool listed(const px::GameObject* soldier) const {
        return std::any_of(level_->enemyList.begin(), level_->enemyList.end(), [&](auto& e) { return e.get() == soldier; });
    }
    px::GameObject& zone() const { return *catapult_->CatapultTrigger; }
    float reloadFill() const { return zone().child(1).getComponent<px::Image>()->fillAmount; }
    bool ready() const { return zone().child(2).activeSelf(); }
    px::GameObject& boulder() const { return *catapult_->boulderRock; }
    px::Vec3 cameraAt() const { return object("MainCamera").transform().position(); }
};

TEST_F(Catapult, AShotKillsWhatReachesIntoTheBlastThenReloadsForThreeMinutes) {
    startLevel(7);
    ASSERT_TRUE(catapult_ && catapult_->canFire);
    EXPECT_FALSE(object("CatapultLock").activeSelf()) << "the lock goes";
    // The blast is 5 around the landing point at the holder; a body is a capsule of radius 0.35.
    auto soldiers = soldiersAround({{0, 0, 0}, {5.2f, 0, 0}, {0, 0, -5.45f}});
    px::GameObject* centre = soldiers[0];
    px::GameObject* reachingIn = soldiers[1];
    px::GameObject* outside = soldiers[2];
    const px::Vec3 holder = centre->parent()->transform().position();
    const px::Vec3 armSeat = boulder().transform().localPosition();

    // Walking in fires: the zone and its ready marker go, the camera turns to the boulder.
    const px::Vec3 zoneAt = zoneOf(catapult_->CatapultTrigger);
    ASSERT_TRUE(walkUntil(zoneAt, [&] { return level_->hasFiredCatapult; }));
    EXPECT_FALSE(catapult_->canFire);
    EXPECT_FALSE(zone().activeSelf());
    EXPECT_FALSE(ready());

    // After the turn and a pause the boulder leaves the arm on the swing's first step, the arm
    // hardly moved from rest.
    constexpr float kFrames = 2.5f * kStep;
    const float released = until([&] { return boulder().parent() == nullptr; }, 5);
    EXPECT_NEAR(released, 2, kFrames);
    EXPECT_GE(catapult_->catapultFlinger->transform().localEulerAngles().x, 340) << "released before the arm swung";
    EXPECT_TRUE(catapult_->hasReleased);
    const px::Vec3 facing = level_->catapult->transform().forward();
    const px::Vec3 toHolder = (px::Vec3{holder.x, 0, holder.z} - px::Vec3{-10, 0, 3}).normalized();
    EXPECT_GT(px::dot(facing, toHolder), 0.999f) << "the catapult turned to the target's holder";

    // It lands on the holder: the soldiers reaching into the blast leave the enemy list, the one
    // wholly outside stays; debris flies, the camera shakes.
    EXPECT_NEAR(until([&] { return !boulder().activeSelf(); }, 2), 1, kFrames) << "a second in flight";
    const px::Vec3 landed = boulder().transform().position();
    EXPECT_NEAR(landed.x, holder.x, 1e-3f);
    EXPECT_NEAR(landed.y, 0.055f, 1e-3f);
    EXPECT_NEAR(landed.z, holder.z, 1e-3f);
    for (px::GameObject* s : {centre, reachingIn}) {
        EXPECT_FALSE(listed(s)) << s->name;
        EXPECT_TRUE(dead(*s)) << s->name;
    }
    EXPECT_TRUE(listed(outside));
    EXPECT_FALSE(dead(*outside));
    EXPECT_TRUE(object("MainCamera").getComponent<phalanx::CameraShake>()->enabled());
    px::GameObject* debris = px::scene().find("BoulderDebris");
    ASSERT_TRUE(debris);
    ASSERT_FALSE(debris->children().empty());
    px::GameObject* smoke = px::scene().find("BoulderSmoke");
    ASSERT_TRUE(smoke);
    EXPECT_NEAR(smoke->transform().position().y, 1, 1e-4f);
    EXPECT_GT(smoke->child(0).transform().up().y, 0.999f) << "the plume rises";
    seconds(0.1f);
    for (px::GameObject* piece : debris->children()) EXPECT_GT(piece->getComponent<px::Rigidbody>()->velocity.y, 0) << piece->name;

    // A second later the zone is back with an empty reload bar; the hero walking in again fires nothing.
    EXPECT_NEAR(until([&] { return zone().activeSelf(); }, 1.1f), 0.9f, kFrames);
    EXPECT_LT(reloadFill(), 0.01f);
    EXPECT_FALSE(ready());
    EXPECT_TRUE(level_->hasFiredCatapult) << "the camera still watches the landing";
    EXPECT_NEAR(px::distance(level_->catapult->transform().eulerAngles(), px::Vec3{0, 0, 0}), 0, 1e-2f) << "turned back";

    // The camera watches the landing (held still by the shake for its second) until 2.5 s after it,
    // then lets go and glides back to the hero.
    seconds(1.4f);
    const px::Vec3 watched = landed + object("MainCamera").getComponent<phalanx::CameraFollow>()->offset;
    EXPECT_LT(px::distance(cameraAt(), watched), 0.05f) << "watching the landing";
    EXPECT_NEAR(until([&] { return !level_->hasFiredCatapult; }, 0.2f), 0.1f, kFrames) << "2.5 s after the landing";
    EXPECT_EQ(px::scene().find("BoulderDebris"), debris) << "pieces still lying about";
    ASSERT_NO_FATAL_FAILURE(walkTo(zoneAt + px::Vec3{0, 0, -4}));
    ASSERT_NO_FATAL_FAILURE(walkTo(zoneAt));
    seconds(1);
    EXPECT_LT(px::distance(cameraAt(), position() + px::Vec3{-4, 15, -14}), 0.05f) << "back on the hero";
    EXPECT_FALSE(level_->hasFiredCatapult) << "a second entry during the reload fires nothing";
    EXPECT_FALSE(boulder().activeSelf());
    EXPECT_EQ(px::scene().find("BoulderDebris"), nullptr) << "debris gone after 4 s";
    EXPECT_EQ(px::scene().find("BoulderSmoke"), nullptr);

    // The bar fills over 180 s; then the boulder is back in its seat and the marker shows.
    const float filling = reloadFill();
    EXPECT_GT(filling, 0.01f);
    EXPECT_LT(filling, 0.1f);
    test::step(static_cast<int>((180 - filling * 180 - 0.5f) / 0.1f), 0.1f);
    EXPECT_FALSE(catapult_->canFire) << "still reloading half a second before the end";
    test::step(10, 0.1f);
    EXPECT_TRUE(catapult_->canFire);
    EXPECT_FALSE(catapult_->hasReleased);
    EXPECT_TRUE(ready()) << "a soldier is left";
    EXPECT_TRUE(boulder().activeSelf());
    EXPECT_EQ(boulder().parent(), catapult_->catapultFlinger.get());
    EXPECT_NEAR(px::distance(boulder().transform().localPosition(), armSeat), 0, 1e-4f);
    EXPECT_NEAR(boulder().transform().localEulerAngles().x, 360 - 4.266f, 1e-2f);

    // Loaded again, it fires at the one left as soon as the hero walks in anew.
    ASSERT_NO_FATAL_FAILURE(walkTo(zoneAt + px::Vec3{0, 0, -4}));
    ASSERT_NO_FATAL_FAILURE(walkTo(zoneAt));
    EXPECT_TRUE(level_->hasFiredCatapult);
    EXPECT_EQ(catapult_->myTarget.get(), outside);
}

TEST_F(Catapult, AimsAtTheSoldierNearestToItTheEarlierListedOnATie) {
    startLevel(7);
    // Two holders with one soldier each, both exactly 10 from the catapult at (-10, 0, 3); a third
    // soldier farther away is listed first.
    px::GameObject& first = *soldiersAround({{0, 0, 0}}, {-10, 0, 13})[0];
    level_->enemyList.clear();
    auto place = [&](px::Vec3 at) {
        px::GameObject& holder = px::scene().createObject("Holder", level_->enemyHandlerTransform.get());
        holder.transform().setPosition(at);
        px::GameObject& s = px::instantiate(px::Template("templates/EnemySoldier"), at, px::Quat::identity(), &holder);
        return &s;
    };
    px::GameObject* far = place({-10, 0, 20});
    px::GameObject* second = place({0, 0, 3});
    level_->enemyList = {px::Ref<px::GameObject>(far), px::Ref<px::GameObject>(first), px::Ref<px::GameObject>(second)};
    steps(1);
    EXPECT_EQ(catapult_->myTarget.get(), &first);

    ASSERT_NO_FATAL_FAILURE(walkTo(zoneOf(catapult_->CatapultTrigger)));
    ASSERT_GE(until([&] { return !catapult_->boulderRock->activeSelf(); }, 5), 0);
    EXPECT_NEAR(catapult_->boulderRock->transform().position().x, -10, 1e-3f);
    EXPECT_NEAR(catapult_->boulderRock->transform().position().z, 13, 1e-3f);
}

}  // namespace
