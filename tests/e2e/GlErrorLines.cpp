// GL error lines learned from the driver: the same calls that fail in the
// demo, made in the test's own context.
#include "tests/e2e/GlErrorLines.h"

#include <GL/glew.h>

#include "tests/e2e/DriverTextOracle.h"
#include "tests/support/GlTestContext.h"

namespace {

// The names the demo prints, written out here rather than taken from its
// table, which has tests of its own.
const char* ErrorName(GLenum err)
{
    const struct {
        GLenum code;
        const char* name;
    } names[] = {
        {GL_INVALID_ENUM, "GL_INVALID_ENUM"},
        {GL_INVALID_VALUE, "GL_INVALID_VALUE"},
        {GL_INVALID_OPERATION, "GL_INVALID_OPERATION"},
        {GL_INVALID_FRAMEBUFFER_OPERATION, "GL_INVALID_FRAMEBUFFER_OPERATION"},
        {GL_OUT_OF_MEMORY, "GL_OUT_OF_MEMORY"},
        {GL_STACK_UNDERFLOW, "GL_STACK_UNDERFLOW"},
        {GL_STACK_OVERFLOW, "GL_STACK_OVERFLOW"},
    };
    for (const auto& row : names) {
        if (row.code == err) {
            return row.name;
        }
    }
    return "Unknown OpenGL error";
}

}  // namespace

std::string GlErrorLines()
{
    std::string lines;
    for (GLenum err = glGetError(); err != GL_NO_ERROR; err = glGetError()) {
        lines += std::string("OpenGL ERROR: ") + ErrorName(err) + ".\n";
    }
    return lines;
}

std::string GlErrorLinesOf(const std::function<void()>& glWork)
{
    DrainGlErrors();
    glWork();
    return GlErrorLines();
}

std::string SetUpErrorLines(SetUpError kind, const std::vector<Block>& registry)
{
    if (kind == SetUpError::ProgramZero) {
        return GlErrorLinesOf([] { glGetUniformLocation(0, "projectionMatrix"); });
    }
    if (kind == SetUpError::None) {
        return "";
    }
    // The offset query of a table holding the invalid index, on a program
    // that did link.
    BuildOutcome ignored;
    ProgramOracle oracle(registry, ignored);
    const GLuint vertex = oracle.Compile({"vertexShader_PhongGouraud", "calcPhongLighting"});
    const GLuint fragment = oracle.Compile({"fragmentShader_PhongGouraud", "applyTextureMap"});
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    const std::string lines = GlErrorLinesOf([program] {
        const GLuint indices[2] = {0, GL_INVALID_INDEX};
        GLint offsets[2] = {0, 0};
        glGetActiveUniformsiv(program, 2, indices, GL_UNIFORM_OFFSET, offsets);
    });
    glDeleteProgram(program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    return lines;
}
