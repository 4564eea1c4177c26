// The scene walk that feeds the renderer: animator poses turn and move the drawn parts without touching
// their transforms, every material of a mesh reaches the draw list (the level's ground shows each
// level's colour band on top), and the HUD's rectangles are the ones px::ui() hit-tests, whatever the
// canvas's scale mode and the screen.
#include "game/level/GameManager.h"
#include "game/level/UserData.h"
#include "platform/anim/Animator.h"
#include "platform/content/Resources.h"
#include "platform/core/Input.h"
#include "platform/core/Scene.h"
#include "platform/gfx/MeshRenderer.h"
#include "platform/services/Log.h"
#include "platform/services/Storage.h"
#include "platform/ui/UiSystem.h"
#include "render/SceneDrawList.h"
#include "support/Engine.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Raises the right arm over half a second and holds it, while the whole body rises a little.
const char* kWaveController = R"({
  "defaultState": "Rest",
  "clips": {
    "Rest": {"length": 1, "loop": true},
    "Wave": {"length": 1, "pose": [
      {"child": "ArmR", "property": "rotation", "keys": [{"t": 0, "value": [0, 0, 0]}, {"t": 0.5, "value": [-90, 0, 0]}]},
      {"child": "", "property": "offset", "keys": [{"t": 0, "value": [0, 0.25, 0]}]},
      {"child": "Missing", "property": "rotation", "keys": [{"t": 0, "value": [0, 0, 45]}]}]}
  },
  "states": [{"name": "Rest", "clip": "Rest"}, {"name": "Wave", "clip": "Wave"}]
})";

const px::Color kSpearColour{0.9f, 0.8f, 0.1f, 1};

// Every drawn scene has a camera; without one the walk reports it.
void addCamera() { px::scene().createObject("MainCamera").addComponent<px::Camera>(); }

