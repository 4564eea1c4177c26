/*
 * Each wrapper holds one GL object name and frees it through a traits struct that supplies the
 * calls for its kind of object. Name 0 means no object, so empty, moved-from and reset wrappers
 * delete nothing. The aliases at the end are distinct types, so a texture can't be assigned to a
 * buffer.
 */
#pragma once
// Owning wrappers for GL object names: each deletes its object when it goes out of scope and
// moves like a unique_ptr. They need the GL context current when they are made and destroyed.
#include "render/gl/Gl.h"

#include <utility>

namespace render::gl {

template <class Traits>
class Handle {
public:
    Handle() = default;
    // Takes ownership: no other handle may hold the same name, or both would delete it.
    explicit Handle(GLuint id) : id_(id) {}
    ~Handle() { reset(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    Handle(Handle&& o) noexcept : id_(std::exchange(o.id_, 0)) {}
    Handle& operator=(Handle&& o) noexcept {
        // Without this test, a handle holding 5 that is moved onto itself would delete 5 and end
        // up holding 0.
        if (this != &o) {
            reset();
            id_ = std::exchange(o.id_, 0);
        }
        return *this;
    }

    static Handle create() { return Handle(Traits::create()); }
    GLuint id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }
    void reset() {
        if (id_) Traits::destroy(id_);
        // Makes a repeated reset harmless, such as the destructor's after an explicit one.
        id_ = 0;
    }

private:
    GLuint id_ = 0;
};

struct BufferTraits {
    static GLuint create() { GLuint id = 0; glGenBuffers(1, &id); return id; }
    static void destroy(GLuint id) { glDeleteBuffers(1, &id); }
};
struct VertexArrayTraits {
    static GLuint create() { GLuint id = 0; glGenVertexArrays(1, &id); return id; }
    static void destroy(GLuint id) { glDeleteVertexArrays(1, &id); }
};
struct TextureTraits {
    static GLuint create() { GLuint id = 0; glGenTextures(1, &id); return id; }
    static void destroy(GLuint id) { glDeleteTextures(1, &id); }
};
struct FramebufferTraits {
    static GLuint create() { GLuint id = 0; glGenFramebuffers(1, &id); return id; }
    static void destroy(GLuint id) { glDeleteFramebuffers(1, &id); }
};
struct RenderbufferTraits {
    static GLuint create() { GLuint id = 0; glGenRenderbuffers(1, &id); return id; }
    static void destroy(GLuint id) { glDeleteRenderbuffers(1, &id); }
};
// A shader needs its stage to be created, so there is no create() here; Handle::create() is only
// instantiated if called.
struct ShaderTraits {
    static void destroy(GLuint id) { glDeleteShader(id); }
};
struct ProgramTraits {
    static void destroy(GLuint id) { glDeleteProgram(id); }
};

using Buffer = Handle<BufferTraits>;
using VertexArray = Handle<VertexArrayTraits>;
using Texture = Handle<TextureTraits>;
using Framebuffer = Handle<FramebufferTraits>;
using Renderbuffer = Handle<RenderbufferTraits>;
using Shader = Handle<ShaderTraits>;
using Program = Handle<ProgramTraits>;

}  // namespace render::gl
