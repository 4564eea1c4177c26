// Content the army needs beyond what the templates' own checks cover: the shield a soldier drops
// must become a pickup like a loose shield.
#include "platform/content/Template.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "support/Engine.h"

#include "game/units/SpartanHandler.h"

#include <gtest/gtest.h>

namespace {

// The carried shield holds a trigger of its own, switched off while carried (so it is no part of the
// soldier's body); dropping it switches it on for the hero to walk into.
TEST(ArmyContent, ASoldiersShieldCarriesAPickupVolumeSwitchedOffWhileCarried) {
    for (const char* path : {"templates/SpartanSpear", "templates/SpartanSword"}) {
        SCOPED_TRACE(path);
        test::resetEngine();
        px::GameObject& soldier = px::instantiate(px::Template(path));
        px::GameObject& shield = *soldier.getComponent<phalanx::SpartanHandler>()->myShield;
        EXPECT_EQ(shield.tag, "Untagged") << "no pickup while carried";
        auto volume = shield.getComponent<px::Collider>();
        ASSERT_TRUE(volume);
        EXPECT_TRUE(volume->isTrigger());
        EXPECT_FALSE(volume->enabled());
    }
}

}  // namespace