class Poses : public ::testing::Test {
protected:
    void SetUp() override {
        test::resetEngine();
        std::string assets = test::tempDir(std::string("pose-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        test::writeFile(assets + "/anim/Wave.json", kWaveController);
        px::resources().setRoot(assets);

        addCamera();
        auto& soldier = px::scene().createObject("Soldier");
        soldier.transform().setPosition({1, 0, 2});
        arm_ = &px::scene().createObject("ArmR", &soldier);
        arm_->transform().setLocalPosition({0.3f, 1.2f, 0});
        auto& spear = px::scene().createObject("Spear", arm_);
        spear.transform().setLocalPosition({0, -0.5f, 0});
        spear.addComponent<px::MeshRenderer>().materials = {kSpearColour};
        animator_ = &soldier.addComponent<px::Animator>();
        animator_->controller = px::AnimatorController("anim/Wave");
    }

    // Where the spear's mesh is drawn.
    render::Vec3 drawnSpear() {
        for (const auto& m : walker_.build().meshes)
            if (m.material(0).g == kSpearColour.g) return m.world.column(3);
        ADD_FAILURE() << "the spear is not in the draw list";
        return {};
    }

    render::SceneDrawList walker_;
    px::GameObject* arm_ = nullptr;
    px::Animator* animator_ = nullptr;
};

void expectAt(render::Vec3 drawn, px::Vec3 expect, const char* what) {
    EXPECT_NEAR(drawn.x, expect.x, 1e-4f) << what;
    EXPECT_NEAR(drawn.y, expect.y, 1e-4f) << what;
    EXPECT_NEAR(drawn.z, expect.z, 1e-4f) << what;
}

TEST_F(Poses, APoseTurnsTheArmInTheDrawingAndLeavesTheSceneAlone) {
    px::LogCapture log;
    test::step();
    const px::Vec3 shoulder{1.3f, 1.2f, 2};
    expectAt(drawnSpear(), shoulder + px::Vec3{0, -0.5f, 0}, "at rest the spear hangs below the shoulder");

    animator_->play("Wave");
    test::step(40);  // past the half second: the arm is up and held
    // The arm turns about its own origin, the shoulder, and the body rises by the object's own offset.
    px::Vec3 raised = px::Quat::euler({-90, 0, 0}) * px::Vec3{0, -0.5f, 0};
    EXPECT_GT(std::abs(raised.z), 0.49f) << "a quarter turn about x swings the hanging spear level";
    expectAt(drawnSpear(), shoulder + px::Vec3{0, 0.25f, 0} + raised, "posed");

    // The renderer read the pose; the scene's transforms are as the game left them.
    EXPECT_EQ(arm_->transform().localRotation().w, 1);
    EXPECT_EQ(arm_->transform().localPosition().y, 1.2f);
    EXPECT_EQ(px::scene().find("Soldier")->transform().position().y, 0);
    // A track naming a part the object does not have is reported once, naming it.
    drawnSpear();
    EXPECT_EQ(log.count(px::LogLevel::Error, "\"Missing\""), 1);

    animator_->play("Rest");
    test::step();
    expectAt(drawnSpear(), shoulder + px::Vec3{0, -0.5f, 0}, "back at rest");
}

TEST_F(Poses, ASwitchedOffAnimatorPosesNothing) {
    animator_->play("Wave");
    test::step(40);
    animator_->setEnabled(false);
    expectAt(drawnSpear(), {1.3f, 0.7f, 2}, "drawn at rest");
}

TEST(DrawList, TheSceneIsSeenFromTheEnginesMainCameraWhateverItsName) {
    test::resetEngine();
    auto& eye = px::scene().createObject("Eye");
    eye.transform().setPosition({3, 12, -7});
    eye.addComponent<px::Camera>().fieldOfView = 40;
    px::scene().createObject("MainCamera").addComponent<px::Camera>().setEnabled(false);
    render::SceneDrawList walker;
    px::LogCapture log;
    const render::DrawList& list = walker.build();
    EXPECT_EQ(list.camera.position, (px::Vec3{3, 12, -7}));
    EXPECT_EQ(list.camera.fieldOfView, 40);
    EXPECT_TRUE(log.lines().empty());
}

TEST(DrawList, EveryMaterialOfAMeshIsDrawn) {
    test::resetEngine();
    addCamera();
    auto& tile = px::scene().createObject("Tile").addComponent<px::MeshRenderer>();
    tile.materials = {{0.2f, 0.2f, 0.2f, 1}, {0.9f, 0.1f, 0.1f, 1}};
    auto& plain = px::scene().createObject("Plain").addComponent<px::MeshRenderer>();
    plain.materials = {{0, 0, 1, 1}};
    render::SceneDrawList walker;
    const auto& meshes = walker.build().meshes;
    ASSERT_EQ(meshes.size(), 2u);
    // The box's top face is its part 1: the tile's face colour; the sides take material 0.
    EXPECT_EQ(meshes[0].material(0).r, 0.2f);
    EXPECT_EQ(meshes[0].material(1).r, 0.9f);
    // With one material, the top takes it too.
    EXPECT_EQ(meshes[1].material(1).b, 1);
    const render::MeshData box = render::buildMesh(render::Shape::Box);
    ASSERT_EQ(box.parts.size(), 2u);
    for (uint32_t i = 0; i < box.parts[1].indexCount; ++i)
        EXPECT_EQ(box.vertices[box.indices[box.parts[1].firstIndex + i]].normal.y, 1) << "part 1 is the top face only";
    EXPECT_EQ(box.parts[0].indexCount, 30u) << "four sides and the bottom";
}

// The level scene's ground is a box whose top is material 1, which the level start colours by the
// level's band: the drawn ground's top shows each band, its sides keep the earth colour.
TEST(DrawList, TheGroundShowsTheColourOfEachLevelsBand) {
    const std::string dataDir = test::tempDir("drawlist-ground");
    px::storage().setDataDir(dataDir);
    struct Case {
        int level;
        size_t band;
    };
    const Case cases[] = {{1, 0}, {6, 1}, {10, 2}, {16, 3}, {20, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level);
        test::resetEngine();
        std::string error;
        ASSERT_TRUE(px::scene().load(px::resources().file("scenes/level"), &error)) << error;
        auto gm = px::scene().find("GameManager")->getComponent<phalanx::GameManager>();
        const px::Color earth = gm->groundMesh->materials.at(0);
        gm->userData->level = c.level;
        gm->userData->appMetricaLevel = c.level;
        test::step();
        const px::Color band = gm->groundColorList.at(c.band);
        // The ground is the only mesh drawn with the band's colour on top and the earth on its sides.
        render::SceneDrawList walker;
        int grounds = 0;
        for (const auto& m : walker.build().meshes)
            if (m.shape == render::Shape::Box && m.material(1).r == band.r && m.material(1).g == band.g && m.material(0).g == earth.g)
                ++grounds;
        EXPECT_EQ(grounds, 1);
    }
    px::storage().setDataDir("");
}

// A HUD of two canvases with different scale modes; a panel scaled down holds a label and a button.
const char* kHud = R"({"objects": [
  {"name": "MainCamera", "components": {"Camera": {}}},
  {"name": "HUD", "components": {"Canvas": {}}, "children": [
    {"name": "Panel", "scale": [0.5, 0.5, 1], "components": {
       "RectTransform": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [-80, 600]},
       "Image": {"color": "#202020"}},
     "children": [
       {"name": "Title", "components": {"RectTransform": {"anchorMin": [0, 0.5], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                                        "Text": {"text": "LEVEL 3", "fontSize": 80}}},
       {"name": "Go", "components": {"RectTransform": {"anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
                                                       "anchoredPosition": [-20, 20], "sizeDelta": [300, 120]},
                                     "Image": {"color": "#20c020"}}}]}]},
  {"name": "Pads", "components": {"Canvas": {"scaleMode": 1, "referenceResolution": [1080, 1080], "sortOrder": 1}}, "children": [
    {"name": "Pad", "components": {"RectTransform": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                                     "anchoredPosition": [40, 40], "sizeDelta": [400, 400]},
                                   "Image": {"color": "#0000ff"}}}]}
]})";

