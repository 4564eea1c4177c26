#pragma once
// A mesh uploaded to the GPU: one vertex array with position (location 0), normal (1) and uv (2),
// drawn whole or one part at a time (each part with its own material).
#include "render/MeshBuilder.h"
#include "render/gl/GlHandle.h"

#include <vector>

namespace render::gl {

class GpuMesh {
public:
    explicit GpuMesh(const MeshData& data);
    void draw() const;
    void drawPart(size_t part) const;
    size_t partCount() const { return parts_.size(); }

private:
    VertexArray vao_;
    Buffer vertices_;
    Buffer indices_;
    GLsizei indexCount_ = 0;
    std::vector<MeshPart> parts_;
};

}  // namespace render::gl
