#pragma once
// Framebuffers the renderer draws into besides the window: the light's shadow map and the
// off-screen target of screenshots.
#include "render/Image.h"
#include "render/gl/GlHandle.h"

namespace render::gl {

// A square depth texture sampled with hardware comparison (sampler2DShadow).
class ShadowMap {
public:
    explicit ShadowMap(int size);
    void bindForDrawing() const;
    GLuint texture() const { return depth_.id(); }
    int size() const { return size_; }

private:
    int size_;
    Texture depth_;
    Framebuffer fbo_;
};

// A colour + depth target of a fixed size, multisampled where the driver allows, resolved on read.
class OffscreenTarget {
public:
    // Throws RenderError when the driver cannot make a target of this size.
    OffscreenTarget(int width, int height, int samples);
    void bind() const;
    Image read() const;
    int width() const { return width_; }
    int height() const { return height_; }

private:
    bool build(int samples);
    int width_, height_;
    int samples_ = 0;
    Framebuffer drawFbo_;
    Renderbuffer color_;
    Renderbuffer depth_;
    Framebuffer resolveFbo_;
    Renderbuffer resolveColor_;
};

}  // namespace render::gl
