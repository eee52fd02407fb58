// The key handler: every key changes the application state and at once
// sends to GL what the change touches (GL state, the uniform buffer, the
// meshes); drawing picks up the rest in the next frame.
//
// Each key writes its state and calls the one function of its effect
// (app/SceneEffects.h), the same the parameter table and the pointer use.
// A press and an auto-repeat act alike; a release does nothing. Of the
// modifier bits only Shift counts.
#include "app/Keyboard.h"

#include <GLFW/glfw3.h>

#include <cmath>

#include "app/AppState.h"
#include "app/SceneEffects.h"
#include "app/ViewTurning.h"

namespace {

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
    RebuildMeshes();
}

void ToggleGlobalSwitch(bool& field)
{
    field = !field;
    ApplyGlobalSettings();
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
            lights[key - GLFW_KEY_1].IsEnabled = !lights[key - GLFW_KEY_1].IsEnabled;
            ApplyLights();
            break;
        case GLFW_KEY_A:
            ToggleGlobalSwitch(globalSettings.EnableAmbient);
            break;
        case GLFW_KEY_C:
            cullingOn = !cullingOn;
            ApplyCulling();
            break;
        case GLFW_KEY_D:
            ToggleGlobalSwitch(globalSettings.EnableDiffuse);
            break;
        case GLFW_KEY_E:
            ToggleGlobalSwitch(globalSettings.EnableEmissive);
            break;
        case GLFW_KEY_F:
            // The material reaches the shaders when the surface is next drawn.
            fresnelOn = !fresnelOn;
            ApplyFresnel();
            ApplyGlobalSettings();
            break;
        case GLFW_KEY_H:
            halfwayOn = shift;
            ApplyHalfway();
            break;
        case GLFW_KEY_M:
            ChangeMeshResolution(shift);
            break;
        case GLFW_KEY_P:
            gouraudSelected = !gouraudSelected;
            ApplyProgramChoice();
            break;
        case GLFW_KEY_R:
            animationOn = !animationOn;
            break;
        case GLFW_KEY_S:
            ToggleGlobalSwitch(globalSettings.EnableSpecular);
            break;
        case GLFW_KEY_V:
            ToggleGlobalSwitch(globalSettings.LocalViewer);
            break;
        case GLFW_KEY_W:
            fillMode = !fillMode;
            ApplyFillMode();
            break;
        case GLFW_KEY_X:
            // Never clamped to a panel's range: any positive step.
            ScaleOrbitStep(shift ? std::sqrt(2.0) : std::sqrt(0.5));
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
            ApplyGlobalSettings();
            break;
    }
}
