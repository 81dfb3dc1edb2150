#include "engine/render/edge_filter.h"

#include "engine/render/shader_sources.h"

namespace eng {

EdgeFilter::EdgeFilter()
    // Linked on the first filtered frame: most quality levels never filter.
    : m_program(GlProgram::deferred("edge filter", shaders::kEdgeFilterVertex, shaders::kEdgeFilterFragment,
                                    "", [](GlProgram& p) { glUniform1i(p.loc("uScene"), 0); })) {
    glGenVertexArrays(1, &m_vao);
}

EdgeFilter::~EdgeFilter() {
    glDeleteVertexArrays(1, &m_vao);
}

void EdgeFilter::draw(GLuint scene, int w, int h) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, w, h);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    m_program.use();
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, 0);
    glBindTexture(GL_TEXTURE_2D, scene);
    glBindVertexArray(m_vao);
    glDrawArrays(GL_TRIANGLES, 0, 3); // one triangle over the whole window
    glBindVertexArray(0);
    // Unbound, so that the next frame's scene can be drawn into it without a feedback loop.
    glBindTexture(GL_TEXTURE_2D, 0);
}

} // namespace eng
