#pragma once
// Sprite textures by name: the built-in shapes, then PNG files in the assets folder: a sprite name
// "Knob" is "sprites/Knob.png", a mesh texture is its resource path plus ".png". A name that is neither
// (or a path that leaves the assets folder) is reported once in the log and drawn as a plain rectangle.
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
    explicit SpriteLibrary(std::string assetsFolder) : assets_(std::move(assetsFolder)) {}
    // A sprite by name (Image.sprite, SpriteRenderer.sprite, particles).
    const SpriteTexture& sprite(const std::string& name) { return get(name, "sprites/" + name); }
    // A texture by resource path (MeshRenderer.texture).
    const SpriteTexture& texture(const std::string& resourcePath) { return get(resourcePath, resourcePath); }

private:
    const SpriteTexture& get(const std::string& name, const std::string& resourcePath);
    std::string assets_;
    std::unordered_map<std::string, SpriteTexture> sprites_;
};

}  // namespace render::gl
