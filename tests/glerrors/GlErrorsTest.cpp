// The GL error check in a real context: what it prints for errors the
// driver really raises, and the code-to-name table.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "GlErrors.h"
#include "GlTestContext.h"

namespace {

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

// Raises an invalid-enum error, then an invalid-value error.
void ProvokeTwoErrors()
{
    glEnable(0xFFFF);
    glViewport(0, 0, -1, -1);
}

std::string ReportAndCapture(bool* reported)
{
    CaptureStdout();
    *reported = ReportGlErrors();
    fflush(stdout);
    return GetCapturedStdout();
}

class GlErrorsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(EnsureGlTestContext(), nullptr);
        DrainGlErrors();
    }
};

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
        {0x0500, "GL_INVALID_ENUM"},
        {0x0501, "GL_INVALID_VALUE"},
        {0x0502, "GL_INVALID_OPERATION"},
        {0x0503, "GL_STACK_OVERFLOW"},
        {0x0504, "GL_STACK_UNDERFLOW"},
        {0x0505, "GL_OUT_OF_MEMORY"},
        {0x0506, "GL_INVALID_FRAMEBUFFER_OPERATION"},
        {0x0507, "Unknown OpenGL error"},
        {0x0000, "Unknown OpenGL error"},
        {0xFFFF, "Unknown OpenGL error"},
    };
    for (const auto& row : rows) {
        EXPECT_STREQ(GlErrorName(row.code), row.name) << std::hex << row.code;
    }
}

TEST(GlfwErrorTest, DescriptionGoesToStderrUnchanged)
{
    testing::internal::CaptureStderr();
    OnGlfwError(65544, "first");
    OnGlfwError(65543, "second");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "firstsecond");
}

}  // namespace
