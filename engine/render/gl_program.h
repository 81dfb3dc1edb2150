// A linked GLSL program with cached uniform locations. Needs a current GL 3.3 context.
#pragma once

#include <functional>
#include <memory>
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
    /// A program compiled and linked on its first use() or loc() rather than now: one a run
    /// may never draw with (the shadowed variants at levels without shadows) costs no memory
    /// for its compiled code. SETUP runs once, right after linking, with the program in use.
    /// The sources must outlive the program. A compile error throws from that first use.
    static GlProgram deferred(std::string label, std::string_view vertex, std::string_view fragment,
                              std::string_view defines = "", std::function<void(GlProgram&)> setup = {});
    ~GlProgram();
    GlProgram(GlProgram&& o) noexcept;
    GlProgram& operator=(GlProgram&& o) noexcept;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    /// Makes the program current.
    void use() {
        if (m_pending) link();
        glUseProgram(m_id);
    }
    /// The location of uniform NAME (-1 when the program has none of that name).
    GLint loc(const char* name);
    /// Links a deferred program now (keeping the program in use as it was).
    GLuint id() {
        if (m_pending) linkKeepingCurrent();
        return m_id;
    }
    /// False for a deferred program not used yet.
    bool linked() const { return m_id != 0; }

  private:
    struct Pending {
        std::string label;
        std::string_view vertex, fragment, defines;
        std::function<void(GlProgram&)> setup;
    };
    void link();
    void linkKeepingCurrent();

    GLuint m_id = 0;
    std::unordered_map<std::string, GLint> m_locs;
    std::unique_ptr<Pending> m_pending;
};

} // namespace eng
