// Placing text in HUD rectangles: labels broken into lines, aligned and centred in their rectangles with
// the real font. A missing font is an error naming the file. (The rectangles themselves are px::ui()'s.)
#include "render/RenderError.h"
#include "render/RendererDefaults.h"
#include "render/TextLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using render::Rect;

class Text : public ::testing::Test {
protected:
    // Baking the atlas takes a moment, so the tests share one.
    static void SetUpTestSuite() { font = std::make_unique<render::FontAtlas>(render::FontAtlas::load(render::kDefaultBoldFont)); }
    static void TearDownTestSuite() { font.reset(); }
    static std::unique_ptr<render::FontAtlas> font;
};
std::unique_ptr<render::FontAtlas> Text::font;

float rightEdge(const render::TextLayout& l, float size) {
    float r = -1e9f;
    for (auto& g : l.glyphs) r = std::max(r, g.x + g.glyph->right * size);
    return r;
}
float leftEdge(const render::TextLayout& l, float size) {
    float r = 1e9f;
    for (auto& g : l.glyphs) r = std::min(r, g.x + g.glyph->left * size);
    return r;
}

TEST_F(Text, LongLinesWrapBetweenWordsAndBreaksAreKept) {
    const Rect wide{0, 0, 2000, 100}, narrow{0, 0, 150, 100};
    struct Case {
        const char* text;
        Rect rect;
        int lines;
    };
    const Case cases[] = {{"ATTACK", wide, 1}, {"ATTACK THE WALL", wide, 1}, {"ATTACK THE WALL", narrow, 3},
                          {"LEVEL\n3", wide, 2}, {"UNBREAKABLEWORD", narrow, 1}, {"", wide, 1}};
    for (const Case& c : cases) {
        auto l = render::layoutText(*font, c.text, 40, c.rect, render::TextAlign::Left);
        EXPECT_EQ(l.lines, c.lines) << c.text;
    }
    auto l = render::layoutText(*font, "ATTACK THE WALL", 40, narrow, render::TextAlign::Left);
    EXPECT_EQ(l.glyphs.size(), 13u) << "spaces at breaks are dropped, letters kept";
}

TEST_F(Text, AlignmentPlacesTheLineInItsRectangle) {
    const Rect r{100, 200, 600, 80};
    const float size = 48;
    auto left = render::layoutText(*font, "SHIELDS", size, r, render::TextAlign::Left);
    auto centre = render::layoutText(*font, "SHIELDS", size, r, render::TextAlign::Center);
    auto right = render::layoutText(*font, "SHIELDS", size, r, render::TextAlign::Right);
    EXPECT_NEAR(leftEdge(left, size), r.x, size * 0.15f);
    EXPECT_NEAR(rightEdge(right, size), r.x + r.width, size * 0.15f);
    EXPECT_NEAR((leftEdge(centre, size) + rightEdge(centre, size)) / 2, r.x + r.width / 2, size * 0.1f);
    // Capitals sit in the vertical middle: the baseline is below the centre, the cap tops above it.
    float baseline = centre.glyphs.front().y;
    EXPECT_LT(baseline, r.y + r.height / 2);
    EXPECT_GT(baseline, r.y);
    EXPECT_GT(centre.width, size * 2);
}

TEST(Font, AMissingFontIsAnErrorNamingTheFile) {
    try {
        render::FontAtlas::load("/nonexistent/fonts/Missing.ttf");
        FAIL() << "loaded a font that is not there";
    } catch (const render::RenderError& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/fonts/Missing.ttf"), std::string::npos) << e.what();
    }
}

}  // namespace
