/*
 * Copies GL's bottom-up pixels into a top-down Image and encodes an Image as PNG, turning a failed
 * write into a RenderError.
 */
#include "render/Image.h"

#include "render/RenderError.h"

#include "render/gl/Gl.h"

#include <cerrno>
#include <cstring>

// Third-party single-file libraries: their own warnings are not ours to fix.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace render {

Image readFramebuffer(int width, int height) {
    Image image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<size_t>(width) * height * 4);
    std::vector<std::uint8_t> bottomUp(image.pixels.size());
    // An alignment of 1 leaves no padding between rows, which the row arithmetic below counts on.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    size_t row = static_cast<size_t>(width) * 4;
    // GL returns the bottom row first: at height 3, image row 0 comes from bottomUp row 2.
    for (int y = 0; y < height; ++y)
        std::memcpy(&image.pixels[static_cast<size_t>(y) * row], &bottomUp[static_cast<size_t>(height - 1 - y) * row], row);
    return image;
}

void writePng(const std::string& file, const Image& image) {
    // Cleared so that an errno left by an earlier call is not reported as the reason here.
    errno = 0;
    if (!stbi_write_png(file.c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4)) {
        std::string reason = errno ? std::strerror(errno) : "write failed";
        throw RenderError("cannot write the screenshot '" + file + "': " + reason);
    }
}

}  // namespace render
