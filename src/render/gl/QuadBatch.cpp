/*
 * Collects textured quads on the CPU and draws them with as few calls as their order allows.
 * quad() and rect() append vertices and indices and extend or open a run of equal texture, blend
 * and mode. flush() uploads everything, issues one draw per run and empties the batch for reuse.
 */
#include "render/gl/QuadBatch.h"

#include <cstddef>

namespace render::gl {

QuadBatch::QuadBatch() : vao_(VertexArray::create()), vbo_(Buffer::create()), ibo_(Buffer::create()) {
    glBindVertexArray(vao_.id());
    glBindBuffer(GL_ARRAY_BUFFER, vbo_.id());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_.id());
    auto attribute = [](GLuint index, GLint size, size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), reinterpret_cast<void*>(offset));
    };
    attribute(0, 3, offsetof(QuadVertex, position));
    attribute(1, 2, offsetof(QuadVertex, uv));
    attribute(2, 4, offsetof(QuadVertex, color));
    // Reads four floats starting at mode: quad() fills them with the mode, param and two zeros.
    attribute(3, 4, offsetof(QuadVertex, mode));
    attribute(4, 2, offsetof(QuadVertex, local));
    glBindVertexArray(0);
}

void QuadBatch::quad(GLuint texture, Blend blend, const Vec3 (&corners)[4], const Vec2 (&uvs)[4], Color color, QuadMode mode,
                     float param) {
    static const Vec2 locals[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Indices count from the start of the batch, so the third quad has base 8 and uses 8, 9, 10
    // and 8, 10, 11.
    auto base = static_cast<std::uint32_t>(vertices_.size());
    for (int i = 0; i < 4; ++i)
        vertices_.push_back({corners[i], uvs[i], color, static_cast<float>(mode), param, 0, 0, locals[i]});
    auto first = static_cast<GLsizei>(indices_.size());
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    // Only the last run may grow, since joining an earlier one would change the order of
    // overlapping quads. Textures A, A, B, A give runs of 12, 6 and 6 indices.
    if (!runs_.empty() && runs_.back().texture == texture && runs_.back().blend == blend && runs_.back().mode == mode)
        runs_.back().indexCount += 6;
    else
        runs_.push_back({texture, blend, mode, first, 6});
}

void QuadBatch::rect(GLuint texture, Blend blend, float x0, float y0, float x1, float y1, float u0, float v0, float u1,
                     float v1, Color color, QuadMode mode, float param) {
    const Vec3 corners[4] = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
    const Vec2 uvs[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    quad(texture, blend, corners, uvs, color, mode, param);
}

// Returns the number of draw calls made, 0 for an empty batch. Blending stays enabled afterwards.
int QuadBatch::flush(std::vector<ShaderProgram>& programs, const Mat4& viewProj) {
    if (vertices_.empty()) return 0;
    ShaderProgram* current = nullptr;
    unsigned prepared = 0;  // a bit per mode whose program has this flush's uniforms
    glBindVertexArray(vao_.id());
    // Fresh storage each flush, so the driver never waits on the previous frame's draw.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_.id());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(QuadVertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    // No bind is needed for the index buffer, because the vertex array bound above carries it; the
    // GL_ARRAY_BUFFER binding is not part of that state.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(std::uint32_t)), indices_.data(),
                 GL_STREAM_DRAW);
    glEnable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);
    for (const Run& run : runs_) {
        // Additive runs add colour scaled by alpha and leave the target's alpha unchanged.
        if (run.blend == Blend::Additive) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glBindTexture(GL_TEXTURE_2D, run.texture);
        const auto mode = static_cast<size_t>(run.mode);
        // The mode's numeric value is the index into programs; at() throws if there is no program
        // for it.
        ShaderProgram& program = programs.at(mode);
        if (&program != current) {
            program.use();
            current = &program;
            // Uniform values stay with their program, so returning to a mode within one flush need
            // not set them again.
            if (!(prepared & (1u << mode))) {
                program.set("u_viewProj", viewProj);
                program.set("u_texture", 0);
                prepared |= 1u << mode;
            }
        }
        // The offset is in bytes: a run starting at index 12 begins at byte 48.
        glDrawElements(GL_TRIANGLES, run.indexCount, GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<size_t>(run.firstIndex) * sizeof(std::uint32_t)));
    }
    int calls = static_cast<int>(runs_.size());
    vertices_.clear();
    indices_.clear();
    runs_.clear();
    return calls;
}

}  // namespace render::gl
