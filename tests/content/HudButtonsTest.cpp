// Every button of the level's HUD takes the taps that land on it, wherever it lies over the joystick's
// full-screen panel, on portrait and landscape screens: a finger on the button clicks it and never
// moves the joystick. Buttons are found in the scene, so one added later is tapped too.
#include "game/hero/Controls.h"
#include "game/level/GameManager.h"
#include "platform/content/Registry.h"
#include "platform/content/Resources.h"
#include "platform/core/Input.h"
#include "platform/core/Scene.h"
#include "platform/services/Storage.h"
#include "platform/ui/UiSystem.h"
#include "support/Engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace test_hud {

// Takes the place of a button's operation, so that a tap can be seen without its effect (a next level
// would reload the scene under the test).
class TapProbe : public px::Behaviour {
public:
    std::vector<std::string> taps;
    void Tapped(std::string button) { taps.push_back(std::move(button)); }
    static void describe(px::Fields<TapProbe>& f) { f.op("Tapped", &TapProbe::Tapped); }
};

}  // namespace test_hud

namespace {

using test_hud::TapProbe;

struct Screen {
    const char* name;
    px::Vec2 size;
};
void PrintTo(const Screen& s, std::ostream* os) { *os << s.name; }

class HudButtons : public ::testing::TestWithParam<Screen> {
protected:
    void SetUp() override {
        test::resetEngine(3);
        px::registry().add<TapProbe>("TapProbe");
        px::storage().setDataDir(test::tempDir(std::string("hud-buttons-") + GetParam().name));
        std::string error;
        ASSERT_TRUE(px::scene().load(px::resources().file("scenes/level"), &error)) << error;
        px::input().screenSize = GetParam().size;
        test::step(1);
        probe_ = &px::scene().createObject("TapProbe").addComponent<TapProbe>();
        stick_ = px::scene().findObjectOfType<phalanx::Controls>().get();
        ASSERT_TRUE(stick_);
        for (auto& b : px::scene().findObjectsOfType<px::Button>(true)) {
            const px::Canvas* canvas = px::ui().canvasOf(b->gameObject());
            if (!canvas || canvas->renderMode != px::Canvas::ScreenSpace) continue;
            ASSERT_FALSE(b->onClick.empty()) << b->gameObject().path() << " is bound to nothing";
            // The tap reaches the probe with the button's path in place of the button's own operation.
            b->target = px::Ref<px::GameObject>(&probe_->gameObject());
            b->onClick = "TapProbe.Tapped";
            b->argument = b->gameObject().path();
            buttons_.push_back(b);
        }
        ASSERT_FALSE(buttons_.empty());
    }
    void TearDown() override { px::storage().setDataDir(""); }

    // Brings a button up as the game offers it: everything from it up to its canvas switched on and
    // grown from zero scale.
    static void offer(px::Button& button) {
        for (px::GameObject* o = &button.gameObject(); o; o = o->parent()) {
            o->setActive(true);
            const px::Vec3 s = o->transform().localScale();
            if (s.x == 0 || s.y == 0) o->transform().setLocalScale(px::Vec3::one());
        }
    }

    // Taps every button that shows on the screen now at its middle and near its corners; each tap must
    // click that button and leave the joystick alone. Returns the buttons tapped.
    std::set<std::string> tapEveryShownButton() {
        std::set<std::string> tapped;
        const px::Rect screen{{0, 0}, GetParam().size};
        for (const px::Ref<px::Button>& b : buttons_) {
            if (!b->gameObject().activeInHierarchy()) continue;
            const px::Rect r = px::ui().screenRect(*b->gameObject().getComponent<px::RectTransform>());
            // The part of the button on the screen.
            const px::Vec2 lo{std::max(r.min.x, 0.0f), std::max(r.min.y, 0.0f)};
            const px::Vec2 hi{std::min(r.max().x, screen.size.x), std::min(r.max().y, screen.size.y)};
            if (lo.x >= hi.x || lo.y >= hi.y) continue;
            const std::string path = b->gameObject().path();
            for (const px::Vec2 at : {px::Vec2{0.5f, 0.5f}, {0.1f, 0.1f}, {0.9f, 0.1f}, {0.1f, 0.9f}, {0.9f, 0.9f}}) {
                const px::Vec2 p{lo.x + (hi.x - lo.x) * at.x, lo.y + (hi.y - lo.y) * at.y};
                SCOPED_TRACE(path + " tapped at " + std::to_string(p.x) + ", " + std::to_string(p.y));
                probe_->taps.clear();
                px::input().push({px::PointerEvent::Type::Down, p, 0});
                test::step(1);
                EXPECT_FALSE(stick_->outerJoyStick->activeSelf()) << "the joystick took the finger";
                px::input().push({px::PointerEvent::Type::Up, p, 0});
                test::step(1);
                EXPECT_EQ(probe_->taps, std::vector<std::string>{path});
            }
            tapped.insert(path);
        }
        return tapped;
    }

    TapProbe* probe_ = nullptr;
    phalanx::Controls* stick_ = nullptr;
    std::vector<px::Ref<px::Button>> buttons_;
};

TEST_P(HudButtons, EveryButtonTakesItsTapsOverTheJoystickPanel) {
    // While playing, with every button offered (the attack button among them).
    for (auto& b : buttons_) offer(*b);
    std::set<std::string> tapped = tapEveryShownButton();

    // The win overlay, once it has slid in.
    px::scene().find("GameManager")->getComponent<phalanx::GameManager>()->showWinOverlay();
    test::step(240);
    tapped.merge(tapEveryShownButton());

    std::set<std::string> all;
    for (auto& b : buttons_) all.insert(b->gameObject().path());
    EXPECT_EQ(tapped, all) << "every button shows on the screen in one of the states and was tapped";
}

INSTANTIATE_TEST_SUITE_P(Sizes, HudButtons,
                         ::testing::Values(Screen{"Portrait", {1080, 1920}}, Screen{"SmallPortrait", {540, 960}},
                                           Screen{"Landscape", {1280, 720}}),
                         [](const ::testing::TestParamInfo<Screen>& info) { return std::string(info.param.name); });

}  // namespace
