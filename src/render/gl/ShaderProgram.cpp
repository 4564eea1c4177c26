/*
 * Turns a vertex and a fragment body into a linked GL program and caches its uniform locations.
 * The constructor puts the version header before each body, compiles both, links them, and throws
 * with the driver's log if a step fails. Later set() calls go through uniform() and write to
 * whichever program is current, so use() must come first.
 */
#include "render/gl/ShaderProgram.h"

#include "render/RenderError.h"

#include <string>

namespace render::gl {

std::string_view shaderHeader() {
    // A GLES 3.0 / WebGL 2 port swaps this for "#version 300 es" plus default precisions.
    return "#version 330 core\n";
}

namespace {

Shader compile(std::string_view programName, GLenum stage, std::string_view body) {
    std::string source(shaderHeader());
    source += body;
    Shader shader(glCreateShader(stage));
    const char* text = source.c_str();
    glShaderSource(shader.id(), 1, &text, nullptr);
    glCompileShader(shader.id());
    GLint ok = 0;
    glGetShaderiv(shader.id(), GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader.id(), GL_INFO_LOG_LENGTH, &length);
        // GL counts the terminating zero in the length and reports 0 when there is no log, so the
        // buffer is kept at one byte or more.
        std::string log(static_cast<size_t>(length > 1 ? length : 1), '\0');
        glGetShaderInfoLog(shader.id(), length, nullptr, log.data());
        throw RenderError("shader '" + std::string(programName) + "' (" +
                          (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + ") does not compile: " + log);
    }
    return shader;
}

}  // namespace

ShaderProgram::ShaderProgram(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource)
    : name_(name), program_(glCreateProgram()) {
    Shader vs = compile(name, GL_VERTEX_SHADER, vertexSource);
    Shader fs = compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    glAttachShader(program_.id(), vs.id());
    glAttachShader(program_.id(), fs.id());
    glLinkProgram(program_.id());
    GLint ok = 0;
    glGetProgramiv(program_.id(), GL_LINK_STATUS, &ok);
    // The linked program keeps its own executable, while a shader still attached would stay in
    // memory after its deletion.
    glDetachShader(program_.id(), vs.id());
    glDetachShader(program_.id(), fs.id());
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(program_.id(), GL_INFO_LOG_LENGTH, &length);
        std::string log(static_cast<size_t>(length > 1 ? length : 1), '\0');
        glGetProgramInfoLog(program_.id(), length, nullptr, log.data());
        throw RenderError("shader '" + name_ + "' does not link: " + log);
    }
}

GLint ShaderProgram::uniform(const char* name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    GLint location = glGetUniformLocation(program_.id(), name);
    // A name that is missing, or that the GLSL compiler dropped as unused, is cached as -1 too.
    // The glUniform calls silently ignore that location, so setting a uniform a variant does not
    // use does no harm.
    uniforms_.emplace(name, location);
    return location;
}

}  // namespace render::gl
