#pragma once
// Sprite textures by name: the built-in shapes, then PNG files "<name>.png" in the sprite folder
// (assets/sprites). A name that is neither is reported once in the log and drawn as a plain rectangle.
#include "render/Image.h"
#include "render/gl/GlHandle.h"

#include <string>
#include <unordered_map>

namespace render::gl {

struct SpriteTexture {
    Texture texture;
    int width = 0, height = 0;
    float borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0;  // nine-slice, pixels
    bool sliced() const { return borderLeft + borderBottom + borderRight + borderTop > 0; }
};

// Uploads a top-down RGBA image with mipmaps; row 0 lands at v = 1, so v runs up as in the UI.
Texture uploadImage(const Image& image, bool mipmaps);

class SpriteLibrary {
public:
    explicit SpriteLibrary(std::string folder) : folder_(std::move(folder)) {}
    const SpriteTexture& get(const std::string& name);

private:
    std::string folder_;
    std::unordered_map<std::string, SpriteTexture> sprites_;
};

}  // namespace render::gl
