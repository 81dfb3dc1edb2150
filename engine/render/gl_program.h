// A linked GLSL program with cached uniform locations. Needs a current GL 3.3 context.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/gl.h"

namespace eng {

class GlProgram {
  public:
    GlProgram() = default;
    /// Compiles and links VERTEX and FRAGMENT (with DEFINES prepended after #version); throws
    /// std::runtime_error naming LABEL and quoting the compiler log on failure.
    GlProgram(const std::string& label, std::string_view vertex, std::string_view fragment,
              std::string_view defines = "");
    ~GlProgram();
    GlProgram(GlProgram&& o) noexcept;
    GlProgram& operator=(GlProgram&& o) noexcept;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    /// Makes the program current.
    void use() const { glUseProgram(m_id); }
    /// The location of uniform NAME (-1 when the program has none of that name).
    GLint loc(const char* name);
    GLuint id() const { return m_id; }

  private:
    GLuint m_id = 0;
    std::unordered_map<std::string, GLint> m_locs;
};

} // namespace eng
