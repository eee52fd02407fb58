// The real binary's start-up and end: its console lines byte for byte, the
// end on a real Escape key, and the two start-up failures.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/DemoProcess.h"
#include "tests/e2e/StartupText.h"
#include "tests/support/TestFiles.h"

namespace {

// What GLFW itself reports when initialised and asked for a window on
// `display`, from a program of its own.
std::string GlfwDescriptionsFor(const std::string& display)
{
    std::string text;
    RunTool({"env", "DISPLAY=" + display, GLINTARA_GLFW_ERROR_PROBE}, &text);
    return text;
}

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        vantrelPath = dir.WriteFile("Vantrel.glsl", ReadWholeFile(SourcePath("data/Vantrel.glsl")));
    }
    ScratchDir dir;
    std::string vantrelPath;
};

TEST_F(StartupTest, PrintsDriverLinesAndHelpThenEndsOnEscape)
{
    const std::string expected = ExpectedStartupText();
    ASSERT_NE(expected.find("Renderer: "), std::string::npos);

    DemoProcess demo;
    ASSERT_TRUE(demo.Start(dir.Path()));
    ASSERT_FALSE(demo.WaitForWindow().empty()) << demo.Stdout() << demo.Stderr();
    demo.Settle();
    ASSERT_TRUE(demo.SendKeys({"Escape"}));
    EXPECT_EQ(demo.WaitForExit(), 0);
    EXPECT_EQ(demo.Stdout(), expected);
    EXPECT_EQ(demo.Stderr(), "");
}

// Piped as to `tee`, the whole start-up text arrives while the demo runs
// and waits for keys, not when a later line fills stdio's buffer.
TEST_F(StartupTest, StdoutAPipeGetsTheHelpTextBeforeAnyKey)
{
    const std::string expected = ExpectedStartupText();
    ASSERT_NE(expected.find("Press ESCAPE to exit.\n"), std::string::npos);

    DemoProcess demo;
    ASSERT_TRUE(demo.StartWithStdoutPipe(dir.Path()));
    const std::string arrived = demo.ReadPipedStdout(
        [&](const std::string& text) { return text.size() >= expected.size(); }, 30.0);
    EXPECT_EQ(arrived, expected);
    EXPECT_TRUE(demo.IsRunning()) << "the text came only as the demo ended";

    ASSERT_FALSE(demo.WaitForWindow().empty()) << demo.Stderr();
    ASSERT_TRUE(demo.SendKeys({"Escape"}));
    demo.ReadPipedStdout([](const std::string&) { return false; }, 10.0);
    EXPECT_EQ(demo.WaitForExit(), 0);
    EXPECT_EQ(demo.Stdout(), expected) << "nothing more after Escape";
}

TEST_F(StartupTest, MissingDisplayFailsWithGlfwsOwnWords)
{
    const std::string display = ":65001";
    const std::string expectedErr = GlfwDescriptionsFor(display);
    ASSERT_EQ(expectedErr.rfind("X11: Failed to open display", 0), 0u) << expectedErr;

    DemoProcess demo;
    ASSERT_TRUE(demo.Start(dir.Path(), {"DISPLAY=" + display}));
    EXPECT_EQ(demo.WaitForExit(), 255);
    EXPECT_EQ(demo.Stdout(), "Failed to create GLFW window!\n");
    EXPECT_EQ(demo.Stderr(), expectedErr);
}

TEST_F(StartupTest, GlewFailureEndsBeforeTheDriverLines)
{
    DemoProcess demo;
    ASSERT_TRUE(demo.Start(dir.Path(), {"MESA_GL_VERSION_OVERRIDE=1.0"}));
    EXPECT_EQ(demo.WaitForExit(), 255);
    EXPECT_EQ(demo.Stdout(), "Failed to initialize GLEW!.\n");
}

}  // namespace
