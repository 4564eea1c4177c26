/*
 * Uploads a mesh once into static buffers and then draws it instanced from a buffer that the
 * caller owns. The constructor records the vertex layout and the index buffer in the vertex array;
 * each draw adds only the instance pointers and picks the index range.
 */
#include "render/gl/GpuMesh.h"

#include <cstddef>
#include <cstdint>

namespace render::gl {

GpuMesh::GpuMesh(const MeshData& data)
    : vao_(VertexArray::create()), vertices_(Buffer::create()), indices_(Buffer::create()),
      indexCount_(static_cast<GLsizei>(data.indices.size())), parts_(data.parts) {
    // Bound first because the attribute setup and the element buffer binding below are stored in
    // it.
    glBindVertexArray(vao_.id());
    glBindBuffer(GL_ARRAY_BUFFER, vertices_.id());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Vertex)), data.vertices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_.id());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
    // The instance attributes: where they are read from is set at each draw.
    for (GLuint location = 3; location <= 10; ++location) {
        glEnableVertexAttribArray(location);
        // Divisor 1 advances the attribute once per instance instead of once per vertex.
        glVertexAttribDivisor(location, 1);
    }
    // Unbound so that a later element buffer binding elsewhere can't replace this mesh's.
    glBindVertexArray(0);
}

void GpuMesh::drawInstances(size_t part, GLuint instances, size_t first, size_t count) const {
    glBindVertexArray(vao_.id());
    // glVertexAttribPointer captures the buffer bound at the time, so this must precede the calls
    // below; locations 0 to 2 keep the mesh's own buffer.
    glBindBuffer(GL_ARRAY_BUFFER, instances);
    auto attribute = [first](GLuint location, GLint size, size_t offset) {
        // The starting instance goes into the byte offset: an Instance is 29 floats, 116 bytes, so
        // first = 10 starts reading at byte 1160.
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(first * sizeof(Instance) + offset));
    };
    // A matrix attribute takes one location per column: column 2 of the model is location 5, 32
    // bytes into the record.
    for (GLuint c = 0; c < 4; ++c) attribute(3 + c, 4, offsetof(Instance, model) + c * 4 * sizeof(float));
    for (GLuint c = 0; c < 3; ++c) attribute(7 + c, 3, offsetof(Instance, normal) + c * 3 * sizeof(float));
    attribute(10, 4, offsetof(Instance, color));
    GLsizei indices = indexCount_;
    std::uintptr_t start = 0;
    if (part != kWhole) {
        // Throws std::out_of_range for a part the mesh doesn't have.
        const MeshPart& p = parts_.at(part);
        indices = static_cast<GLsizei>(p.indexCount);
        // GL takes a byte offset into the index buffer here, so firstIndex 6 becomes 24.
        start = static_cast<std::uintptr_t>(p.firstIndex) * sizeof(std::uint32_t);
    }
    glDrawElementsInstanced(GL_TRIANGLES, indices, GL_UNSIGNED_INT, reinterpret_cast<void*>(start), static_cast<GLsizei>(count));
}

}  // namespace render::gl
