/*
 * Plays the level scene through pointer events and fixed physics steps, and builds shields, forges
 * and exchanges in it. Steering only queues input, which takes effect once frames are stepped, so
 * movement alternates between aiming and stepping. The finger's state carries over between calls,
 * so one press can span several runs until it is lifted.
 */
#include "support/LevelField.h"

#include "game/economy/ShieldExchangeHandler.h"
#include "game/economy/WeaponGeneratorHandler.h"
#include "game/level/UserData.h"
#include "platform/content/Resources.h"
#include "platform/content/Template.h"
#include "platform/physics/Collider.h"

#include <cmath>

namespace test {

void LevelField::SetUp() {
    cleanStart("level-field");
    loadScene(px::resources().file("scenes/level"));
}

void LevelField::begin(int levelNumber) {
    // Both numbers must be in place before the step below, which runs the scene's first frame.
    level_->userData->level = levelNumber;
    level_->userData->appMetricaLevel = levelNumber;
    steps(1);
}

void LevelField::steer(float headingDegrees) {
    const float h = headingDegrees * px::kDeg2Rad;
    if (!fingerDown_) px::input().push({px::PointerEvent::Type::Down, kFinger, 0});
    fingerDown_ = true;
    // The offset is taken from the fixed press point, so repeated calls re-aim without adding up.
    // Heading 90 gives (120, 0), putting the finger at (660, 900).
    px::input().push({px::PointerEvent::Type::Drag, kFinger + px::Vec2{std::sin(h), std::cos(h)} * kPull, 0});
}

void LevelField::lift() {
    if (fingerDown_) px::input().push({px::PointerEvent::Type::Up, kFinger, 0});
    fingerDown_ = false;
}

void LevelField::runTo(px::Vec3 point, float near, float maxSeconds) {
    // The time limit becomes a step count: 12 seconds at 0.02 is 600 steps.
    const int limit = static_cast<int>(maxSeconds / kStep);
    for (int i = 0; i < limit; ++i) {
        const px::Vec3 here = position();
        const float dx = point.x - here.x, dz = point.z - here.z;
        if (std::sqrt(dx * dx + dz * dz) < near) return;
        // With x first, the angle is measured from +Z as steer expects: dx 1, dz 0 gives 90.
        steer(std::atan2(dx, dz) * px::kRad2Deg);
        steps(1);
    }
    FAIL() << "the hero did not reach (" << point.x << ", " << point.z << "); he is at (" << position().x << ", "
           << position().z << ")";
}

void LevelField::walkTo(px::Vec3 point, float near, float maxSeconds) {
    runTo(point, near, maxSeconds);
    // A failure in runTo leaves only runTo, so the finger is still lifted here.
    lift();
    steps(1);
}

void LevelField::layShields(const char* templatePath, int count, px::Vec3 at) {
    for (int i = 0; i < count; ++i) looseShield(templatePath, at + px::Vec3{0, 0.05f, 0});
}

void LevelField::collect(const char* templatePath, int count, px::Vec3 at) {
    layShields(templatePath, count, at);
    walkTo(at);
}

phalanx::GeneratorHandler& LevelField::forgeAt(px::Vec3 at, bool spear, bool producing) {
    const auto& site = *object("SpearWeaponSite").getComponent<phalanx::WeaponGeneratorHandler>();
    px::GameObject& forge = px::instantiate(site.weaponGeneratorPrefab, at, px::Quat::identity());
    forge.transform().setLocalScale({1, 1, 1});
    forge.child(2).setActive(true);
    auto& generator = *forge.getComponent<phalanx::GeneratorHandler>();
    // The kind is set before production starts.
    generator.currentType = spear ? phalanx::GeneratorHandler::generatorType::spear : phalanx::GeneratorHandler::generatorType::sword;
    if (producing) generator.StartProduction();
    return generator;
}

px::GameObject& LevelField::exchangeAt(px::Vec3 at) {
    const auto& site = *object("ShieldExchangeSite").getComponent<phalanx::ShieldExchangeHandler>();
    px::GameObject& exchange = px::instantiate(site.shieldExchangePrefab, at, px::Quat::identity());
    exchange.transform().setLocalScale({1, 1, 1});
    exchange.child(2).setActive(true);
    return exchange;
}

px::Vec3 LevelField::forgeZone(const phalanx::GeneratorHandler& forge) {
    const auto& zone = *forge.gameObject().getComponent<px::BoxCollider>();
    // The collider's centre is local to the forge, so it is converted to world space.
    return forge.transform().transformPoint(zone.center());
}

}  // namespace test
