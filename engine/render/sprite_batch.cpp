/*
 * Gathers quads on the CPU while matrix, texture, mode and sampler stay the same, and draws each
 * such run with one indexed call. begin() and setTexture() flush what is pending before they
 * change that state, and quad() flushes when the run is full. The last run is drawn only by a
 * further flush(), since the destructor drops whatever is still gathered.
 */
#include "engine/render/sprite_batch.h"

#include <algorithm>

#include "engine/render/shader_sources.h"

namespace eng {

namespace {
// The index buffer is built once for this many quads, so a run must not exceed it: 65536 vertices,
// the highest index being 65535.
constexpr size_t kMaxQuads = 16384;
uint8_t toByte(float v) {
    // Adding a half rounds to nearest: 0.5 gives 128, not 127.
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}
} // namespace

SpriteBatch::SpriteBatch()
    : m_programs{GlProgram("sprite", shaders::kSpriteVertex, shaders::kSpriteFragment, "#define MODE 0\n"),
                 GlProgram("text", shaders::kSpriteVertex, shaders::kSpriteFragment, "#define MODE 1\n"),
                 GlProgram("glow", shaders::kSpriteVertex, shaders::kSpriteFragment, "#define MODE 2\n"),
                 GlProgram("plain", shaders::kSpriteVertex, shaders::kSpriteFragment, "#define MODE 3\n")} {
    glGenVertexArrays(1, &m_vao);
    glGenBuffers(1, &m_vbo);
    glGenBuffers(1, &m_ibo);
    // The vertex array records the attribute layout and the index buffer binding, so flush() need
    // not set them again; it must stay bound until both are in place.
    glBindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(20));
    std::vector<uint32_t> idx(kMaxQuads * 6);
    for (uint32_t q = 0; q < kMaxQuads; ++q) {
        uint32_t b = q * 4;
        // Corners 0 1 2 and 0 2 3 of each quad: the second quad gets 4 5 6 and 4 6 7.
        uint32_t tri[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
        std::copy(tri, tri + 6, &idx[q * 6]);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, idx.size() * sizeof(uint32_t), idx.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    for (GlProgram& p : m_programs) {
        p.use();
        glUniform1i(p.loc("uTex"), 0);
    }
}

SpriteBatch::~SpriteBatch() {
    glDeleteBuffers(1, &m_vbo);
    glDeleteBuffers(1, &m_ibo);
    glDeleteVertexArrays(1, &m_vao);
}

void SpriteBatch::begin(const Mat4& mvp) {
    // The matrix is read when a run is drawn, not when a quad is added, so pending quads must go
    // out under the old one.
    flush();
    m_mvp = mvp;
}

void SpriteBatch::setTexture(GLuint texture, Mode mode, GLuint sampler) {
    if (texture == m_texture && mode == m_mode && sampler == m_sampler) return;
    flush();
    m_texture = texture;
    m_mode = mode;
    m_sampler = sampler;
}

void SpriteBatch::quad(const Vec3 c[4], float u0, float v0, float u1, float v1, Color col) {
    if (m_verts.size() >= kMaxQuads * 4) flush();
    uint8_t r = toByte(col.r), g = toByte(col.g), b = toByte(col.b), a = toByte(col.a);
    m_verts.push_back({c[0].x, c[0].y, c[0].z, u0, v0, r, g, b, a});
    m_verts.push_back({c[1].x, c[1].y, c[1].z, u1, v0, r, g, b, a});
    m_verts.push_back({c[2].x, c[2].y, c[2].z, u1, v1, r, g, b, a});
    m_verts.push_back({c[3].x, c[3].y, c[3].z, u0, v1, r, g, b, a});
}

void SpriteBatch::flush() {
    if (m_verts.empty()) return;
    // The enum's values index the programs, so both must keep the same order.
    GlProgram& p = m_programs[static_cast<int>(m_mode)];
    p.use();
    glUniformMatrix4fv(p.loc("uMvp"), 1, GL_FALSE, m_mvp.data());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    glBindSampler(0, m_sampler);
    glBindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    // Fresh storage of just this run's size: the storage the frames still being drawn read is
    // kept by the driver until they are done, and a software rasterizer keeps one block per
    // run (dozens a frame: every texture change of the interface starts one), so a block
    // sized for the largest run would hold megabytes for a few quads each.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_verts.size() * sizeof(Vertex)), m_verts.data(),
                 GL_STREAM_DRAW);
    GLsizei quads = static_cast<GLsizei>(m_verts.size() / 4);
    glDrawElements(GL_TRIANGLES, quads * 6, GL_UNSIGNED_INT, nullptr);
    m_quads += quads;
    m_verts.clear();
    glBindVertexArray(0);
    // A sampler object overrides the parameters of whatever texture is bound to its unit, so it
    // must not linger for later drawing.
    glBindSampler(0, 0);
}

// Quads still waiting for flush() are not in the count.
int SpriteBatch::takeQuadCount() {
    int q = m_quads;
    m_quads = 0;
    return q;
}

} // namespace eng
