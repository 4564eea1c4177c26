// The windowed renderer end to end: `phalanx --screenshot` draws a small fixture scene (a camera looking
// straight down at shapes of known colours on a green ground, a box with its top in a second material,
// a burst of particles, a ground sprite, a world-space label, a HUD with text, an image and two fills,
// and a second canvas that scales differently) and the PNG shows each thing where the scene put it.
// The HUD is checked against px::ui() laying out the same scene in this process: what is drawn at a
// rectangle is what a pointer there hits.
#ifdef PHALANX_HAS_RENDER

#include "platform/core/Input.h"
#include "platform/core/Scene.h"
#include "platform/ui/UiSystem.h"
#include "support/Engine.h"
#include "support/Run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace {

struct Rgb {
    float r, g, b;
};

struct Png {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    // x from the left, y from the top.
    Rgb at(int x, int y) const {
        const unsigned char* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
    }
};

Png readPng(const std::string& file) {
    Png png;
    int channels = 0;
    unsigned char* data = stbi_load(file.c_str(), &png.width, &png.height, &channels, 4);
    if (!data) return png;
    png.rgba.assign(data, data + static_cast<size_t>(png.width) * png.height * 4);
    stbi_image_free(data);
    return png;
}

// Same hue: the colours point the same way as RGB vectors, whatever the lighting did to brightness.
bool sameHue(Rgb a, Rgb b) {
    float dot = a.r * b.r + a.g * b.g + a.b * b.b;
    float la = std::sqrt(a.r * a.r + a.g * a.g + a.b * a.b), lb = std::sqrt(b.r * b.r + b.g * b.g + b.b * b.b);
    return la > 0.15f && dot / (la * lb) > 0.97f;
}
float brightness(Rgb c) { return (c.r + c.g + c.b) / 3; }

// The fixture's camera: at (0, 10, 0) looking straight down, 60 degrees vertical field, +X right, +Z up.
struct Projection {
    int width, height;
    // Pixel (x from the left, y from the top) of a world point.
    std::pair<int, int> pixel(float x, float y, float z) const {
        float depth = 10 - y, f = 1 / std::tan(30.0f * 3.14159265f / 180);
        float aspect = static_cast<float>(width) / height;
        float nx = x / depth * f / aspect, ny = z / depth * f;
        return {static_cast<int>((nx + 1) / 2 * width), static_cast<int>((1 - ny) / 2 * height)};
    }
};

// Loads the fixture here with the picture's screen size, so px::ui() lays it out as the game did.
void layOutFixture(int width, int height) {
    test::resetEngine();
    px::input().screenSize = {static_cast<float>(width), static_cast<float>(height)};
    std::string error;
    ASSERT_TRUE(px::scene().load(test::fixture("scenes/render.json"), &error)) << error;
    test::step();
}

px::Rect screenRectOf(const char* path) { return px::ui().screenRect(*px::scene().findPath(path)->getComponent<px::RectTransform>()); }

class Screenshot : public ::testing::TestWithParam<std::string> {
protected:
    // Runs the screenshot at the given --size ("" for the default) and returns the image. Status 3 is
    // "no display to open a window on" (no X server and no off-screen GL): the test is skipped then.
    Png shoot(const std::string& size, const std::string& tag) {
        std::string dir = test::tempDir(tag);
        std::vector<std::string> args{"--screenshot", dir + "/shot.png", "--frames", "3", "--scene",
                                      test::fixture("scenes/render.json"), "--data-dir", dir + "/data"};
        if (!size.empty()) args.insert(args.end(), {"--size", size});
        auto r = test::runPhalanx(args);
        if (r.status == 3) {
            skipped_ = true;
            skipReason_ = r.output;
            return {};
        }
        EXPECT_EQ(r.status, 0) << r.output;
        return readPng(dir + "/shot.png");
    }
    bool skipped_ = false;
    std::string skipReason_;
};

