/*
 * Builds the GL framebuffers for offscreen drawing and frees them with their owning object. Each
 * constructor attaches its storage to a new framebuffer, has checkComplete test it while it is
 * still bound, then binds framebuffer 0 again. Size and sample count are fixed at construction, so
 * changing either takes a new object, as Renderer's applyQuality does for sceneTarget.
 */
#include "engine/render/render_target.h"

#include <stdexcept>
#include <string>

namespace eng {

namespace {
void checkComplete(const char* what) {
    // Tests whatever is bound to GL_FRAMEBUFFER, so it must run before the constructor unbinds its
    // own.
    GLenum s = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (s != GL_FRAMEBUFFER_COMPLETE)
        throw std::runtime_error(std::string(what) + " framebuffer is incomplete (status " +
                                 std::to_string(s) + ")");
}
} // namespace

RenderTarget::RenderTarget(int w, int h, int samples) : m_width(w), m_height(h), m_samples(samples) {
    glGenFramebuffers(1, &m_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    if (samples > 0) {
        glGenRenderbuffers(1, &m_color);
        glBindRenderbuffer(GL_RENDERBUFFER, m_color);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_color);
    } else {
        // Single-sampled colour is a texture, so a post-process pass can read it.
        glGenTextures(1, &m_colorTexture);
        glBindTexture(GL_TEXTURE_2D, m_colorTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // There is only level 0; capping the range there keeps the texture complete without
        // mipmaps.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_colorTexture, 0);
    }
    glGenRenderbuffers(1, &m_depth);
    glBindRenderbuffer(GL_RENDERBUFFER, m_depth);
    // Must use the colour's sample count, or the framebuffer is incomplete; 0 samples gives
    // ordinary single-sampled storage.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depth);
    checkComplete("the colour");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

RenderTarget::~RenderTarget() {
    glDeleteFramebuffers(1, &m_fbo);
    // Just one of the two colour names is nonzero, depending on the sample count.
    if (m_color) glDeleteRenderbuffers(1, &m_color);
    if (m_colorTexture) glDeleteTextures(1, &m_colorTexture);
    glDeleteRenderbuffers(1, &m_depth);
}

ShadowMap::ShadowMap(int size, bool comparison) : m_size(size) {
    glGenTextures(1, &m_texture);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    // 16 bits of depth: a step is 1/65536 of the light's depth range, a hundredth of the lit
    // shader's bias, and the map (with the shadow cache's copy) takes half the memory of 24.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With comparison on, a lookup returns how much of the filtered texels pass the test; with
    // GL_NONE it returns the stored depth.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, comparison ? GL_COMPARE_REF_TO_TEXTURE : GL_NONE);
    // Passes where the reference depth is at most the stored one, so a point no farther than the
    // nearest caster counts as lit.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &m_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m_texture, 0);
    // There is no colour attachment, so colour drawing and reading are turned off; the setting
    // belongs to this framebuffer, not to the context.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    checkComplete("the shadow");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

ShadowMap::~ShadowMap() {
    glDeleteFramebuffers(1, &m_fbo);
    glDeleteTextures(1, &m_texture);
}

} // namespace eng
