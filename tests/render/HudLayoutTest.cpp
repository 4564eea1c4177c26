// The HUD's layout on the real level scene: on a small and a large portrait phone and in a landscape
// window, no element of the HUD covers another, nor does the F3 frame-time panel cover any, in each
// moment the player sees (playing with each hint and the attack button up, the rank-up banner, the
// win overlay), and at the level's opening view the HUD hides none of the field's labels. Elements
// are found by walking the HUD as px::ui() lays it out, so an element added later is checked too.
#include "game/level/GameManager.h"
#include "platform/content/Resources.h"
#include "platform/core/Input.h"
#include "platform/core/Scene.h"
#include "platform/services/Storage.h"
#include "platform/ui/UiSystem.h"
#include "render/FrameTimer.h"
#include "render/SceneDrawList.h"
#include "support/Engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

using px::Rect;
using px::Vec2;

struct Screen {
    const char* name;
    Vec2 size;
};
void PrintTo(const Screen& s, std::ostream* os) { *os << s.name; }

// One thing the player sees on the HUD, in screen pixels: an element with everything drawn inside it.
struct Shown {
    std::string name;
    Rect area;
    const px::GameObject* object = nullptr;  // none for the F3 panel
};

bool isWithin(const px::GameObject& o, const px::GameObject& ancestor) {
    for (const px::GameObject* p = &o; p; p = p->parent())
        if (p == &ancestor) return true;
    return false;
}

Rect unite(const Rect& a, const Rect& b) {
    const Vec2 lo{std::min(a.min.x, b.min.x), std::min(a.min.y, b.min.y)};
    const Vec2 hi{std::max(a.max().x, b.max().x), std::max(a.max().y, b.max().y)};
    return {lo, hi - lo};
}

Rect clip(const Rect& r, const Rect& to) {
    const Vec2 lo{std::max(r.min.x, to.min.x), std::max(r.min.y, to.min.y)};
    const Vec2 hi{std::min(r.max().x, to.max().x), std::min(r.max().y, to.max().y)};
    return {lo, {std::max(0.0f, hi.x - lo.x), std::max(0.0f, hi.y - lo.y)}};
}

float overlapArea(const Rect& a, const Rect& b) {
    const Rect c = clip(a, b);
    return c.size.x * c.size.y;
}

std::string describe(const Rect& r) {
    std::ostringstream out;
    out << "(" << r.min.x << ", " << r.min.y << ") to (" << r.max().x << ", " << r.max().y << ")";
    return out.str();
}

class HudLayout : public ::testing::TestWithParam<Screen> {
protected:
    void SetUp() override {
        test::resetEngine(4);
        px::storage().setDataDir(test::tempDir(std::string("hud-layout-") + GetParam().name));
        std::string error;
        ASSERT_TRUE(px::scene().load(px::resources().file("scenes/level"), &error)) << error;
        px::input().screenSize = GetParam().size;
        test::step(1);
        gm_ = px::scene().find("GameManager")->getComponent<phalanx::GameManager>().get();
        ASSERT_TRUE(gm_);
    }
    void TearDown() override { px::storage().setDataDir(""); }

    // The HUD's elements as they show now. A rectangle that spans the whole screen (the HUD's groups,
    // the joystick's touch panel) is a frame for what lies in it, not an element itself; anything
    // smaller is one element with all that is drawn inside it. Parts off the screen do not count.
    static std::vector<Shown> shownElements() {
        const Rect screen{{0, 0}, px::input().screenSize};
        std::vector<Shown> out;
        for (px::Canvas* canvas : px::ui().canvases()) {
            if (canvas->renderMode != px::Canvas::ScreenSpace) continue;
            const float k = px::ui().scaleFactorFor(*canvas);
            const std::vector<px::UiElement> drawn = px::ui().elements(*canvas);
            for (const px::UiElement& e : drawn) {
                const Rect area{e.area.min * k, e.area.size * k};
                if (area.min.x <= 0 && area.min.y <= 0 && area.max().x >= screen.size.x && area.max().y >= screen.size.y) continue;
                // Only the outermost element below the full-screen frames starts an entry.
                bool nested = false;
                for (const Shown& s : out) nested = nested || isWithin(*e.object, *s.object);
                if (nested) continue;
                Rect whole = area;
                for (const px::UiElement& d : drawn)
                    if (d.object != e.object && isWithin(*d.object, *e.object)) whole = unite(whole, {d.area.min * k, d.area.size * k});
                const Rect seen = clip(whole, screen);
                if (seen.size.x > 0 && seen.size.y > 0) out.push_back({e.object->path(), seen, e.object});
            }
        }
        return out;
    }