TEST_P(Screenshot, ShowsWhatTheSceneHolds) {
    Png png = shoot(GetParam(), "screenshot");
    if (skipped_) GTEST_SKIP() << "no display to render on (run under xvfb-run): " << skipReason_;
    ASSERT_GT(png.width, 0) << "no PNG written";
    int expectW = GetParam().empty() ? 540 : std::stoi(GetParam());
    int expectH = GetParam().empty() ? 960 : std::stoi(GetParam().substr(GetParam().find('x') + 1));
    ASSERT_EQ(png.width, expectW);
    ASSERT_EQ(png.height, expectH);
    Projection cam{png.width, png.height};

    // Not blank: a lit scene has many colours.
    std::set<unsigned> colours;
    for (size_t i = 0; i < png.rgba.size(); i += 4)
        colours.insert(png.rgba[i] << 16 | png.rgba[i + 1] << 8 | png.rgba[i + 2]);
    EXPECT_GT(colours.size(), 200u);

    // Each shape covers the pixels around the middle of its top, in its own colour; the inactive box
    // above the marker sprite is not drawn.
    struct Probe {
        const char* what;
        float x, y, z;
        Rgb colour;
    };
    const Probe probes[] = {
        {"red box", 2, 1, -1, {1, 0, 0}},
        {"blue sphere", -2, 1, -1, {0.125f, 0.25f, 1}},
        {"yellow cylinder", 0, 1, 2, {0.88f, 0.88f, 0.125f}},
        {"purple capsule", -2, 2, 2, {0.63f, 0.25f, 1}},
        {"orange cone", 2, 0.6f, 2, {1, 0.5f, 0}},
        {"cyan ground sprite", 0, 0.02f, -1, {0, 1, 1}},
        {"magenta world-space label", 0, 2, -3.5f, {1, 0, 1}},
        {"green ground", 0, 0, 0.5f, {0.25f, 0.63f, 0.25f}},
        {"two-material box: material 1 on its top", -1.4f, 2, -2.7f, {1, 1, 1}},
        {"two-material box: material 0 on its side", -1.4f, 1, -2.2f, {1, 0.125f, 0.5f}},
        {"particles the engine emitted", 1.6f, 1, 0.6f, {1, 0.5f, 0}},
        {"ground beside the particles", 1.6f, 0, 1.5f, {0.25f, 0.63f, 0.25f}},
    };
    for (const Probe& p : probes) {
        auto [px, py] = cam.pixel(p.x, p.y, p.z);
        for (int dy = -3; dy <= 3; dy += 3)
            for (int dx = -3; dx <= 3; dx += 3) {
                Rgb c = png.at(px + dx, py + dy);
                EXPECT_TRUE(sameHue(c, p.colour)) << p.what << " at pixel " << px + dx << "," << py + dy << " is " << c.r << " "
                                                  << c.g << " " << c.b;
            }
    }

    // The light shines towards +Z, so the ground just beyond the box is in its shadow and the ground
    // before it is lit.
    auto [sx, sy] = cam.pixel(2, 0, -0.25f);
    auto [lx, ly] = cam.pixel(2, 0, -1.8f);
    Rgb shadowed = png.at(sx, sy), lit = png.at(lx, ly);
    EXPECT_TRUE(sameHue(shadowed, {0.25f, 0.63f, 0.25f}) || brightness(shadowed) < 0.15f);
    EXPECT_LT(brightness(shadowed), 0.75f * brightness(lit)) << "no shadow behind the box";

    // HUD, in reference units scaled to the screen as the UI system scales them. Canvas y runs up from
    // the bottom.
    layOutFixture(png.width, png.height);
    float s = px::ui().scaleFactorFor(*px::scene().find("HUD")->getComponent<px::Canvas>());
    float canvasW = png.width / s;
    auto hudPixel = [&](float cx, float cy) {
        return std::pair<int, int>{static_cast<int>(cx * s), png.height - 1 - static_cast<int>(cy * s)};
    };
    float canvasH = png.height / s;

    // The title's rectangle holds white glyph pixels; a rectangle as big just below it holds none.
    auto whiteIn = [&](float x0, float y0, float x1, float y1) {
        int count = 0;
        auto [ax, ay] = hudPixel(x0, y1);
        auto [bx, by] = hudPixel(x1, y0);
        for (int y = ay; y <= by; ++y)
            for (int x = ax; x <= bx; ++x) {
                Rgb c = png.at(x, y);
                if (c.r > 0.85f && c.g > 0.85f && c.b > 0.85f) ++count;
            }
        return count;
    };
    float titleX = canvasW / 2 - 400, titleTop = canvasH - 40;
    int titleWhite = whiteIn(titleX, titleTop - 200, titleX + 800, titleTop);
    EXPECT_GT(titleWhite, static_cast<int>(3000 * s * s)) << "HUD text not drawn";
    EXPECT_LT(titleWhite, static_cast<int>(800 * 200 * s * s * 0.5f)) << "HUD text rectangle filled solid";
    EXPECT_EQ(whiteIn(titleX, titleTop - 450, titleX + 800, titleTop - 250), 0);

    struct HudProbe {
        const char* what;
        float x, y;  // canvas units from the bottom-left
        bool drawn;
        Rgb colour;
    };
    float right = canvasW;
    const HudProbe hud[] = {
        {"magenta badge", 140, 140, true, {1, 0, 1}},
        {"magenta badge, near its corner", 50, 50, true, {1, 0, 1}},
        {"just right of the badge", 255, 140, false, {}},
        {"just above the badge", 140, 255, false, {}},
        {"horizontal fill, filled left half", right - 340, 90, true, {1, 1, 0}},
        {"horizontal fill, empty right half", right - 140, 90, false, {}},
        {"radial fill, filled bottom-left quarter", right - 190, 250, true, {1, 1, 1}},
        {"radial fill, empty top-right quarter", right - 90, 350, false, {}},
        {"radial fill, empty top-left quarter", right - 190, 350, false, {}},
    };
    for (const HudProbe& h : hud) {
        auto [px, py] = hudPixel(h.x, h.y);
        Rgb c = png.at(px, py);
        if (h.drawn) EXPECT_TRUE(sameHue(c, h.colour) && brightness(c) > 0.6f) << h.what << ": " << c.r << " " << c.g << " " << c.b;
        else EXPECT_TRUE(sameHue(c, {0.25f, 0.63f, 0.25f})) << h.what << " shows " << c.r << " " << c.g << " " << c.b;
    }
}

