/*
 * Copies mesh data into GL buffers once and then draws from them. The constructor records the
 * buffers and attribute layout in a vertex array, so a draw only has to bind that one object.
 */
#include "render/gl/GpuMesh.h"

#include <cstddef>
#include <cstdint>

namespace render::gl {

// The vertices and indices are uploaded and the part list is copied, so data may be discarded
// afterwards.
GpuMesh::GpuMesh(const MeshData& data)
    : vao_(VertexArray::create()), vertices_(Buffer::create()), indices_(Buffer::create()),
      indexCount_(static_cast<GLsizei>(data.indices.size())), parts_(data.parts) {
    glBindVertexArray(vao_.id());
    glBindBuffer(GL_ARRAY_BUFFER, vertices_.id());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Vertex)), data.vertices.data(),
                 GL_STATIC_DRAW);
    // The vertex array remembers this binding, so it must be made while vao_ is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_.id());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // Each attribute pointer also captures the buffer bound to GL_ARRAY_BUFFER at the time of the
    // call.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
    // Unbinding keeps later element buffer binds from altering this mesh.
    glBindVertexArray(0);
}

void GpuMesh::draw() const {
    glBindVertexArray(vao_.id());
    glDrawElements(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr);
}

void GpuMesh::drawPart(size_t part) const {
    // An index out of range throws std::out_of_range.
    const MeshPart& p = parts_.at(part);
    glBindVertexArray(vao_.id());
    // The last argument is a byte offset into the index buffer: firstIndex 36 gives 144.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(p.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<std::uintptr_t>(p.firstIndex) * sizeof(std::uint32_t)));
}

}  // namespace render::gl
