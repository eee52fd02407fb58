// Desktop: the frame loop waits for events at most a sixtieth of a second
// between frames; the key and resize callbacks run inside that wait, and
// the watch on Vantrel.glsl is checked before each frame. The panel, when
// there is one, is drawn over the scene before the swap.
#include <GLFW/glfw3.h>

#include "app/FramePlatform.h"
#include "app/PanelPlatform.h"
#include "app/Scene.h"
#include "app/ShaderFileWatch.h"

void StartFramebufferSize(GLFWwindow* window, int& width, int& height)
{
    glfwGetFramebufferSize(window, &width, &height);
}

void RunFrameLoop(GLFWwindow* window)
{
    while (!glfwWindowShouldClose(window)) {
        PollShaderFileWatch(glfwGetTime());
        DrawSceneFrame();
        DrawPanel();
        glfwSwapBuffers(window);
        glfwWaitEventsTimeout(1.0 / 60.0);
    }
}
