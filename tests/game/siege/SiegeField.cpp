/*
 * Sets up a siege level for the tests and drives the hero through it by joystick. Starting the
 * level fills the two weapon pointers the tests read. Soldiers can then be swapped for the test's
 * own, and the walking and waiting helpers advance the engine one step at a time, testing their
 * condition between steps.
 */
#include "SiegeField.h"

#include "platform/content/Template.h"

namespace test {

void SiegeField::startLevel(int levelNumber) {
    begin(levelNumber);
    catapult_ = level_->catapult->getComponent<phalanx::CatapultHandler>().get();
    battery_ = level_->rainOfArrows->getComponent<phalanx::ArrowRainHandler>().get();
}

std::vector<px::GameObject*> SiegeField::soldiersAround(const std::vector<px::Vec3>& offsets, px::Vec3 holder) {
    px::GameObject& post = *level_->enemyHandlerTransform;
    for (px::GameObject* layout : post.children()) px::destroy(*layout);
    // Emptied by hand so that the list holds just the new soldiers, in the order of the offsets.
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
    // The layout leaves at the end of this step.
    steps(1);
    return made;
}

bool SiegeField::walkUntil(px::Vec3 point, const std::function<bool()>& condition, float maxSeconds) {
    for (float t = 0; t < maxSeconds; t += kStep) {
        if (condition()) {
            lift();
            steps(1);
            return true;
        }
        // The heading is worked out anew each step from where the hero now stands. Yaw 0 points
        // along +Z, so x comes first in atan2: a point straight along +X gives 90.
        const px::Vec3 to = point - position();
        steer(std::atan2(to.x, to.z) * px::kRad2Deg);
        steps(1);
    }
    lift();
    return false;
}

float SiegeField::until(const std::function<bool()>& condition, float maxSeconds) {
    for (float t = 0; t <= maxSeconds; t += kStep) {
        if (condition()) return t;
        steps(1);
    }
    return -1;
}

}  // namespace test
