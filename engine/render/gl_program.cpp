/*
 * Builds GLSL programs from source, either at once or on first need. A deferred program carries
 * its sources and setup in m_pending, and m_id stays 0 until use(), loc() or id() finds them and
 * links. Both routes end in linkProgram(), which compiles the two stages and throws with the GL
 * log when one fails. Ownership of the GL program moves with the object, so one GlProgram deletes
 * it.
 */
#include "engine/render/gl_program.h"

#include <stdexcept>
#include <string>

namespace eng {

namespace {
GLuint compile(const std::string& label, GLenum type, std::string_view src, std::string_view defines) {
    // The sources start with their #version line; the defines go right after it.
    std::string text(src);
    // With "#version 330\n" the newline is at 12 and the defines go in at 13; GLSL allows no code
    // ahead of #version. A source without a newline gets them at its end.
    size_t eol = text.find('\n');
    text.insert(eol == std::string::npos ? text.size() : eol + 1, std::string(defines));
    GLuint s = glCreateShader(type);
    const char* p = text.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        glDeleteShader(s);
        throw std::runtime_error("shader '" + label + "' (" +
                                 (type == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                                 ") does not compile: " + log);
    }
    return s;
}

GLuint linkProgram(const std::string& label, std::string_view vertex, std::string_view fragment,
                   std::string_view defines) {
    GLuint vs = compile(label, GL_VERTEX_SHADER, vertex, defines);
    GLuint fs = compile(label, GL_FRAGMENT_SHADER, fragment, defines);
    GLuint id = glCreateProgram();
    glAttachShader(id, vs);
    glAttachShader(id, fs);
    glLinkProgram(id);
    // An attached shader is only marked for deletion, so it lives until the program goes; this
    // holds for a failed link too.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(id, sizeof log, nullptr, log);
        glDeleteProgram(id);
        throw std::runtime_error("shader '" + label + "' does not link: " + log);
    }
    return id;
}
} // namespace

GlProgram::GlProgram(const std::string& label, std::string_view vertex, std::string_view fragment,
                     std::string_view defines)
    : m_id(linkProgram(label, vertex, fragment, defines)) {
}

GlProgram GlProgram::deferred(std::string label, std::string_view vertex, std::string_view fragment,
                              std::string_view defines, std::function<void(GlProgram&)> setup) {
    GlProgram p;
    p.m_pending =
        std::make_unique<Pending>(Pending{std::move(label), vertex, fragment, defines, std::move(setup)});
    return p;
}

void GlProgram::link() {
    // Emptied before setup runs: setup may call loc() or use(), which would link again if
    // m_pending were still set.
    std::unique_ptr<Pending> p = std::move(m_pending);
    m_id = linkProgram(p->label, p->vertex, p->fragment, p->defines);
    if (p->setup) {
        glUseProgram(m_id);
        p->setup(*this);
    }
}

// For loc() and id(), whose callers don't expect the current program to change; link() leaves the
// new one in use when there is a setup.
void GlProgram::linkKeepingCurrent() {
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    link();
    glUseProgram(static_cast<GLuint>(current));
}

GlProgram::~GlProgram() {
    if (m_id) glDeleteProgram(m_id);
}

GlProgram::GlProgram(GlProgram&& o) noexcept
    : m_id(o.m_id), m_locs(std::move(o.m_locs)), m_pending(std::move(o.m_pending)) {
    // The moved-from object's destructor then has nothing to delete.
    o.m_id = 0;
}

GlProgram& GlProgram::operator=(GlProgram&& o) noexcept {
    if (this != &o) {
        if (m_id) glDeleteProgram(m_id);
        m_id = o.m_id;
        m_locs = std::move(o.m_locs);
        m_pending = std::move(o.m_pending);
        o.m_id = 0;
    }
    return *this;
}

GLint GlProgram::loc(const char* name) {
    auto it = m_locs.find(name);
    if (it != m_locs.end()) return it->second;
    if (m_pending) linkKeepingCurrent();
    GLint l = glGetUniformLocation(m_id, name);
    // A -1 is cached as well, so a name the program lacks is asked of GL just once.
    m_locs.emplace(name, l);
    return l;
}

} // namespace eng
