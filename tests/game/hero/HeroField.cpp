/*
 * Loads the hero scene before each test and looks up the joystick that the field's pointer helpers
 * drive.
 */
#include "HeroField.h"

#include "support/Run.h"

namespace test {

void HeroField::SetUp() {
    cleanStart("hero-field");
    ASSERT_NO_FATAL_FAILURE(loadScene(fixture("scenes/hero.json")));
    stick_ = px::scene().findObjectOfType<phalanx::Controls>().get();
    ASSERT_TRUE(stick_);
}

}  // namespace test
