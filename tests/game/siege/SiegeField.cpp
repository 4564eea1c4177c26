#include "SiegeField.h"

#include "game/level/SaveData.h"
#include "game/level/SaveSystem.h"
#include "platform/content/Resources.h"
#include "platform/content/Template.h"
#include "platform/core/Input.h"
#include "platform/services/Storage.h"
#include "support/Engine.h"

#include <cmath>
#include <stdexcept>

namespace test {

void SiegeField::SetUp() {
    resetEngine();
    log_ = std::make_unique<px::LogCapture>();
}

void SiegeField::TearDown() {
    // A broken set-up anywhere in the field shows as an error line.
    if (log_) {
        for (const px::LogLine& line : log_->lines())
            if (line.level == px::LogLevel::Error) ADD_FAILURE() << "error in the log: " << line.text;
    }
    log_.reset();
    px::storage().setDataDir("");
    resetEngine();
}

void SiegeField::startLevel(int level) {
    px::storage().setDataDir(tempDir("siege-level-" + std::to_string(level)) + "/data");
    phalanx::SaveData saved;
    saved.level = level;
    saved.appMetricaLevel = level;
    ASSERT_TRUE(phalanx::SaveSystem::write(saved));

    std::string error;
    ASSERT_TRUE(px::scene().load(px::resources().file("scenes/level"), &error)) << error;
    level_ = px::scene().find("GameManager")->getComponent<phalanx::GameManager>().get();
    hero_ = px::scene().find("Player")->getComponent<phalanx::CharacterHandler>().get();
    ASSERT_TRUE(level_ && hero_);
    step(1);
    catapult_ = level_->catapult->getComponent<phalanx::CatapultHandler>().get();
    battery_ = level_->rainOfArrows->getComponent<phalanx::ArrowRainHandler>().get();
}

std::vector<px::GameObject*> SiegeField::soldiersAround(const std::vector<px::Vec3>& offsets, px::Vec3 holder) {
    px::GameObject& post = *level_->enemyHandlerTransform;
    for (px::GameObject* layout : post.children()) px::destroy(*layout);
    level_->enemyList.clear();

    px::GameObject& group = px::scene().createObject("TestSoldiers", &post);
    group.transform().setPosition(holder);
    std::vector<px::GameObject*> made;
    const px::Template soldier("templates/EnemySoldier");
    for (px::Vec3 offset : offsets) {
        px::GameObject& s = px::instantiate(soldier, holder + offset, px::Quat::identity(), &group);
        level_->enemyList.emplace_back(s);
        made.push_back(&s);
    }
    // The layout leaves at the end of this frame.
    step(1);
    return made;
}

bool SiegeField::walkTo(px::Vec3 point, const std::function<bool()>& stop, float maxSeconds) {
    constexpr float kReach = 0.3f;
    px::input().push({px::PointerEvent::Type::Down, kRest, 0});
    bool arrived = false;
    for (float t = 0; t < maxSeconds && !arrived; t += kFrame) {
        const px::Vec3 to = point - heroAt();
        const float flat = std::hypot(to.x, to.z);
        arrived = flat < kReach || (stop && stop());
        if (!arrived) px::input().push({px::PointerEvent::Type::Drag, kRest + px::Vec2{to.x, to.z} * (kPull / flat), 0});
        step(1);
    }
    px::input().push({px::PointerEvent::Type::Up, kRest, 0});
    step(1);
    return arrived;
}

float SiegeField::until(const std::function<bool()>& condition, float maxSeconds) {
    for (float t = 0; t <= maxSeconds; t += kFrame) {
        if (condition()) return t;
        step(1);
    }
    return -1;
}

void SiegeField::seconds(float s) { step(static_cast<int>(std::lround(s / kFrame))); }

px::GameObject& SiegeField::object(const std::string& path) const {
    px::GameObject* o = px::scene().findPath(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
}

}  // namespace test
