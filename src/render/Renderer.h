#pragma once
// Draws a DrawList with OpenGL 3.3 (keeping to what OpenGL ES 3.0 also has): a shadow pass from the
// directional light, lit meshes, sprites, particles, world-space canvases, then the HUD on top.
#include "render/DrawList.h"
#include "render/FontAtlas.h"
#include "render/Image.h"
#include "render/RendererDefaults.h"
#include "render/Window.h"

#include <memory>
#include <string>

namespace render {

struct RendererOptions {
    std::string boldFontFile = kDefaultBoldFont;
    std::string regularFontFile = kDefaultRegularFont;
    std::string assetsFolder;  // sprites/<name>.png and mesh textures live here; empty for built-in shapes only
    int shadowMapSize = 2048;
    int screenshotSamples = 4;  // multisampling of off-screen targets
};

struct FrameStats {
    int drawCalls = 0;
    int meshes = 0;
    int quads = 0;
};

class Renderer {
public:
    // Needs the GL context of a Window current. Throws RenderError naming the font file when a font is
    // missing, or the shader when one does not build.
    explicit Renderer(const RendererOptions& options = {});
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draws one frame into the framebuffer bound now (the window's is 0) of the given size in pixels.
    void draw(const DrawList& list, PixelSize target);
    // Draws one frame into an off-screen target of the given size.
    void drawOffscreen(const DrawList& list, PixelSize size);
    // The off-screen target's last frame; an empty image before the first drawOffscreen.
    Image readOffscreen() const;
    Image drawToImage(const DrawList& list, PixelSize size) {
        drawOffscreen(list, size);
        return readOffscreen();
    }

    const FrameStats& stats() const;
    const FontAtlas& font(bool bold) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace render
