// Every unit that drops its shield in battle drops a pickup: the enemy soldier's shield (an enemy
// shield for the hero's rank) and the chariot rider's (an own shield) carry a trigger of their own,
// switched off while carried and switched on by the drop, as the allied foot soldier's does.
#include "platform/content/Template.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "support/Engine.h"

#include "game/units/ChariotHandler.h"
#include "game/units/SpartanEnemyHandler.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

TEST(DroppedShieldContent, EnemySoldiersAndChariotRidersCarryAPickupVolumeSwitchedOffWhileCarried) {
    struct Case {
        const char* path;
        std::function<px::GameObject&(px::GameObject&)> shieldOf;
    };
    const Case cases[] = {
        {"templates/EnemySoldier", [](px::GameObject& u) -> px::GameObject& { return *u.getComponent<phalanx::SpartanEnemyHandler>()->myShield; }},
        {"templates/Chariot", [](px::GameObject& u) -> px::GameObject& { return *u.getComponent<phalanx::ChariotHandler>()->myShield; }},
        {"templates/Chariot2", [](px::GameObject& u) -> px::GameObject& { return *u.getComponent<phalanx::ChariotHandler>()->myShield; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        test::resetEngine();
        px::GameObject& shield = c.shieldOf(px::instantiate(px::Template(c.path)));
        EXPECT_EQ(shield.tag, "Untagged") << "no pickup while carried";
        auto volume = shield.getComponent<px::Collider>();
        ASSERT_TRUE(volume) << "a dropped shield the hero could never take";
        EXPECT_TRUE(volume->isTrigger());
        EXPECT_FALSE(volume->enabled());
    }
}

}  // namespace
