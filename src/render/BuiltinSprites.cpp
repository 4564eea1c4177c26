#include "render/BuiltinSprites.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace render {

namespace {

// An image white in colour whose alpha is coverage(x, y) for the pixel centre, x and y in -1..1.
Image coverageImage(int size, const std::function<float(float, float, float)>& coverage) {
    Image img;
    img.width = img.height = size;
    img.pixels.resize(static_cast<size_t>(size) * size * 4);
    float pixel = 2.0f / size;  // one pixel in -1..1 units, for antialiased edges
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float fx = (x + 0.5f) / size * 2 - 1, fy = (y + 0.5f) / size * 2 - 1;
            float a = std::clamp(coverage(fx, fy, pixel), 0.0f, 1.0f);
            std::uint8_t* p = &img.pixels[(static_cast<size_t>(y) * size + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<std::uint8_t>(std::lround(a * 255));
        }
    return img;
}

// 1 inside, 0 outside, a one-pixel ramp at the edge of a signed distance (negative inside).
float edge(float distance, float pixel) { return 0.5f - distance / pixel; }

}  // namespace

std::optional<SpriteImage> builtinSprite(std::string_view name) {
    SpriteImage s;
    if (name.empty() || name == "white") {
        s.image.width = s.image.height = 4;
        s.image.pixels.assign(4 * 4 * 4, 255);
        return s;
    }
    if (name == "circle") {
        s.image = coverageImage(128, [](float x, float y, float px) { return edge(std::hypot(x, y) - 1 + px, px); });
        return s;
    }
    if (name == "ring") {
        s.image = coverageImage(256, [](float x, float y, float px) {
            float r = std::hypot(x, y);
            return edge(std::fabs(r - 0.9f) - 0.08f, px);
        });
        return s;
    }
    if (name == "softCircle") {
        s.image = coverageImage(64, [](float x, float y, float) {
            float r = std::min(1.0f, std::hypot(x, y));
            float t = 1 - r;
            return t * t * (3 - 2 * t);
        });
        return s;
    }
    if (name == "rounded") {
        // 64 px square with 24 px corner radius; the nine-slice border keeps the corners.
        const float radius = 24.0f / 32.0f;
        s.image = coverageImage(64, [radius](float x, float y, float px) {
            float qx = std::max(std::fabs(x) - (1 - radius), 0.0f), qy = std::max(std::fabs(y) - (1 - radius), 0.0f);
            return edge(std::hypot(qx, qy) - radius + px, px);
        });
        s.borderLeft = s.borderBottom = s.borderRight = s.borderTop = 24;
        return s;
    }
    return std::nullopt;
}

}  // namespace render
