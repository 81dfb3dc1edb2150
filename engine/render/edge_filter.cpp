#include "engine/render/edge_filter.h"

#include "engine/render/shader_sources.h"

namespace eng {

namespace {
void bindSceneUnit(GlProgram& p) {
    glUniform1i(p.loc("uScene"), 0);
}
} // namespace

EdgeFilter::EdgeFilter()
    // Linked on the first filtered frame: most quality levels never filter.
    : m_program(GlProgram::deferred("edge filter", shaders::kEdgeFilterVertex, shaders::kEdgeFilterFragment,
                                    "", bindSceneUnit)),
      m_copy(GlProgram::deferred("edge filter border", shaders::kEdgeFilterVertex, shaders::kEdgeCopyFragment,
                                 "", bindSceneUnit)) {
    glGenVertexArrays(1, &m_vao);
    glGenSamplers(1, &m_sampler);
    glSamplerParameteri(m_sampler, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glSamplerParameteri(m_sampler, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glSamplerParameteri(m_sampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(m_sampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

EdgeFilter::~EdgeFilter() {
    glDeleteVertexArrays(1, &m_vao);
    glDeleteSamplers(1, &m_sampler);
}

void EdgeFilter::draw(GLuint scene, int w, int h) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, w, h);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, m_sampler);
    glBindTexture(GL_TEXTURE_2D, scene);
    glBindVertexArray(m_vao);
    auto triangle = [] { glDrawArrays(GL_TRIANGLES, 0, 3); }; // one triangle over the whole window
    if (w > 2 && h > 2) {
        // The filter where all four neighbours lie inside the scene, then the one-pixel frame
        // around it copied: a row and a column at each side.
        glEnable(GL_SCISSOR_TEST);
        m_program.use();
        glScissor(1, 1, w - 2, h - 2);
        triangle();
        m_copy.use();
        const int strips[4][4] = {{0, 0, w, 1}, {0, h - 1, w, 1}, {0, 1, 1, h - 2}, {w - 1, 1, 1, h - 2}};
        for (const auto& s : strips) {
            glScissor(s[0], s[1], s[2], s[3]);
            triangle();
        }
        glDisable(GL_SCISSOR_TEST);
    } else {
        m_copy.use();
        triangle();
    }
    glBindVertexArray(0);
    glBindSampler(0, 0);
    // Unbound, so that the next frame's scene can be drawn into it without a feedback loop.
    glBindTexture(GL_TEXTURE_2D, 0);
}

} // namespace eng
