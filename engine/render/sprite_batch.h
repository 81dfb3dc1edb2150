// SpriteBatch: coloured, textured quads gathered into one vertex buffer and drawn in as few
// calls as the texture changes allow. Used for UI, text, 3D text and flares. Needs a current
// GL context; blending and depth state are the caller's (call flush() before changing them).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/gl.h"
#include "engine/render/gl_program.h"

namespace eng {

class SpriteBatch {
  public:
    enum class Mode { Texture = 0, Coverage = 1, Glow = 2, Plain = 3 };

    SpriteBatch();
    ~SpriteBatch();
    SpriteBatch(const SpriteBatch&) = delete;
    SpriteBatch& operator=(const SpriteBatch&) = delete;

    /// Starts drawing with MVP (the space the quad corners are given in).
    void begin(const Mat4& mvp);
    /// Uses TEXTURE (through SAMPLER) and MODE for the next quads.
    void setTexture(GLuint texture, Mode mode, GLuint sampler);
    /// A quad with corners C (top left, top right, bottom right, bottom left as the picture
    /// reads) showing the texture rectangle U0,V0 (top left) to U1,V1, tinted by COLOR.
    void quad(const Vec3 c[4], float u0, float v0, float u1, float v1, Color color);
    /// Draws what has been gathered.
    void flush();
    /// Quads drawn since the counter was last read.
    int takeQuadCount();

  private:
    struct Vertex {
        float x, y, z, u, v;
        uint8_t r, g, b, a;
    };
    GlProgram m_programs[4]; ///< one per mode: llvmpipe shades cheaper without branches
    GLuint m_vao = 0, m_vbo = 0, m_ibo = 0;
    std::vector<Vertex> m_verts;
    Mat4 m_mvp;
    GLuint m_texture = 0, m_sampler = 0;
    Mode m_mode = Mode::Texture;
    int m_quads = 0;
};

} // namespace eng
