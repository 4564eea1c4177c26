// The HUD's speaker button on the real level scene, at a phone's, a large phone's and a landscape
// screen's size: a tap on it switches sound off and on (and reaches the button, not the joystick
// panel under it), the choice is kept in the settings file for the next start, and the button covers
// nothing else on the HUD.
#include "game/hero/Controls.h"
#include "game/level/SoundButton.h"
#include "platform/audio/Audio.h"
#include "platform/content/Resources.h"
#include "platform/core/Input.h"
#include "platform/services/Storage.h"
#include "platform/ui/UiSystem.h"
#include "support/Engine.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace {

using phalanx::SoundButton;

constexpr px::Vec2 kScreens[] = {{540, 960}, {1080, 1920}, {1280, 720}};

class SoundButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::resetEngine();
        px::storage().setDataDir(test::tempDir("sound-button"));
        settings_ = px::storage().path("settings.json");
    }
    void TearDown() override { px::storage().setDataDir(""); }

    // The level as the game starts it on a screen of this size: settings read, scene loaded, first frame run.
    void start(px::Vec2 screen) {
        px::input().screenSize = screen;
        px::audio().useSettings(settings_);
        std::string error;
        ASSERT_TRUE(px::scene().load(px::resources().file("scenes/level"), &error)) << error;
        test::step();
        button_ = px::scene().findPath("Canvas/GameUI/SoundButton");
        ASSERT_TRUE(button_);
    }
    px::Rect buttonOnScreen() const { return px::ui().screenRect(*button_->getComponent<px::RectTransform>()); }
    void tap(px::Vec2 at) {
        px::input().push({px::PointerEvent::Type::Down, at, 0});
        px::input().push({px::PointerEvent::Type::Up, at, 0});
        test::step();
    }
    std::string icon() const { return button_->getComponent<SoundButton>()->icon->sprite; }
    bool settingsSayMuted() const { return nlohmann::json::parse(test::readFile(settings_)).at("muted"); }

    std::string settings_;
    px::GameObject* button_ = nullptr;
};

TEST_F(SoundButtonTest, ATapSwitchesSoundOffAndBackOnAndTheSettingsFileKeepsIt) {
    for (px::Vec2 screen : kScreens) {
        SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
        test::resetEngine();
        test::writeFile(settings_, R"({"muted": false})");
        start(screen);
        const px::Vec3 heroAt = px::scene().find("Player")->transform().position();
        EXPECT_EQ(icon(), "SoundOn");

        px::AudioCapture captured;
        tap(buttonOnScreen().center());
        EXPECT_TRUE(px::audio().muted());
        EXPECT_EQ(icon(), "SoundOff");
        EXPECT_TRUE(settingsSayMuted());
        // The tap was the button's: the joystick never showed its ring and the hero stands where he was.
        EXPECT_FALSE(px::scene().findPath("Canvas/GameUI/Joystick/Ring")->activeSelf());
        const px::Vec3 heroNow = px::scene().find("Player")->transform().position();
        EXPECT_FLOAT_EQ(heroNow.x, heroAt.x);
        EXPECT_FLOAT_EQ(heroNow.z, heroAt.z);

        tap(buttonOnScreen().center());
        EXPECT_FALSE(px::audio().muted());
        EXPECT_EQ(icon(), "SoundOn");
        EXPECT_FALSE(settingsSayMuted());
        EXPECT_EQ(captured.voices("Click"), 1) << "turning sound on says so";
    }
}

TEST_F(SoundButtonTest, AGameStartedMutedShowsTheCrossedOutSpeaker) {
    test::writeFile(settings_, R"({"muted": true})");
    start({1080, 1920});
    EXPECT_TRUE(px::audio().muted());
    EXPECT_EQ(icon(), "SoundOff");
}

TEST_F(SoundButtonTest, TheButtonIsOnScreenAndCoversNothingElseOnTheHud) {
    for (px::Vec2 screen : kScreens) {
        SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
        start(screen);
        const px::Rect mine = buttonOnScreen();
        EXPECT_GE(mine.min.x, 0);
        EXPECT_GE(mine.min.y, 0);
        EXPECT_LE(mine.max().x, screen.x);
        EXPECT_LE(mine.max().y, screen.y);

        // Everything drawn on the HUD, shown now or later (the tutorials), but for the full-screen touch
        // panel under everything and the button's own icon.
        px::scene().forEachObject([&](px::GameObject& o) {
            auto rect = o.getComponent<px::RectTransform>();
            if (!rect || &o == button_ || o.parent() == button_ || o.name == "GameUI" || o.name == "Joystick") return;
            if (!o.getComponent<px::Image>() && !o.getComponent<px::Text>()) return;
            if (px::ui().canvasOf(o) != px::ui().canvasOf(*button_)) return;
            const px::Rect other = px::ui().screenRect(*rect);
            const bool apart = other.max().x <= mine.min.x || mine.max().x <= other.min.x || other.max().y <= mine.min.y ||
                               mine.max().y <= other.min.y;
            EXPECT_TRUE(apart) << o.path() << " lies under the sound button";
        });
    }
}

}  // namespace