TEST(DrawList, TheHudIsDrawnWhereTheUiSystemHitTestsIt) {
    const px::Vec2 screens[] = {{540, 960}, {1080, 1920}, {800, 450}, {1170, 2532}};
    for (px::Vec2 screen : screens) {
        SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
        test::resetEngine();
        px::input().screenSize = screen;
        test::loadSceneText(kHud, "hud-layout");
        test::step();
        render::SceneDrawList walker;
        const auto& hud = walker.build().hud;
        const char* paths[] = {"HUD/Panel", "HUD/Panel/Title", "HUD/Panel/Go", "Pads/Pad"};
        ASSERT_EQ(hud.size(), 4u) << "one item each, in the order they lie on each other";
        for (size_t i = 0; i < hud.size(); ++i) {
            const px::GameObject* o = px::scene().findPath(paths[i]);
            px::Rect hit = px::ui().screenRect(*o->getComponent<px::RectTransform>());
            EXPECT_FLOAT_EQ(hud[i].rect.x, hit.min.x) << paths[i];
            EXPECT_FLOAT_EQ(hud[i].rect.y, hit.min.y) << paths[i];
            EXPECT_FLOAT_EQ(hud[i].rect.width, hit.size.x) << paths[i];
            EXPECT_FLOAT_EQ(hud[i].rect.height, hit.size.y) << paths[i];
            // And a pointer in the middle of what is drawn there reaches that element (the title
            // takes no pointer events: the panel under it does).
            px::Vec2 middle{hud[i].rect.x + hud[i].rect.width / 2, hud[i].rect.y + hud[i].rect.height / 2};
            EXPECT_EQ(px::ui().raycast(middle), i == 1 ? px::scene().findPath("HUD/Panel") : o) << paths[i];
        }
        // The label in the half-size panel is drawn at half its font size, in pixels.
        float pixels = px::scene().find("HUD")->getComponent<px::Canvas>()->scaleFactor;
        EXPECT_FLOAT_EQ(hud[1].fontSize, 80 * 0.5f * pixels);
    }
}

}  // namespace
