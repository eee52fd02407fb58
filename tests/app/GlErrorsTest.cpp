// The GL error check in a real context: what it prints for errors the
// driver really raises, and the code-to-name table.
#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/ConsoleCapture.h"
#include "tests/support/GlContextTest.h"
#include "app/GlErrors.h"

namespace {

// Raises an invalid-enum error, then an invalid-value error.
void ProvokeTwoErrors()
{
    glEnable(0xFFFF);
    glViewport(0, 0, -1, -1);
}

// What the check prints on standard output; it must print nothing on
// standard error.
std::string ReportAndCapture(bool* reported)
{
    const ConsoleOutput printed = ConsoleOutputOf([&] { *reported = ReportGlErrors(); });
    EXPECT_EQ(printed.err, "");
    return printed.out;
}

using GlErrorsTest = GlContextTest;

TEST_F(GlErrorsTest, OneRealErrorPrintsOneLine)
{
    glEnable(0xFFFF);
    bool reported = false;
    EXPECT_EQ(ReportAndCapture(&reported), "OpenGL ERROR: GL_INVALID_ENUM.\n");
    EXPECT_TRUE(reported);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GlErrorsTest, SeveralErrorsPrintWhatTheDriverKeeps)
{
    // The driver decides how many errors it keeps (Mesa keeps the first
    // only): learn its answer for the same calls, then compare.
    ProvokeTwoErrors();
    std::string expected;
    for (GLenum err = glGetError(); err != GL_NO_ERROR; err = glGetError()) {
        expected += std::string("OpenGL ERROR: ") + GlErrorName(err) + ".\n";
    }
    ASSERT_FALSE(expected.empty());

    ProvokeTwoErrors();
    bool reported = false;
    EXPECT_EQ(ReportAndCapture(&reported), expected);
    EXPECT_TRUE(reported);
}

TEST_F(GlErrorsTest, NoErrorPrintsNothing)
{
    bool reported = true;
    EXPECT_EQ(ReportAndCapture(&reported), "");
    EXPECT_FALSE(reported);
}

TEST(GlErrorNameTest, EveryRowOfTheTable)
{
    const struct {
        unsigned int code;
        const char* name;
    } rows[] = {
        {GL_INVALID_ENUM, "GL_INVALID_ENUM"},
        {GL_INVALID_VALUE, "GL_INVALID_VALUE"},
        {GL_INVALID_OPERATION, "GL_INVALID_OPERATION"},
        {GL_STACK_OVERFLOW, "GL_STACK_OVERFLOW"},
        {GL_STACK_UNDERFLOW, "GL_STACK_UNDERFLOW"},
        {GL_OUT_OF_MEMORY, "GL_OUT_OF_MEMORY"},
        {GL_INVALID_FRAMEBUFFER_OPERATION, "GL_INVALID_FRAMEBUFFER_OPERATION"},
        // A real error code outside the table, the code of no error, and
        // one that is no GL error at all.
        {GL_CONTEXT_LOST, "Unknown OpenGL error"},
        {GL_NO_ERROR, "Unknown OpenGL error"},
        {0xFFFF, "Unknown OpenGL error"},
    };
    for (const auto& row : rows) {
        EXPECT_STREQ(GlErrorName(row.code), row.name) << std::hex << row.code;
    }
}

TEST(GlfwErrorTest, DescriptionGoesToStderrUnchanged)
{
    const ConsoleOutput printed = ConsoleOutputOf([] {
        OnGlfwError(GLFW_PLATFORM_ERROR, "first");
        OnGlfwError(GLFW_VERSION_UNAVAILABLE, "second");
    });
    EXPECT_EQ(printed.err, "firstsecond");
    EXPECT_EQ(printed.out, "");
}

}  // namespace
