#pragma once
// Collects unlit quads (sprites, particles, canvas images, glyphs) and draws them in submission order,
// one draw call per run of quads that share a texture, a blend mode and a quad mode (each mode has a
// program of its own, so a sprite's fragments never pay for the text's or the radial fill's work).
#include "render/RenderMath.h"
#include "render/gl/GlHandle.h"
#include "render/gl/ShaderProgram.h"

#include <vector>

namespace render::gl {

enum class QuadMode { Textured = 0, Text = 1, RadialFill = 2 };
enum class Blend { Alpha, Additive };

struct QuadVertex {
    Vec3 position;
    Vec2 uv;
    Color color;
    float mode, param, unused0, unused1;
    Vec2 local;  // 0..1 across the quad, for radial fills
};

class QuadBatch {
public:
    QuadBatch();

    // Corners in order bottom-left, bottom-right, top-right, top-left, with their uvs.
    void quad(GLuint texture, Blend blend, const Vec3 (&corners)[4], const Vec2 (&uvs)[4], Color color,
              QuadMode mode = QuadMode::Textured, float param = 0);
    // An axis-aligned rectangle in the batch's plane (z = 0), uv from (u0, v0) at the bottom-left.
    void rect(GLuint texture, Blend blend, float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
              Color color, QuadMode mode = QuadMode::Textured, float param = 0);

    bool empty() const { return vertices_.empty(); }
    // Draws everything collected with the given transform and clears the batch. Leaves blending on.
    // Returns the number of draw calls.
    // `programs` holds one program per QuadMode, in the enum's order.
    int flush(std::vector<ShaderProgram>& programs, const Mat4& viewProj);

private:
    struct Run {
        GLuint texture;
        Blend blend;
        QuadMode mode;
        GLsizei firstIndex, indexCount;
    };
    std::vector<QuadVertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<Run> runs_;
    VertexArray vao_;
    Buffer vbo_;
    Buffer ibo_;
};

}  // namespace render::gl
