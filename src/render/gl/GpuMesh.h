#pragma once
// A mesh uploaded to the GPU: one vertex array with position (location 0), normal (1) and uv (2).
#include "render/MeshBuilder.h"
#include "render/gl/GlHandle.h"

namespace render::gl {

class GpuMesh {
public:
    explicit GpuMesh(const MeshData& data);
    void draw() const;

private:
    VertexArray vao_;
    Buffer vertices_;
    Buffer indices_;
    GLsizei indexCount_ = 0;
};

}  // namespace render::gl
