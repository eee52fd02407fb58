// The real binary's start-up and end: its console lines byte for byte, the
// end on a real Escape key, and the two start-up failures.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <string>

#include "DemoProcess.h"
#include "GlTestContext.h"
#include "TestFiles.h"

namespace {

const char* const kHelpText =
    "Press 'r' or 'R' (Run) to toggle(off and on) running the animation.\n"
    "Press arrow keys to adjust the view direction.\n"
    "   Press 'w' or 'W' (wireframe) to toggle whether wireframe or fill mode.\n"
    "Press 'M' (mesh) to increase the mesh resolution.\n"
    "Press 'm' (mesh) to decrease the mesh resolution.\n"
    "Press 'X' (faster) or 'x' (slower) to speed up or slow down the animation.\n"
    "Press ESCAPE to exit.\n"
    "Press 'P' key (Phong) to toggle using Phong shading and Gouraud shading.\n"
    "Press 'E' key (Emissive) to toggle rendering Emissive light.\n"
    "Press 'A' key (Ambient) to toggle rendering Ambient light.\n"
    "Press 'D' key (Diffuse) to toggle rendering Diffuse light.\n"
    "Press 'S' key (Specular) to toggle rendering Specular light.\n"
    "Press 'F' key (Fresnel) to toggle using Schlick-Fresnel factor.\n"
    "Press 'V' key (Viewer) to toggle using a local viewer.\n"
    "Press 'H' key to enable, 'h' to disable, the halfway vector method (Halfway).\n"
    "Press ESCAPE to exit.\n";

// The four driver lines as this display's driver and GLEW report them.
std::string ExpectedDriverLines()
{
    if (EnsureGlTestContext() == nullptr) {
        return "";
    }
    auto text = [](const GLubyte* s) { return std::string(reinterpret_cast<const char*>(s)); };
    return "Renderer: " + text(glGetString(GL_RENDERER)) + "\n" + "OpenGL version supported " +
           text(glGetString(GL_VERSION)) + "\n" + "Supported GLSL version is " +
           text(glGetString(GL_SHADING_LANGUAGE_VERSION)) + ".\n" + "Using GLEW version " +
           text(glewGetString(GLEW_VERSION)) + ".\n";
}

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
    const std::string expected =
        ExpectedDriverLines() + "------------------------------\n" + kHelpText;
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
