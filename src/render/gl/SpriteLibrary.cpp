/*
 * Finds the picture for a name, uploads it as a texture and keeps it for the life of the library.
 * A lookup tries the cache, then the built-in shapes, then a PNG under the assets folder, and
 * falls back to the built-in white picture. Uploading needs a current GL context and turns the
 * rows over on the way.
 */
#include "render/gl/SpriteLibrary.h"

#include "platform/services/Log.h"
#include "render/BuiltinSprites.h"

#include <cstring>
#include <filesystem>

// Third-party single-file libraries: their own warnings are not ours to fix.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace render::gl {

// GL takes the first row as the bottom one, so rows are copied in reverse: with height 4, row 0
// receives source row 3. The image must hold width * height * 4 bytes.
Texture uploadImage(const Image& image, bool mipmaps) {
    Texture texture = Texture::create();
    std::vector<std::uint8_t> bottomUp(image.pixels.size());
    size_t row = static_cast<size_t>(image.width) * 4;
    for (int y = 0; y < image.height; ++y)
        std::memcpy(&bottomUp[static_cast<size_t>(y) * row], &image.pixels[static_cast<size_t>(image.height - 1 - y) * row], row);
    glBindTexture(GL_TEXTURE_2D, texture.id());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (mipmaps) {
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    } else {
        // GL's default minifying filter expects mipmaps, and a texture without them would be
        // incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    return texture;
}

namespace {

std::optional<SpriteImage> loadPng(const std::string& file) {
    int w = 0, h = 0, channels = 0;
    // The last argument asks for four channels whatever the file holds; channels receives the
    // file's own count.
    stbi_uc* data = stbi_load(file.c_str(), &w, &h, &channels, 4);
    if (!data) {
        px::log().error("sprite file '{}' cannot be read: {}", file, stbi_failure_reason());
        return std::nullopt;
    }
    SpriteImage s;
    s.image.width = w;
    s.image.height = h;
    s.image.pixels.assign(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    return s;
}

}  // namespace

const SpriteTexture& SpriteLibrary::get(const std::string& name, const std::string& resourcePath) {
    auto it = sprites_.find(resourcePath);
    // Fallbacks are cached too, so a file added later is not picked up while the library lives.
    if (it != sprites_.end()) return it->second;

    std::optional<SpriteImage> image = builtinSprite(name);
    if (!image) {
        std::filesystem::path relative = std::filesystem::path(resourcePath + ".png").lexically_normal();
        std::string file = (std::filesystem::path(assets_) / relative).string();
        // The check works on the normalised path: "sprites/../../x" becomes "../x.png" and is
        // refused, while "a/../b" becomes "b.png" and passes. An absolute path is refused because
        // joining it would replace the assets folder.
        bool inside = !relative.empty() && relative.is_relative() && *relative.begin() != "..";
        if (!inside) px::log().error("image '{}' leaves the assets folder; drawn as a plain rectangle", resourcePath);
        else if (!assets_.empty() && std::filesystem::exists(file)) image = loadPng(file);
        else px::log().error("image '{}' is unknown (no built-in shape and no file {}); drawn as a plain rectangle", name, file);
    }
    // The white shape must exist among the built-ins, because image is dereferenced below without
    // another check.
    if (!image) image = builtinSprite("white");

    SpriteTexture sprite;
    sprite.texture = uploadImage(image->image, true);
    sprite.width = image->image.width;
    sprite.height = image->image.height;
    sprite.borderLeft = image->borderLeft;
    sprite.borderBottom = image->borderBottom;
    sprite.borderRight = image->borderRight;
    sprite.borderTop = image->borderTop;
    // References into an unordered_map survive rehashing, and nothing in the class erases entries,
    // so callers may keep the result as long as the library exists.
    return sprites_.emplace(resourcePath, std::move(sprite)).first->second;
}

}  // namespace render::gl
