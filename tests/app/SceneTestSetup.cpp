// One scene per test program, set up the way the demo does it.
#include "SceneTestSetup.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <cstring>

#include "AppState.h"
#include "FloorAndSurface.h"
#include "GlTestContext.h"
#include "PhongPrograms.h"
#include "Scene.h"
#include "TestFiles.h"
#include "ViewProjection.h"

namespace {

bool sceneReady = false;

void SetFixedGlState()
{
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glEnable(GL_CULL_FACE);
}

}  // namespace

GLFWwindow* EnsureSceneSetUp()
{
    GLFWwindow* window = EnsureGlTestContext();
    if (window == nullptr || sceneReady) {
        return window;
    }
    DrainGlErrors();
    ScratchDir dir;
    dir.WriteFile("Vantrel.glsl", ReadWholeFile(SourcePath("data/Vantrel.glsl")));
    fflush(stderr);
    testing::internal::CaptureStderr();
    const std::string printed = CapturedStdoutOf([&] {
        SetFixedGlState();
        InDirectory(dir.Path(), [] { SetupScene(); });
        OnFramebufferResize(window, 800, 600);
    });
    fflush(stderr);
    const std::string errors = testing::internal::GetCapturedStderr();
    if (!printed.empty() || !errors.empty() || PhongPrograms.gouraudProgram == 0 ||
        PhongPrograms.phongProgram == 0) {
        ADD_FAILURE() << "scene set-up failed; stdout:\n" << printed << "stderr:\n" << errors;
        return nullptr;
    }
    sceneReady = true;
    return window;
}

void RestoreSceneStart(GLFWwindow* window)
{
    ResetAppStateForTesting();
    BuildFloorMesh();
    BuildSurfaceMesh();
    ApplyMeshResolution();
    ComputeViewMatrix();
    SetSceneStartRecords();
    SetFixedGlState();
    glfwSetWindowShouldClose(window, GLFW_FALSE);
    OnFramebufferResize(window, 800, 600);
}

std::uint32_t UniformBufferWord(int byteOffset)
{
    std::uint32_t word = 0;
    glBindBuffer(GL_UNIFORM_BUFFER, PhongPrograms.uniformBuffer);
    glGetBufferSubData(GL_UNIFORM_BUFFER, byteOffset, sizeof word, &word);
    return word;
}

float UniformBufferFloat(int byteOffset)
{
    const std::uint32_t word = UniformBufferWord(byteOffset);
    float value = 0.0f;
    std::memcpy(&value, &word, sizeof value);
    return value;
}

int GlobalMemberOffset(int member)
{
    return PhongPrograms.globalOffsets[member];
}

int LightMemberOffset(int light, int member)
{
    return PhongPrograms.lightArrayOffset + light * PhongPrograms.lightStride +
           PhongPrograms.lightOffsets[member];
}