    // Every pair of elements that share more than a sliver, and the F3 panel over any element.
    static std::vector<std::string> overlaps(const std::string& moment) {
        std::vector<Shown> shown = shownElements();
        const Vec2 screen = px::input().screenSize;
        const std::vector<render::UiItem> panel = render::FrameTimer().overlay(int(screen.x), int(screen.y), 0);
        const render::Rect f3 = panel.front().rect;
        shown.push_back({"F3 frame-time panel", {{f3.x, f3.y}, {f3.width, f3.height}}});
        std::vector<std::string> found;
        for (size_t i = 0; i < shown.size(); ++i)
            for (size_t j = i + 1; j < shown.size(); ++j)
                if (overlapArea(shown[i].area, shown[j].area) > 1)
                    found.push_back(moment + ": " + shown[i].name + " " + describe(shown[i].area) + " overlaps " + shown[j].name +
                                    " " + describe(shown[j].area));
        return found;
    }

    static px::GameObject& object(const std::string& path) {
        px::GameObject* o = px::scene().findPath(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }

    phalanx::GameManager* gm_ = nullptr;
};

TEST_P(HudLayout, NoElementCoversAnother) {
    // The hints share one place and come one at a time; the attack button is up (grown from zero
    // scale, as it is offered) and the kill bar's icon is checked at both ends of the bar.
    const std::vector<px::Ref<px::GameObject>> hints = {gm_->tutorial,         gm_->catapultTutorial,   gm_->collectShieldTutorial,
                                                        gm_->buildBarracksTutorial, gm_->rankUpTutorial, gm_->attackTutorial,
                                                        gm_->barracksRankUpTutorial};
    object("Canvas/GameUI/AttackButton").transform().setLocalScale(px::Vec3::one());
    std::vector<std::string> found;
    for (const float killed : {0.0f, 1.0f}) {
        gm_->spartanFillBar->fillAmount = killed;
        gm_->placeSpartanIcon();
        for (const auto& hint : hints) {
            for (const auto& other : hints) other->setActive(other == hint);
            for (auto& f : overlaps("playing with " + hint->name)) found.push_back(f);
        }
    }
    // The rank-up banner over the playing HUD.
    for (const auto& other : hints) other->setActive(false);
    object("Canvas/RankPanel").setActive(true);
    for (auto& f : overlaps("rank-up banner")) found.push_back(f);
    object("Canvas/RankPanel").setActive(false);

    // The win overlay, once it has slid in over the hidden HUD.
    gm_->showWinOverlay();
    test::step(240);
    for (auto& f : overlaps("win overlay")) found.push_back(f);

    std::string all;
    for (auto& f : found) all += f + "\n";
    EXPECT_TRUE(found.empty()) << all;
}

// The view the level opens with, once the camera has settled behind the hero: the labels of the field
// that show on the screen (the rank area's rank and price, the hero's health bar, build-site prices)
// are not hidden under the HUD.
TEST_P(HudLayout, AtTheOpeningViewTheHudHidesNoLabelOfTheField) {
    test::step(120);
    ASSERT_TRUE(gm_->hasShownTutorial) << "the camera has settled";
    const Vec2 size = px::input().screenSize;
    render::SceneDrawList walk;
    const render::DrawList& list = walk.build();
    const render::CameraView& camera = list.camera;
    const render::Mat4 viewProj = render::Mat4::perspective(camera.fieldOfView, size.x / size.y, camera.nearClip, camera.farClip) *
                                  render::Mat4::view(camera.position, camera.rotation);
    const std::vector<Shown> hud = shownElements();
    std::vector<std::string> found;
    int labels = 0;
    for (const render::WorldCanvasItem& canvas : list.worldCanvases) {
        // The label's rectangle on the screen: its items' corners, projected.
        Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
        std::string text;
        for (const render::UiItem& item : canvas.items) {
            if (!item.text.empty()) text += (text.empty() ? "" : " ") + item.text;
            for (int corner = 0; corner < 4; ++corner) {
                const render::Vec3 local{item.rect.x + (corner & 1) * item.rect.width, item.rect.y + (corner >> 1) * item.rect.height, 0};
                const render::Vec3 world = canvas.world.transformPoint(local);
                const render::Vec4 clip = viewProj * render::Vec4{world.x, world.y, world.z, 1};
                if (clip.w <= 0) continue;
                const Vec2 p{(clip.x / clip.w * 0.5f + 0.5f) * size.x, (clip.y / clip.w * 0.5f + 0.5f) * size.y};
                lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
                hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
            }
        }
        if (lo.x > hi.x) continue;
        const Rect label = clip({lo, hi - lo}, {{0, 0}, size});
        if (label.size.x <= 0 || label.size.y <= 0) continue;
        ++labels;
        for (const Shown& e : hud)
            if (overlapArea(label, e.area) > 1)
                found.push_back("the label \"" + text + "\" " + describe(label) + " is under " + e.name + " " + describe(e.area));
    }
    EXPECT_GE(labels, 2) << "the hero's health bar and the rank area's board show";
    std::string all;
    for (auto& f : found) all += f + "\n";
    EXPECT_TRUE(found.empty()) << all;
}

INSTANTIATE_TEST_SUITE_P(Sizes, HudLayout,
                         ::testing::Values(Screen{"SmallPortrait", {540, 960}}, Screen{"Portrait", {1080, 1920}},
                                           Screen{"Landscape", {1280, 720}}),
                         [](const ::testing::TestParamInfo<Screen>& info) { return std::string(info.param.name); });

}  // namespace
