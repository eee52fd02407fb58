// Desktop: the frame loop waits for events at most a sixtieth of a second
// between frames; the key and resize callbacks run inside that wait, and
// the watch on Vantrel.glsl is checked before each frame.
#include <GLFW/glfw3.h>

#include "app/FramePlatform.h"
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
        glfwSwapBuffers(window);
        glfwWaitEventsTimeout(1.0 / 60.0);
    }
}

bool DrawsWithoutProgram()
{
    return true;
}
