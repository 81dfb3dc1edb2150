// Programs linked on first use: nothing is compiled before, the setup runs once with the
// program in use, and a faulty source still says which program it is.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/render/gl_program.h"
#include "tests/engine/render/offscreen_fixture.h"

namespace eng::test {

namespace {
const char* kVertex = "#version 330 core\nvoid main() { gl_Position = vec4(0.0, 0.0, 0.0, 1.0); }\n";
const char* kFragment = "#version 330 core\nuniform int uValue;\nout vec4 colour;\n"
                        "void main() { colour = vec4(float(uValue)); }\n";
} // namespace

TEST_F(OffscreenRender, DeferredProgramLinksOnFirstUseRunsItsSetupOnceAndKeepsTheCurrentProgram) {
    GlProgram plain("plain", kVertex, kFragment);
    int setups = 0;
    GlProgram later = GlProgram::deferred("later", kVertex, kFragment, "", [&](GlProgram& p) {
        ++setups;
        glUniform1i(p.loc("uValue"), 7);
    });
    EXPECT_FALSE(later.linked());
    EXPECT_EQ(setups, 0);

    plain.use();
    GLint location = later.loc("uValue"); // links, but leaves the program in use alone
    ASSERT_TRUE(later.linked());
    EXPECT_GE(location, 0);
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(static_cast<GLuint>(current), plain.id());

    later.use();
    later.use();
    EXPECT_EQ(setups, 1);
    GLint value = 0;
    glGetUniformiv(later.id(), location, &value);
    EXPECT_EQ(value, 7);

    GlProgram moved = std::move(later);
    EXPECT_TRUE(moved.linked());
    EXPECT_FALSE(later.linked());
}

TEST_F(OffscreenRender, DeferredProgramWithAFaultySourceThrowsNamingItOnlyWhenUsed) {
    GlProgram broken =
        GlProgram::deferred("broken glow", kVertex, "#version 330 core\nvoid main() { nonsense; }\n");
    EXPECT_FALSE(broken.linked());
    try {
        broken.use();
        FAIL() << "a faulty shader linked";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("broken glow"), std::string::npos) << e.what();
    }
}

} // namespace eng::test
