// GL failure paths of the resize handler in a real GL context: a lighting
// program that really failed to compile is skipped without a message while
// the other one gets its projection, and a zero-sized framebuffer gives a
// zero viewport and a finite projection, after which the next real size
// draws the same picture as before.
#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/AppState.h"
#include "app/Demo.h"
#include "app/Scene.h"
#include "app/ViewProjection.h"
#include "lighting/PhongPrograms.h"
#include "lighting/ShaderFileName.h"
#include "shadermgr/GlShaderMgr.h"
#include "tests/support/ConsoleCapture.h"
#include "tests/support/GlContextTest.h"
#include "tests/support/TestFiles.h"

namespace {

// The real shader file with a line that does not compile right after the
// version line of the typed block `blockName`.
std::string ShaderFileBreaking(const std::string& blockName)
{
    std::string text = ReadWholeFile(SourcePath("data/Vantrel.glsl"));
    const std::size_t begin = text.find(" " + blockName + "\n");
    EXPECT_NE(begin, std::string::npos) << blockName;
    const std::size_t version = text.find("#version", begin);
    const std::size_t afterVersion = text.find('\n', version) + 1;
    text.insert(afterVersion, "float broken = ;\n");
    return text;
}

// The demo's start-up from the fixed GL state to the scene, with the given
// shader file as "Vantrel.glsl" in the working directory.
void SetUpSceneWith(const std::string& shaderFile)
{
    GlShaderMgr::ClearRegistry();
    PhongPrograms = PhongProgramsData();
    PutAppState(AppStateAtProgramStart());
    DrainGlErrors();
    ScratchDir dir;
    dir.WriteFile(kShaderFileName, shaderFile);
    SetFixedGlState();
    // Start-up reports the broken block; the end-to-end tests check those
    // words, here only the programs that result matter.
    ConsoleOutputOf([&] { InDirectory(dir.Path(), [] { SetupScene(); }); });
}

std::vector<float> ProjectionUniform(unsigned int program, int location)
{
    std::vector<float> m(16, -12345.0f);
    glGetUniformfv(program, location, m.data());
    return m;
}

std::vector<float> AsFloats(const Mat4d& matrix)
{
    float floats[16];
    matrix.ToFloatsByColumns(floats);
    return std::vector<float>(floats, floats + 16);
}

std::vector<int> Viewport()
{
    std::vector<int> viewport(4, -1);
    glGetIntegerv(GL_VIEWPORT, viewport.data());
    return viewport;
}

std::vector<unsigned char> ReadFrame(int width, int height)
{
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

int LitPixels(const std::vector<unsigned char>& rgba)
{
    int lit = 0;
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        lit += rgba[i] + rgba[i + 1] + rgba[i + 2] > 30 ? 1 : 0;
    }
    return lit;
}

struct FailedProgramCase {
    const char* label;
    const char* brokenBlock;
    bool gouraudFails;  // else the Phong program fails
};

void PrintTo(const FailedProgramCase& c, std::ostream* os)
{
    *os << c.label;
}

class ResizeSkipsFailedProgramTest : public GlContextTest,
                                     public ::testing::WithParamInterface<FailedProgramCase> {};

TEST_P(ResizeSkipsFailedProgramTest, WithoutAMessageWhileTheOtherGetsItsProjection)
{
    SetUpSceneWith(ShaderFileBreaking(GetParam().brokenBlock));
    const bool gouraudFails = GetParam().gouraudFails;
    const unsigned int failed =
        gouraudFails ? PhongPrograms.gouraudProgram : PhongPrograms.phongProgram;
    const unsigned int built =
        gouraudFails ? PhongPrograms.phongProgram : PhongPrograms.gouraudProgram;
    const int builtLoc = gouraudFails ? PhongPrograms.phong.projectionMatrixLoc
                                      : PhongPrograms.gouraud.projectionMatrixLoc;
    ASSERT_EQ(failed, 0u);
    ASSERT_NE(built, 0u);
    ASSERT_NE(builtLoc, -1);

    // Set-up's own check has taken its errors; nothing may be pending.
    DrainGlErrors();
    const ConsoleOutput printed = ConsoleOutputOf([&] { OnFramebufferResize(window, 640, 480); });
    EXPECT_EQ(printed.out, "");
    EXPECT_EQ(printed.err, "");
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(Viewport(), (std::vector<int>{0, 0, 640, 480}));
    EXPECT_EQ(ProjectionUniform(built, builtLoc), AsFloats(ProjectionFor(640, 480)));
}

INSTANTIATE_TEST_SUITE_P(
    Programs, ResizeSkipsFailedProgramTest,
    ::testing::Values(FailedProgramCase{"GouraudFailed", "fragmentShader_PhongGouraud", true},
                      FailedProgramCase{"PhongFailed", "fragmentShader_PhongPhong", false}),
    [](const ::testing::TestParamInfo<FailedProgramCase>& testCase) {
        return std::string(testCase.param.label);
    });

using ZeroFramebufferTest = GlContextTest;

TEST_F(ZeroFramebufferTest, GivesZeroViewportAndFiniteProjectionThenDrawsAsBefore)
{
    // Only the Gouraud program builds; it is the one selected at start.
    SetUpSceneWith(ShaderFileBreaking("fragmentShader_PhongPhong"));
    ASSERT_NE(PhongPrograms.gouraudProgram, 0u);
    ASSERT_EQ(PhongPrograms.phongProgram, 0u);
    // A still, filled picture, so two frames can be compared pixel for pixel.
    animationOn = false;
    fillMode = true;
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);

    DrainGlErrors();
    OnFramebufferResize(window, 800, 600);
    DrawSceneFrame();
    const std::vector<unsigned char> before = ReadFrame(800, 600);
    ASSERT_GT(LitPixels(before), 800 * 600 / 20) << "the scene does not draw at all";

    const ConsoleOutput resized = ConsoleOutputOf([&] { OnFramebufferResize(window, 0, 0); });
    EXPECT_EQ(resized.out, "");
    EXPECT_EQ(resized.err, "");
    EXPECT_EQ(Viewport(), (std::vector<int>{0, 0, 0, 0}));
    const std::vector<float> proj =
        ProjectionUniform(PhongPrograms.gouraudProgram, PhongPrograms.gouraud.projectionMatrixLoc);
    for (float value : proj) {
        EXPECT_TRUE(std::isfinite(value)) << value;
    }
    // A zero side counts as 1: the 1x1 framebuffer is relatively taller
    // than 4:3, so the half extents are 8 and 8.
    EXPECT_EQ(proj[0], 2.5f);
    EXPECT_EQ(proj[5], 2.5f);
    EXPECT_EQ(proj, AsFloats(ProjectionFor(1, 1)));

    const ConsoleOutput drawn = ConsoleOutputOf([] { DrawSceneFrame(); });
    EXPECT_EQ(drawn.out, "") << "drawing into a zero viewport failed";

    const ConsoleOutput restored = ConsoleOutputOf([&] {
        OnFramebufferResize(window, 800, 600);
        DrawSceneFrame();
    });
    EXPECT_EQ(restored.out, "");
    EXPECT_EQ(Viewport(), (std::vector<int>{0, 0, 800, 600}));
    EXPECT_EQ(
        ProjectionUniform(PhongPrograms.gouraudProgram, PhongPrograms.gouraud.projectionMatrixLoc),
        AsFloats(ProjectionFor(800, 600)));
    EXPECT_TRUE(ReadFrame(800, 600) == before) << "the picture after 0x0 differs from before";
}

}  // namespace
