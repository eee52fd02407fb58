// Start-up, the frame loop and the end of the demo.
//
// The order of start-up is fixed: error handler, GLFW, window, GLEW, the
// console lines, the callbacks, the fixed GL state, the scene, the first
// projection. Only a missing window or GLEW ends the demo early.
#include "app/Demo.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <cstdio>

#include "app/AppState.h"
#include "app/GlErrors.h"
#include "app/Keyboard.h"
#include "app/Scene.h"
#include "app/ViewProjection.h"
#include "app/lessons/LessonDesktop.h"
#include "app/live/ShaderFileWatch.h"
#include "app/options/CommandLine.h"
#include "app/params/PanelPlatform.h"
#include "app/picture/PictureSave.h"
#include "app/platform/AllocatorSetting.h"
#include "app/platform/FramePlatform.h"
#include "app/platform/PointerPlatform.h"
#include "app/pointer/PointerCallbacks.h"
#include "app/views/ReferencePrograms.h"
#include "app/views/Views.h"
#include "geometry/PolygonModePlatform.h"
#include "lighting/BuildRecords.h"
#include "lighting/PhongPrograms.h"

namespace {

const char* const helpText[16] = {
    "Press 'r' or 'R' (Run) to toggle(off and on) running the animation.\n",
    "Press arrow keys to adjust the view direction.\n   ",
    "Press 'w' or 'W' (wireframe) to toggle whether wireframe or fill mode.\n",
    "Press 'M' (mesh) to increase the mesh resolution.\n",
    "Press 'm' (mesh) to decrease the mesh resolution.\n",
    "Press 'X' (faster) or 'x' (slower) to speed up or slow down the animation.\n",
    "Press ESCAPE to exit.\n",
    "Press 'P' key (Phong) to toggle using Phong shading and Gouraud shading.\n",
    "Press 'E' key (Emissive) to toggle rendering Emissive light.\n",
    "Press 'A' key (Ambient) to toggle rendering Ambient light.\n",
    "Press 'D' key (Diffuse) to toggle rendering Diffuse light.\n",
    "Press 'S' key (Specular) to toggle rendering Specular light.\n",
    "Press 'F' key (Fresnel) to toggle using Schlick-Fresnel factor.\n",
    "Press 'V' key (Viewer) to toggle using a local viewer.\n",
    "Press 'H' key to enable, 'h' to disable, the halfway vector method (Halfway).\n",
    "Press ESCAPE to exit.\n",
};

// The default context offers OpenGL 3.3 everywhere but on macOS, which
// gives 3.3 only as a forward-compatible core profile on request.
void RequestContextWherePlatformNeedsIt()
{
#ifdef __APPLE__
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GL_TRUE);
    glewExperimental = GL_TRUE;
#endif
}

void PrintDriverInfoAndHelp()
{
    printf("Renderer: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    printf("OpenGL version supported %s\n", reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    printf("Supported GLSL version is %s.\n",
           reinterpret_cast<const char*>(glGetString(GL_SHADING_LANGUAGE_VERSION)));
    printf("Using GLEW version %s.\n", reinterpret_cast<const char*>(glewGetString(GLEW_VERSION)));
    printf("------------------------------\n");
    for (const char* line : helpText) {
        printf("%s", line);
    }
}

// With the panel, keys typed into its fields are the panel's alone.
void OnKeyBesidePanel(GLFWwindow* window, int key, int scancode, int action, int mods)
{
    if (!PanelWantsKeyboard()) {
        OnKey(window, key, scancode, action, mods);
    }
}

// The demo's callbacks first: ImGui passes input on only to callbacks
// installed before its start.
void StartPanelIfAsked(GLFWwindow* window, const CommandLine& options)
{
    if (!options.panel) {
        return;
    }
    SetPictureFolder(options.pictures);
    glfwSetKeyCallback(window, OnKeyBesidePanel);
    if (!StartPanel(window)) {
        glfwSetKeyCallback(window, OnKey);
    }
}

}  // namespace

void SetFixedGlState()
{
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Outlines drawn without polygon mode (a browser without the extension)
    // take the positions from where every mesh sends them.
    SetOutlinePositionLocation(phPositionLocation);
    SetPolygonOutlines(true);
    glEnable(GL_CULL_FACE);
}

int RunGlintara(const CommandLine& options)
{
    // Before anything is read from the working directory: the lesson's
    // folder becomes it.
    if (options.lesson && !EnterLessonFolder(options.lessonName, options.restart)) {
        return -1;
    }
    glfwSetErrorCallback(OnGlfwError);
    SetAllocatorThresholds();
    glfwInit();
    RequestContextWherePlatformNeedsIt();
    GLFWwindow* window = glfwCreateWindow(800, 600, "Glintara", nullptr, nullptr);
    if (window == nullptr) {
        printf("Failed to create GLFW window!\n");
        return -1;
    }
    glfwMakeContextCurrent(window);
    if (glewInit() != GLEW_OK) {
        printf("Failed to initialize GLEW!.\n");
        return -1;
    }
    PrintDriverInfoAndHelp();

    glfwSetFramebufferSizeCallback(window, OnFramebufferResize);
    glfwSetKeyCallback(window, OnKey);
    // Before the panel starts: ImGui chains only the callbacks installed
    // before it.
    InstallPointerCallbacks(window);
    StartPanelIfAsked(window, options);
    // The panel, when there is one, takes the mouse first.
    SetPointerTakenElsewhere(PanelWantsMouse);
    SetFixedGlState();
    ReportGlErrors();

    SetFileLinePath(ShaderFileLinePath(options.fileLines));
    // Before the start-up load, so a save made while it runs is not missed.
    StartShaderFileWatch(glfwGetTime());
    // The difference view's reference is the text the set-up builds from.
    RememberStartupShaderText();
    SetupScene();
    // The framebuffer's real size, not the nominal 800x600: on a
    // high-density display they differ, and the nominal size would draw
    // the scene into part of the window until the first resize.
    int fbWidth = 0;
    int fbHeight = 0;
    StartFramebufferSize(window, fbWidth, fbHeight);
    OnFramebufferResize(window, fbWidth, fbHeight);
    if (options.lesson) {
        StartLessonChecks();
        FollowShaderFileRebuilds(CheckLessonAgain);
    }
    SetSplitView(options.split);
    SetDifferenceView(options.difference);
    SetProbeEveryBuild(options.probe, options.probeX, options.probeY);

    RunFrameLoop(window);
    EndPanel();

    // No GL context survives glfwTerminate: the meshes must not touch GL
    // (nor GLFW) when they are destroyed at exit.
    sphereMesh.ForgetGlObjects();
    cylinderMesh.ForgetGlObjects();
    glfwTerminate();
    return 0;
}
