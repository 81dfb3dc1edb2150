// Offscreen framebuffers: colour + depth targets (optionally multisampled) that the 3D scene
// and the finished frame are drawn into, and the depth-only shadow map. Needs a current GL
// context; a framebuffer the driver rejects throws std::runtime_error.
#pragma once

#include "engine/render/gl.h"

namespace eng {

class RenderTarget {
  public:
    /// A W x H RGBA8 colour target with a 24-bit depth buffer; SAMPLES > 0 multisamples it.
    RenderTarget(int w, int h, int samples);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    GLuint fbo() const { return m_fbo; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    int samples() const { return m_samples; }
    /// The colour as a texture (single-sampled targets only; 0 when multisampled).
    GLuint colorTexture() const { return m_colorTexture; }

  private:
    GLuint m_fbo = 0, m_color = 0, m_colorTexture = 0, m_depth = 0;
    int m_width, m_height, m_samples;
};

class ShadowMap {
  public:
    /// A SIZE x SIZE depth texture set up for comparison sampling (hardware 2 x 2 filtering),
    /// or with COMPARISON false for reading depth values as they are (texelFetch).
    explicit ShadowMap(int size, bool comparison = true);
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    GLuint fbo() const { return m_fbo; }
    GLuint texture() const { return m_texture; }
    int size() const { return m_size; }

  private:
    GLuint m_fbo = 0, m_texture = 0;
    int m_size;
};

} // namespace eng
