#pragma once
// A mesh uploaded to the GPU: one vertex array with position (location 0), normal (1) and uv (2),
// drawn whole or one part at a time (each part with its own material), as many copies at once as
// there are instances: each instance gives its world matrix (locations 3 to 6), normal matrix (7 to 9)
// and colour (10).
#include "render/MeshBuilder.h"
#include "render/gl/GlHandle.h"

#include <vector>

namespace render::gl {

struct Instance {
    float model[16];  // column-major
    float normal[9];  // column-major 3 x 3: the model's inverse transpose
    float color[4];
};

class GpuMesh {
public:
    explicit GpuMesh(const MeshData& data);
    // One copy per instance of `instances` (an array buffer of Instance records), from `first` on.
    // `part` kWhole draws all parts.
    static constexpr size_t kWhole = ~size_t{0};
    void drawInstances(size_t part, GLuint instances, size_t first, size_t count) const;
    size_t partCount() const { return parts_.size(); }

private:
    VertexArray vao_;
    Buffer vertices_;
    Buffer indices_;
    GLsizei indexCount_ = 0;
    std::vector<MeshPart> parts_;
};

}  // namespace render::gl
