// The engine, not an object's name, says which camera the scene is drawn from: the earliest made of the
// cameras switched on, whatever their objects are called; likewise the light.
#include "platform/gfx/MeshRenderer.h"
#include "platform/gfx/View.h"
#include "support/Engine.h"

#include <gtest/gtest.h>

namespace {

TEST(View, TheMainCameraIsTheEarliestMadeOfThoseSwitchedOn) {
    test::resetEngine();
    EXPECT_EQ(px::view().mainCamera(), nullptr);
    auto& eye = px::scene().createObject("Eye").addComponent<px::Camera>();
    auto& other = px::scene().createObject("MainCamera").addComponent<px::Camera>();
    EXPECT_EQ(px::view().mainCamera(), &eye) << "the name plays no part";

    eye.setEnabled(false);
    EXPECT_EQ(px::view().mainCamera(), &other);
    eye.setEnabled(true);
    EXPECT_EQ(px::view().mainCamera(), &eye) << "back first when switched on again";
    eye.gameObject().setActive(false);
    EXPECT_EQ(px::view().mainCamera(), &other);
    eye.gameObject().setActive(true);
    px::destroy(eye.gameObject());
    test::step();
    EXPECT_EQ(px::view().mainCamera(), &other);

    auto& sun = px::scene().createObject("Sun").addComponent<px::Light>();
    auto& lamp = px::scene().createObject("Lamp").addComponent<px::Light>();
    EXPECT_EQ(px::view().light(), &sun);
    sun.setEnabled(false);
    EXPECT_EQ(px::view().light(), &lamp);

    test::loadSceneText(R"({"objects": []})");
    EXPECT_EQ(px::view().mainCamera(), nullptr);
    EXPECT_EQ(px::view().light(), nullptr);
}

}  // namespace
