/*
 * Uploads vertices once into a static buffer and records their layout in a vertex array, so
 * drawing needs only bind() and vertexCount(). Both constructors put position, normal and uv at
 * attributes 0 to 2; batch vertices add colour and emission at 3 and 4. These numbers must match
 * the inputs of the shaders that draw the mesh.
 */
#include "engine/render/gpu_mesh.h"

#include <cstddef>

namespace eng {

namespace {
// With a buffer bound to GL_ARRAY_BUFFER, GL reads the pointer argument as a byte offset into it.
void* offset(size_t bytes) { return reinterpret_cast<void*>(bytes); }
} // namespace

GpuMesh::GpuMesh(const PrimitiveMesh& mesh) : m_count(static_cast<GLsizei>(mesh.vertices.size())) {
    glGenVertexArrays(1, &m_vao);
    glGenBuffers(1, &m_vbo);
    glBindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    glBufferData(GL_ARRAY_BUFFER, mesh.vertices.size() * sizeof(MeshVertex), mesh.vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // Captures the buffer bound at this moment into the vertex array, so both must be bound before
    // it.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), offset(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), offset(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), offset(offsetof(MeshVertex, uv)));
    glBindVertexArray(0);
}

GpuMesh::GpuMesh(const std::vector<BatchVertex>& v) : m_count(static_cast<GLsizei>(v.size())), m_coloured(true) {
    glGenVertexArrays(1, &m_vao);
    glGenBuffers(1, &m_vbo);
    glBindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    glBufferData(GL_ARRAY_BUFFER, v.size() * sizeof(BatchVertex), v.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(BatchVertex), offset(offsetof(BatchVertex, px)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(BatchVertex), offset(offsetof(BatchVertex, nx)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(BatchVertex), offset(offsetof(BatchVertex, u)));
    glEnableVertexAttribArray(3);
    // GL_TRUE normalises the bytes: 255 reaches the shader as 1.0, 128 as about 0.502.
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(BatchVertex), offset(offsetof(BatchVertex, color)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(BatchVertex),
                          offset(offsetof(BatchVertex, emission)));
    glBindVertexArray(0);
}

GpuMesh::~GpuMesh() {
    glDeleteBuffers(1, &m_vbo);
    glDeleteVertexArrays(1, &m_vao);
}

} // namespace eng
