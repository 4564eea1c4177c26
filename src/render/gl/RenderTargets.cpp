/*
 * Builds the framebuffers drawn into besides the window and reads the off-screen one back as an
 * image. The constructors check completeness and throw RenderError when the driver refuses, so an
 * object that exists can be drawn to. A caller binds a target, which also sets the viewport,
 * draws, and then samples the depth texture or calls read(). A successful constructor and read()
 * leave framebuffer 0 bound. The code needs a current GL context.
 */
#include "render/gl/RenderTargets.h"

#include "render/RenderError.h"

#include <string>

namespace render::gl {

ShadowMap::ShadowMap(int size) : size_(size), depth_(Texture::create()), fbo_(Framebuffer::create()) {
    glBindTexture(GL_TEXTURE_2D, depth_.id());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    // With comparison on, linear filtering blends the results of four depth tests, which the lit
    // shader's soft edge relies on. The filter must not ask for mipmaps, because level 0 is the
    // one level uploaded.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_.id());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_.id(), 0);
    // There is no colour attachment, so colour drawing and reading are switched off; otherwise the
    // framebuffer may be reported incomplete.
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        throw RenderError("the driver cannot make a " + std::to_string(size) + " px shadow map");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void ShadowMap::bindForDrawing() const {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_.id());
    glViewport(0, 0, size_, size_);
}

OffscreenTarget::OffscreenTarget(int width, int height, int samples) : width_(width), height_(height) {
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    if (samples > maxSamples) samples = maxSamples;
    // Multisampling is given up before the target is: a request for 8 samples on a driver with a
    // limit of 4 tries 4, then 0, and throws when that fails too.
    if (!build(samples) && !build(0))
        throw RenderError("the driver cannot make a " + std::to_string(width) + "x" + std::to_string(height) +
                          " off-screen target");
}

bool OffscreenTarget::build(int samples) {
    // Stored before the attempt, so after a fallback samples_ holds 0 and read() takes the direct
    // path.
    samples_ = samples;
    drawFbo_ = Framebuffer::create();
    color_ = Renderbuffer::create();
    depth_ = Renderbuffer::create();
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_.id());
    glBindRenderbuffer(GL_RENDERBUFFER, color_.id());
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width_, height_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_.id());
    glBindRenderbuffer(GL_RENDERBUFFER, depth_.id());
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width_, height_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_.id());
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Multisampled pixels cannot be read directly, so a single-sampled colour buffer of the same
    // size and format receives the resolve. Depth is not resolved.
    if (ok && samples > 0) {
        resolveFbo_ = Framebuffer::create();
        resolveColor_ = Renderbuffer::create();
        glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_.id());
        glBindRenderbuffer(GL_RENDERBUFFER, resolveColor_.id());
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor_.id());
        ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return ok;
}

void OffscreenTarget::bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_.id());
    glViewport(0, 0, width_, height_);
}

Image OffscreenTarget::read() const {
    if (samples_ > 0) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFbo_.id());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_.id());
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_.id());
    } else {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFbo_.id());
    }
    Image image = readFramebuffer(width_, height_);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return image;
}

}  // namespace render::gl
