// One scene per test program, set up the way the demo does it.
#include "tests/app/SceneTestSetup.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "app/AppState.h"
#include "app/Demo.h"
#include "app/FloorAndSurface.h"
#include "app/Scene.h"
#include "app/ViewProjection.h"
#include "app/params/Parameters.h"
#include "lighting/PhongPrograms.h"
#include "lighting/ShaderFileName.h"
#include "tests/support/ConsoleCapture.h"
#include "tests/support/GlBufferReadback.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/TestFiles.h"

namespace {

// Builds the demo scene on first use and hands the same window to later callers, so the tests in
// one program share one GL context and one set of globals. Right after a successful set-up it
// records the parameters and the uniform buffer as a reference for the fresh state.
// RestoreSceneStart brings the shared state back between tests, and the remaining helpers read
// GL's copy of the data or locate members in it.
bool sceneReady = false;
FreshDemo fresh;

}  // namespace

GLFWwindow* EnsureSceneSetUp()
{
    GLFWwindow* window = EnsureGlTestContext();
    if (window == nullptr || sceneReady) {
        return window;
    }
    // Clears errors left from making the context, so that set-up does not report them as its own.
    DrainGlErrors();
    ScratchDir dir;
    // The shader file is copied under the name the demo looks for, and SetupScene then runs inside
    // that directory.
    dir.WriteFile(kShaderFileName, ReadWholeFile(SourcePath("data/Vantrel.glsl")));
    // The demo's own fixed state, so that a change to it reaches these
    // tests too.
    const ConsoleOutput printed = ConsoleOutputOf([&] {
        SetFixedGlState();
        InDirectory(dir.Path(), [] { SetupScene(); });
        OnFramebufferResize(window, 800, 600);
    });
    // Printed text alone counts as failure, even if both programs exist. sceneReady then stays
    // false, so the next call tries the set-up again.
    if (!printed.out.empty() || !printed.err.empty() || PhongPrograms.gouraudProgram == 0 ||
        PhongPrograms.phongProgram == 0) {
        ADD_FAILURE() << "scene set-up failed; stdout:\n"
                      << printed.out << "stderr:\n"
                      << printed.err;
        return nullptr;
    }
    // The snapshot is taken before the window is handed out, so no test can have changed these
    // values yet.
    for (int i = 0; i < NumParameters(); i++) {
        fresh.parameters.push_back(ParameterValueAt(i));
    }
    fresh.uniformBuffer = ReadBufferBytes(PhongPrograms.uniformBuffer);
    sceneReady = true;
    return window;
}

const FreshDemo& FreshlyStartedDemo()
{
    return fresh;
}

void RestoreSceneStart(GLFWwindow* window)
{
    // The demo's own reset, so that a value it forgets to restore shows
    // up as a test that depends on the one before.
    ResetDemoToStart();
    // The close flag belongs to the window, and a test may have set it. The size returns to the
    // 800 by 600 used at set-up.
    glfwSetWindowShouldClose(window, GLFW_FALSE);
    OnFramebufferResize(window, 800, 600);
}

std::string CapturedStdoutOf(const std::function<void()>& fn)
{
    const ConsoleOutput printed = ConsoleOutputOf(fn);
    // Error output is passed on to the real stderr so it stays visible, while the caller compares
    // stdout only.
    fputs(printed.err.c_str(), stderr);
    return printed.out;
}

std::uint32_t UniformBufferWord(int byteOffset)
{
    // Reads the whole buffer back on each call, so the result reflects the latest upload and not
    // the snapshot.
    return WordAt(ReadBufferBytes(PhongPrograms.uniformBuffer), byteOffset);
}

float UniformBufferFloat(int byteOffset)
{
    return FloatAt(ReadBufferBytes(PhongPrograms.uniformBuffer), byteOffset);
}

int GlobalMemberOffset(int member)
{
    return PhongPrograms.layout.globalOffsets[member];
}

int LightMemberOffset(int light, int member)
{
    // Light 3, for example, starts three strides after the array's start; the member's offset
    // within one light is added to that.
    return PhongPrograms.layout.lightArrayOffset + light * PhongPrograms.layout.lightStride +
           PhongPrograms.layout.lightOffsets[member];
}

void ExpectProgramsHoldTheProjection()
{
    float expected[16];
    // Column order matches what glGetUniformfv returns, so entries can be compared index by index.
    projMatrix.ToFloatsByColumns(expected);
    const struct {
        unsigned int program;
        int loc;
    } programs[] = {{PhongPrograms.gouraudProgram, PhongPrograms.gouraud.projectionMatrixLoc},
                    {PhongPrograms.phongProgram, PhongPrograms.phong.projectionMatrixLoc}};
    for (const auto& p : programs) {
        float got[16] = {};
        glGetUniformfv(p.program, p.loc, got);
        // Comparing bits also tells 0.0 from -0.0, which == treats as equal.
        for (int i = 0; i < 16; i++) {
            // Bits, not values: a projection sent twice must be the same.
            EXPECT_EQ(std::memcmp(&got[i], &expected[i], sizeof(float)), 0)
                << "program " << p.program << " entry " << i << ": " << got[i]
                << " != " << expected[i];
        }
    }
}
