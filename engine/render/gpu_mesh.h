// GPU vertex buffers for the renderer: one per primitive mesh (position, normal, uv), and
// the larger buffers of static batches, whose vertices also carry colour and emission.
// Needs a current GL context.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/gl.h"
#include "engine/render/primitive_mesh.h"

namespace eng {

/// A vertex of a static batch: world-space position and normal, uv with the tiling applied.
struct BatchVertex {
    float px, py, pz;
    float nx, ny, nz;
    float u, v;
    uint8_t color[4];
    uint8_t emission[4];
};

class GpuMesh {
  public:
    /// Uploads MESH's triangles.
    explicit GpuMesh(const PrimitiveMesh& mesh);
    /// Uploads batch vertices.
    explicit GpuMesh(const std::vector<BatchVertex>& vertices);
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    void bind() const { glBindVertexArray(m_vao); }
    GLsizei vertexCount() const { return m_count; }
    /// True when the vertices carry colour and emission (static batches).
    bool hasVertexColour() const { return m_coloured; }

  private:
    GLuint m_vao = 0, m_vbo = 0;
    GLsizei m_count = 0;
    bool m_coloured = false;
};

} // namespace eng
