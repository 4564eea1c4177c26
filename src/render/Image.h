#pragma once
// An RGBA picture in memory, rows top to bottom: what a screenshot reads back and writes as PNG.
#include <cstdint>
#include <string>
#include <vector>

namespace render {

struct Rgba8 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
};

struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4 bytes

    // x from the left, y from the top.
    Rgba8 at(int x, int y) const {
        const std::uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

// Reads the framebuffer bound for reading (width x height from the bottom-left) into a top-down image.
Image readFramebuffer(int width, int height);

// Writes a PNG; throws RenderError naming the file when it cannot be written.
void writePng(const std::string& file, const Image& image);

}  // namespace render
