// Desktop: the frame loop waits for events at most a sixtieth of a second
// between frames; the key and resize callbacks run inside that wait.
#include <GLFW/glfw3.h>

#include "FramePlatform.h"
#include "Scene.h"

void StartFramebufferSize(GLFWwindow* window, int& width, int& height)
{
    glfwGetFramebufferSize(window, &width, &height);
}

void RunFrameLoop(GLFWwindow* window)
{
    while (!glfwWindowShouldClose(window)) {
        DrawSceneFrame();
        glfwSwapBuffers(window);
        glfwWaitEventsTimeout(1.0 / 60.0);
    }
}
