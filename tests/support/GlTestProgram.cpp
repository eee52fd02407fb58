// Test programs linked straight through GL; see GlTestProgram.h.
#include "tests/support/GlTestProgram.h"

#include <gtest/gtest.h>

namespace {

// Compiles two shader sources, links them into one program and reports a failed link as a test
// failure. Compile status is not queried: a stage that did not compile makes the link fail, so the
// one check after linking covers both.
std::string ProgramLog(GLuint program)
{
    char log[2048] = "";
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    return log;
}

GLuint CompileStage(GLenum kind, const std::string& source)
{
    const GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    return shader;
}

}  // namespace

GLuint LinkTestProgram(const std::string& vertexSource, const std::string& fragmentSource)
{
    const GLuint vertex = CompileStage(GL_VERTEX_SHADER, vertexSource);
    const GLuint fragment = CompileStage(GL_FRAGMENT_SHADER, fragmentSource);
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // Still attached, the shaders are only flagged here; GL frees them when the program is
    // deleted.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    EXPECT_EQ(linked, GL_TRUE) << "the test's own program did not link: " << ProgramLog(program);
    return program;
}
