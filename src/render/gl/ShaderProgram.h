#pragma once
// A linked vertex + fragment program. Sources are written in the GLSL subset that GLSL ES 3.00 shares
// with GLSL 3.30; only the header line (version and precision) differs per platform.
#include "render/RenderMath.h"
#include "render/gl/GlHandle.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace render::gl {

// The first lines of every shader on this platform.
std::string_view shaderHeader();

class ShaderProgram {
public:
    // Compiles and links; throws RenderError with the program name and the driver's log on failure.
    ShaderProgram(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource);

    void use() const { glUseProgram(program_.id()); }
    GLint uniform(const char* name);

    void set(const char* name, int v) { glUniform1i(uniform(name), v); }
    void set(const char* name, float v) { glUniform1f(uniform(name), v); }
    void set(const char* name, Vec2 v) { glUniform2f(uniform(name), v.x, v.y); }
    void set(const char* name, Vec3 v) { glUniform3f(uniform(name), v.x, v.y, v.z); }
    void set(const char* name, Color c) { glUniform4f(uniform(name), c.r, c.g, c.b, c.a); }
    void set(const char* name, const Mat4& m) { glUniformMatrix4fv(uniform(name), 1, GL_FALSE, m.data()); }

private:
    std::string name_;
    Program program_;
    std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace render::gl
