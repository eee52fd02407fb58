// The web page: the browser runs one frame per display refresh and delivers
// keys between frames, where the desktop waits for events. Escape cannot
// close a page: it stops the frames and says so on the console.
//
// The page sizes the framebuffer: the canvas fills its box, and its drawing
// buffer has the box's size times the screen's pixel density, as the page's
// canvasPixelSize (handed to the module factory) computes it, at start-up
// and on every resize. The entry points below are called from the page's
// script.
#include <GLFW/glfw3.h>
#include <emscripten.h>

#include <cstdio>
#include <string>

#include "app/Scene.h"
#include "app/ViewProjection.h"
#include "app/params/Parameters.h"
#include "app/platform/FramePlatform.h"
#include "lighting/ShaderFileName.h"

// clang-format off
EM_JS(void, SizeCanvasForPage, (int* width, int* height), {
    var size = Module['canvasPixelSize']();
    Module['canvas'].width = size.width;
    Module['canvas'].height = size.height;
    HEAP32[width >> 2] = size.width;
    HEAP32[height >> 2] = size.height;
});

EM_JS(void, SetCanvasPixels, (int width, int height), {
    Module['canvas'].width = width;
    Module['canvas'].height = height;
});

EM_JS(void, TellPageFramesRun, (), {
    if (Module['onDemoRunning']) Module['onDemoRunning']();
});

EM_JS(void, TellPageFramesStopped, (), {
    if (Module['onDemoStopped']) Module['onDemoStopped']();
});
// clang-format on

namespace {

GLFWwindow* demoWindow = nullptr;
bool phasePinned = false;
double pinnedPhase = 0.0;
int framesDrawn = 0;

void RunOneFrame()
{
    if (glfwWindowShouldClose(demoWindow)) {
        emscripten_cancel_main_loop();
        printf("The demo has stopped (Escape). Reload the page to start again.\n");
        fflush(stdout);
        TellPageFramesStopped();
        return;
    }
    if (phasePinned) {
        // Through the table, as the page's panel sets it.
        std::string reason;
        SetParameter("view.animationPhase", ParamValue::Scalar(pinnedPhase), reason);
    }
    DrawSceneFrame();
    glfwSwapBuffers(demoWindow);
    framesDrawn++;
}

}  // namespace

void StartFramebufferSize(GLFWwindow* /*window*/, int& width, int& height)
{
    SizeCanvasForPage(&width, &height);
}

std::string ShaderFileLinePath(bool /*asked*/)
{
    return kShaderFileName;
}

void RunFrameLoop(GLFWwindow* window)
{
    demoWindow = window;
    TellPageFramesRun();
    // 0 frames a second: one frame per display refresh. Does not return.
    emscripten_set_main_loop(RunOneFrame, 0, 1);
}

extern "C" {

// The canvas box changed size: new drawing-buffer size in pixels, then the
// demo's own resize handler, as a window resize on the desktop.
EMSCRIPTEN_KEEPALIVE void glintara_resize_canvas(int width, int height)
{
    if (demoWindow == nullptr || width < 1 || height < 1) {
        return;
    }
    SetCanvasPixels(width, height);
    OnFramebufferResize(demoWindow, width, height);
}

// For the browser tests: every frame from now on starts from this
// animation phase (the table's view.animationPhase, set anew before each
// frame), as tools/glintara_shot's one frame does, so pictures can be
// compared. A negative phase lets the animation run again.
EMSCRIPTEN_KEEPALIVE void glintara_pin_animation_phase(double phase)
{
    phasePinned = phase >= 0.0;
    pinnedPhase = phase;
}

// Frames drawn so far; tests wait on it instead of on the clock.
EMSCRIPTEN_KEEPALIVE int glintara_frames_drawn()
{
    return framesDrawn;
}
}
