// UI layout and hit-testing: canvas scale for the screen, rectangles from anchors, pivots, sizes and
// local scale, moving an element to a screen point, and which element is on top at a point.
#include "platform/ui/UiSystem.h"
#include "support/Engine.h"

#include <gtest/gtest.h>

namespace {

// Shared by the layout tests below, whose numbers all come from it. Top stands before HUD in the
// text but has the higher sort order, so text order and canvas order disagree on purpose. Elements
// without a sizeDelta come out 100 x 100, and those without anchors hang from their parent's
// centre.
const char* kLayout = R"({"objects": [
  {"name": "Top", "components": {"Canvas": {"sortOrder": 1}}, "children": [
    {"name": "Badge", "components": {"RectTransform": {"anchoredPosition": [0, 600], "sizeDelta": [200, 200]}, "Image": {}}}]},
  {"name": "HUD", "components": {"Canvas": {}, "RectTransform": {}}, "children": [
    {"name": "Panel", "components": {"RectTransform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                                     "Image": {"color": [1, 1, 1, 0]}}},
    {"name": "Card", "components": {"RectTransform": {"sizeDelta": [400, 400]}, "Image": {}}, "children": [
      {"name": "Hole", "components": {"RectTransform": {"anchoredPosition": [100, 0]}, "Image": {"raycastTarget": false}}},
      {"name": "Gem", "components": {"RectTransform": {"anchoredPosition": [-100, 0]}, "Image": {}}},
      {"name": "Corner", "components": {"RectTransform": {"anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1]}}}]},
    {"name": "Cover", "components": {"RectTransform": {"anchoredPosition": [0, 150], "sizeDelta": [400, 100]}, "Image": {}}},
    {"name": "Hidden", "active": false, "components": {"RectTransform": {"sizeDelta": [1000, 1000]}, "Image": {}}},
    {"name": "Off", "components": {"RectTransform": {"anchoredPosition": [0, -600], "sizeDelta": [200, 200]},
                                   "Image": {"enabled": false}}},
    {"name": "Caption", "components": {"RectTransform": {"anchoredPosition": [0, -300], "sizeDelta": [300, 100]},
                                       "Text": {"text": "HELLO", "raycastTarget": true}}},
    {"name": "Price", "components": {"RectTransform": {"anchoredPosition": [0, -450], "sizeDelta": [300, 100]},
                                     "Text": {"text": "25"}}},
    {"name": "Under", "components": {"RectTransform": {"anchoredPosition": [0, 600], "sizeDelta": [200, 200]}, "Image": {}}},
    {"name": "Button", "components": {"RectTransform": {"anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
                                                        "anchoredPosition": [-40, 40], "sizeDelta": [300, 200]}, "Image": {}}}]}
]})";

// The path must name an existing object with a RectTransform, since both results are dereferenced
// unchecked.
px::RectTransform& rectOf(const char* path) { return *px::scene().findPath(path)->getComponent<px::RectTransform>(); }

// Compares the lower-left corner and the size, with a small tolerance for rounding in the anchor
// and scale arithmetic.
void expectRect(const px::Rect& r, px::Vec2 min, px::Vec2 size) {
    EXPECT_NEAR(r.min.x, min.x, 1e-3);
    EXPECT_NEAR(r.min.y, min.y, 1e-3);
    EXPECT_NEAR(r.size.x, size.x, 1e-3);
    EXPECT_NEAR(r.size.y, size.y, 1e-3);
}

// The ratios are width / 1080 and height / 1920. Balanced takes their mean, Shrink the smaller
// one, and the two match modes take one side alone. On 2160 x 1920 the ratios are 2 and 1, so
// Shrink gives 1.
TEST(UiLayout, CanvasScaleFollowsTheScreen) {
    struct Case {
        px::Vec2 screen;
        px::Canvas::ScaleMode mode;
        float expect;
    };
    std::vector<Case> cases = {
        {{1080, 1920}, px::Canvas::Balanced, 1},
        {{540, 960}, px::Canvas::Balanced, 0.5f},
        {{1080, 1080}, px::Canvas::Balanced, 0.75f},  // the mean of 1 and 0.5625
        {{540, 960}, px::Canvas::Shrink, 0.5f},
        {{1080, 1080}, px::Canvas::Shrink, 0.5625f},  // height is the tighter side
        {{1080, 1080}, px::Canvas::MatchWidth, 1},
        {{1080, 1080}, px::Canvas::MatchHeight, 0.5625f},
        {{2160, 1920}, px::Canvas::Shrink, 1},
    };
    for (const auto& c : cases) {
        test::resetEngine();
        px::input().screenSize = c.screen;
        auto& canvas = px::scene().createObject("HUD").addComponent<px::Canvas>();
        canvas.scaleMode = c.mode;
        // The factor is read after a frame has run with the new screen size and mode in place.
        test::step();
        EXPECT_FLOAT_EQ(canvas.scaleFactor, c.expect) << c.screen.x << "x" << c.screen.y << " mode " << c.mode;
    }
}

// The screen is half of 1080 x 1920 each way, so canvas units are halved on screen. The button's
// right edge is at 1080 - 40, and its width of 300 puts its left edge at 740, which is 370 on
// screen.
TEST(UiLayout, RectanglesFollowAnchorsPivotsAndTheScreen) {
    test::resetEngine();
    px::input().screenSize = {540, 960};
    test::loadSceneText(kLayout, "ui-layout");
    test::step();
    EXPECT_FLOAT_EQ(px::scene().find("HUD")->getComponent<px::Canvas>()->scaleFactor, 0.5f);
    auto& ui = px::ui();
    expectRect(ui.screenRect(rectOf("HUD")), {0, 0}, {540, 960});
    expectRect(ui.screenRect(rectOf("HUD/Panel")), {0, 0}, {540, 960});
    // Bottom-right corner, 40 units in from both edges.
    expectRect(ui.screenRect(rectOf("HUD/Button")), {370, 20}, {150, 100});
    expectRect(ui.canvasRect(rectOf("HUD/Button")), {740, 40}, {300, 200});
    // A child pinned to its parent's top-right corner.
    expectRect(ui.canvasRect(rectOf("HUD/Card/Corner")), {640, 1060}, {100, 100});
    EXPECT_EQ(ui.screenPosition(rectOf("HUD/Card")), (px::Vec2{270, 480}));
}

// The card shrinks about its centre (540, 960) to 200 x 200. Its children's sizes and offsets
// halve as well: the gem's centre moves from 100 to 50 units left of the card's, to x = 490, so
// its left edge is at 465. No frame runs after the scale change, so the queries must work from the
// current transforms.
TEST(UiLayout, LocalScaleShrinksAnElementAndItsChildrenAboutItsPivot) {
    test::resetEngine();
    test::loadSceneText(kLayout, "ui-scale");
    px::scene().findPath("HUD/Card")->transform().setLocalScale({0.5f, 0.5f, 1});
    auto& ui = px::ui();
    expectRect(ui.canvasRect(rectOf("HUD/Card")), {440, 860}, {200, 200});
    expectRect(ui.canvasRect(rectOf("HUD/Card/Corner")), {590, 1010}, {50, 50});
    expectRect(ui.canvasRect(rectOf("HUD/Card/Gem")), {465, 935}, {50, 50});
}

// The screen point has to be taken back through the canvas scale and the card's scale of 2. At a
// canvas scale of 0.5, (100, 700) is (200, 1400) in canvas units, which is (-340, 440) from the
// card's centre and (-170, 220) in the card's own units.
TEST(UiLayout, MovingAnElementToAScreenPointPutsItsPivotThere) {
    test::resetEngine();
    px::input().screenSize = {540, 960};
    test::loadSceneText(kLayout, "ui-move");
    auto& ui = px::ui();
    auto& gem = rectOf("HUD/Card/Gem");
    px::scene().findPath("HUD/Card")->transform().setLocalScale({2, 2, 1});
    ui.setScreenPosition(gem, {100, 700});
    EXPECT_NEAR(ui.screenPosition(gem).x, 100, 1e-3);
    EXPECT_NEAR(ui.screenPosition(gem).y, 700, 1e-3);
    EXPECT_EQ(gem.sizeDelta, (px::Vec2{100, 100})) << "its size stays";
}

// Each point lies where elements overlap or where one of them must be passed over. The panel
// covers the whole canvas with an alpha of 0 and still takes hits, so points inside the canvas
// fall through to it, and a miss needs a point outside, such as (-5, 100).
TEST(UiLayout, APointHitsTheTopmostElementThatTakesPointerEvents) {
    test::resetEngine();
    test::loadSceneText(kLayout, "ui-hits");
    test::step();
    struct Case {
        px::Vec2 point;
        const char* expect;  // path, or nullptr for nothing
    };
    // The canvas's centre is (540, 960) on the 1080 x 1920 screen.
    std::vector<Case> cases = {
        {{640, 960}, "HUD/Card"},      // the hole lets the card take it
        {{440, 960}, "HUD/Card/Gem"},  // a child lies on its parent; the switched-off cover is not there
        {{540, 1110}, "HUD/Cover"},    // a later sibling lies on an earlier one
        {{540, 1560}, "Top/Badge"},    // a canvas of a higher sort order lies on the others
        {{540, 360}, "HUD/Panel"},     // a disabled image takes nothing
        {{540, 660}, "HUD/Caption"},   // a label that asks for touches takes them
        {{540, 510}, "HUD/Panel"},     // a plain label lets them through
        {{1000, 100}, "HUD/Button"},
        {{1080, 1920}, "HUD/Panel"},   // edges count
        {{-5, 100}, nullptr},
    };
    for (const auto& c : cases) {
        px::GameObject* hit = px::ui().raycast(c.point);
        std::string got = hit ? hit->path() : "nothing";
        EXPECT_EQ(got, c.expect ? c.expect : "nothing") << c.point.x << ", " << c.point.y;
    }
    // All the points at once, in one walk, hit what each hits alone.
    std::vector<px::Vec2> points;
    for (const auto& c : cases) points.push_back(c.point);
    // Filled with an unrelated object, so that an entry the call leaves unwritten shows up. With
    // null entries the point that hits nothing would pass either way.
    std::vector<px::GameObject*> hits(points.size(), &px::scene().createObject("stale"));
    px::ui().raycast(points, hits);
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(hits[i] ? hits[i]->path() : "nothing", cases[i].expect ? cases[i].expect : "nothing") << "together, point " << i;
    // With its canvas's object switched off the badge no longer counts, though no frame has run
    // since, and the HUD element at the same place takes the hit.
    px::scene().findPath("Top")->setActive(false);
    EXPECT_EQ(px::ui().raycast({540, 1560})->path(), "HUD/Under");
}

// Lower sort orders come first, so what is drawn later lies on top. Within a canvas a parent comes
// before its children, and those before the parent's next sibling. The inactive Hidden is left
// out, while Off, whose image is disabled, and Corner, which has no graphic, are still listed.
TEST(UiLayout, TheRendererGetsEveryActiveElementInDrawOrder) {
    test::resetEngine();
    test::loadSceneText(kLayout, "ui-order");
    std::vector<std::string> canvases, elements;
    for (px::Canvas* c : px::ui().canvases()) canvases.push_back(c->gameObject().name);
    EXPECT_EQ(canvases, (std::vector<std::string>{"HUD", "Top"}));
    for (auto& e : px::ui().elements(*px::scene().find("HUD")->getComponent<px::Canvas>())) elements.push_back(e.object->name);
    EXPECT_EQ(elements, (std::vector<std::string>{"Panel", "Card", "Hole", "Gem", "Corner", "Cover", "Off", "Caption", "Price",
                                                  "Under", "Button"}));
}

}  // namespace
