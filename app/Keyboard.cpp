// The key handler: every key changes the application state and at once
// sends to GL what the change touches (GL state, the uniform buffer, the
// meshes); drawing picks up the rest in the next frame.
//
// A press and an auto-repeat act alike; a release does nothing. Of the
// modifier bits only Shift counts.
#include "app/Keyboard.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "app/AppState.h"
#include "app/FloorAndSurface.h"
#include "app/GlErrors.h"
#include "app/ProgramState.h"
#include "app/Scene.h"
#include "app/ViewProjection.h"
#include "geometry/GlMeshPlatform.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kAngleStep = 0.01;
constexpr double kElevationLimit = 1.5207963267948965;

void ToggleLight(int k)
{
    lights[k].IsEnabled = !lights[k].IsEnabled;
    PlaceLights();
}

void ToggleCulling()
{
    cullingOn = !cullingOn;
    if (cullingOn) {
        glEnable(GL_CULL_FACE);
    } else {
        glDisable(GL_CULL_FACE);
    }
}

void ToggleFillMode()
{
    fillMode = !fillMode;
    SetPolygonOutlines(!fillMode);
}

void ToggleProgram()
{
    gouraudSelected = !gouraudSelected;
    SelectActiveModelviewLoc();
}

void ChangeMeshResolution(bool up)
{
    if (up) {
        meshResolution =
            meshResolution >= kMaxMeshResolution - 1 ? kMaxMeshResolution : meshResolution + 1;
    } else {
        meshResolution =
            meshResolution <= kMinMeshResolution + 1 ? kMinMeshResolution : meshResolution - 1;
    }
    // Rebuilt also at a limit, where the value stayed.
    BuildFloorMesh();
    BuildSurfaceMesh();
    ReportGlErrors();
    ApplyMeshResolution();
}

// The step stays a normal, finite, positive double: a step that would
// leave that range is not taken, so the phase never becomes NaN (an
// infinite step) and the animation can always be sped up again (a step
// of 0 could not).
void ChangeOrbitStep(bool faster)
{
    if (faster) {
        const double next = orbitStep * std::sqrt(2.0);
        if (next <= DBL_MAX) {
            orbitStep = next;
        }
    } else {
        const double next = orbitStep * std::sqrt(0.5);
        if (next >= DBL_MIN) {
            orbitStep = next;
        }
    }
}

void TurnView()
{
    ComputeViewMatrix();
    PlaceLights();
}

void TurnRight()
{
    camAzimuth += kAngleStep;
    if (camAzimuth > kPi) {
        camAzimuth -= kTwoPi;
    }
    TurnView();
}

void TurnLeft()
{
    camAzimuth -= kAngleStep;
    if (camAzimuth < -kPi) {
        camAzimuth += kTwoPi;
    }
    TurnView();
}

void TiltDown()
{
    camElevation = std::max(camElevation - kAngleStep, -kElevationLimit);
    TurnView();
}

void TiltUp()
{
    camElevation = std::min(camElevation + kAngleStep, kElevationLimit);
    TurnView();
}

}  // namespace

void OnKey(GLFWwindow* window, int key, int /*scancode*/, int action, int mods)
{
    if (action == GLFW_RELEASE) {
        return;
    }
    const bool shift = (mods & GLFW_MOD_SHIFT) != 0;
    switch (key) {
        case GLFW_KEY_1:
        case GLFW_KEY_2:
        case GLFW_KEY_3:
        case GLFW_KEY_4:
            ToggleLight(key - GLFW_KEY_1);
            break;
        case GLFW_KEY_A:
            globalSettings.EnableAmbient = !globalSettings.EnableAmbient;
            globalSettings.Upload();
            break;
        case GLFW_KEY_C:
            ToggleCulling();
            break;
        case GLFW_KEY_D:
            globalSettings.EnableDiffuse = !globalSettings.EnableDiffuse;
            globalSettings.Upload();
            break;
        case GLFW_KEY_E:
            globalSettings.EnableEmissive = !globalSettings.EnableEmissive;
            globalSettings.Upload();
            break;
        case GLFW_KEY_F:
            // The material reaches the shaders when the surface is next drawn.
            fresnelOn = !fresnelOn;
            SetMaterials();
            globalSettings.Upload();
            break;
        case GLFW_KEY_H:
            halfwayOn = shift;
            globalSettings.UseHalfwayVector = shift;
            globalSettings.Upload();
            break;
        case GLFW_KEY_M:
            ChangeMeshResolution(shift);
            break;
        case GLFW_KEY_P:
            ToggleProgram();
            break;
        case GLFW_KEY_R:
            animationOn = !animationOn;
            break;
        case GLFW_KEY_S:
            globalSettings.EnableSpecular = !globalSettings.EnableSpecular;
            globalSettings.Upload();
            break;
        case GLFW_KEY_V:
            globalSettings.LocalViewer = !globalSettings.LocalViewer;
            globalSettings.Upload();
            break;
        case GLFW_KEY_W:
            ToggleFillMode();
            break;
        case GLFW_KEY_X:
            ChangeOrbitStep(shift);
            break;
        case GLFW_KEY_ESCAPE:
            glfwSetWindowShouldClose(window, GLFW_TRUE);
            break;
        case GLFW_KEY_RIGHT:
            TurnRight();
            break;
        case GLFW_KEY_LEFT:
            TurnLeft();
            break;
        case GLFW_KEY_DOWN:
            TiltDown();
            break;
        case GLFW_KEY_UP:
            TiltUp();
            break;
        default:
            // Changes nothing visible.
            globalSettings.Upload();
            break;
    }
}