TEST_P(Screenshot, TheHudIsDrawnWherePointersHitIt) {
    Png png = shoot(GetParam(), "screenshot-hits");
    if (skipped_) GTEST_SKIP() << "no display to render on (run under xvfb-run): " << skipReason_;
    ASSERT_GT(png.width, 0) << "no PNG written";
    layOutFixture(png.width, png.height);
    // The badge on the default canvas and the pad on a canvas that shrinks to fit a square reference.
    struct Element {
        const char* path;
        Rgb colour;
    };
    const Element elements[] = {{"HUD/Badge", {1, 0, 1}}, {"Pads/Pad", {0, 0, 1}}};
    // Screen points are pixels from the bottom-left; the PNG's rows run from the top.
    auto pixel = [&](float x, float y) { return png.at(static_cast<int>(x), png.height - 1 - static_cast<int>(y)); };
    for (const Element& e : elements) {
        const px::GameObject* object = px::scene().findPath(e.path);
        px::Rect r = screenRectOf(e.path);
        ASSERT_GT(r.size.x, 20) << e.path;
        ASSERT_GT(r.size.y, 20) << e.path;
        // Inside, 2 pixels in from each edge: drawn in the element's colour, and a touch hits it.
        for (float fx : {0.0f, 0.5f, 1.0f})
            for (float fy : {0.0f, 0.5f, 1.0f}) {
                float x = r.min.x + 2 + (r.size.x - 4) * fx, y = r.min.y + 2 + (r.size.y - 4) * fy;
                Rgb c = pixel(x, y);
                EXPECT_TRUE(sameHue(c, e.colour)) << e.path << " not drawn at " << x << "," << y << ": " << c.r << " " << c.g << " " << c.b;
                EXPECT_EQ(px::ui().raycast({x, y}), object) << e.path << " not hit at " << x << "," << y;
            }
        // Outside, 3 pixels beyond each edge: neither drawn nor hit.
        const px::Vec2 outside[] = {{r.min.x - 3, r.center().y}, {r.max().x + 3, r.center().y},
                                    {r.center().x, r.min.y - 3}, {r.center().x, r.max().y + 3}};
        for (px::Vec2 p : outside) {
            Rgb c = pixel(p.x, p.y);
            EXPECT_FALSE(sameHue(c, e.colour)) << e.path << " drawn beyond its edge at " << p.x << "," << p.y;
            EXPECT_NE(px::ui().raycast(p), object) << e.path << " hit beyond its edge at " << p.x << "," << p.y;
        }
    }
}

// The default portrait window, and a landscape one to show the HUD and the camera follow the aspect.
INSTANTIATE_TEST_SUITE_P(Sizes, Screenshot, ::testing::Values("", "800x450"),
                         [](const auto& info) { return info.param.empty() ? std::string("Default") : std::string("Landscape"); });

TEST(ScreenshotErrors, AnUnwritableFileIsReportedByName) {
    std::string dir = test::tempDir("screenshot-bad");
    auto r = test::runPhalanx({"--screenshot", dir + "/missing/folder/shot.png", "--frames", "1", "--scene",
                               test::fixture("scenes/render.json"), "--data-dir", dir + "/data"});
    if (r.status == 3) GTEST_SKIP() << "no display to render on: " << r.output;
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("cannot write the screenshot '" + dir + "/missing/folder/shot.png'"), std::string::npos) << r.output;
}

}  // namespace

#endif  // PHALANX_HAS_RENDER
