#include "engine/render/gl_program.h"

#include <stdexcept>
#include <string>

namespace eng {

namespace {
GLuint compile(const std::string& label, GLenum type, std::string_view src, std::string_view defines) {
    // The sources start with their #version line; the defines go right after it.
    std::string text(src);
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
        throw std::runtime_error("shader '" + label + "' (" + (type == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                                 ") does not compile: " + log);
    }
    return s;
}
} // namespace

GlProgram::GlProgram(const std::string& label, std::string_view vertex, std::string_view fragment,
                     std::string_view defines) {
    GLuint vs = compile(label, GL_VERTEX_SHADER, vertex, defines);
    GLuint fs = compile(label, GL_FRAGMENT_SHADER, fragment, defines);
    m_id = glCreateProgram();
    glAttachShader(m_id, vs);
    glAttachShader(m_id, fs);
    glLinkProgram(m_id);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(m_id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(m_id, sizeof log, nullptr, log);
        glDeleteProgram(m_id);
        m_id = 0;
        throw std::runtime_error("shader '" + label + "' does not link: " + log);
    }
}

GlProgram::~GlProgram() {
    if (m_id) glDeleteProgram(m_id);
}

GlProgram::GlProgram(GlProgram&& o) noexcept : m_id(o.m_id), m_locs(std::move(o.m_locs)) { o.m_id = 0; }

GlProgram& GlProgram::operator=(GlProgram&& o) noexcept {
    if (this != &o) {
        if (m_id) glDeleteProgram(m_id);
        m_id = o.m_id;
        m_locs = std::move(o.m_locs);
        o.m_id = 0;
    }
    return *this;
}

GLint GlProgram::loc(const char* name) {
    auto it = m_locs.find(name);
    if (it != m_locs.end()) return it->second;
    GLint l = glGetUniformLocation(m_id, name);
    m_locs.emplace(name, l);
    return l;
}

} // namespace eng
