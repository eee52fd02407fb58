// Desktop: the window's own mouse callbacks drive the orbit and zoom.
#include <GLFW/glfw3.h>

#include "app/pointer/PointerCallbacks.h"
#include "app/platform/PointerPlatform.h"

void InstallPointerCallbacks(GLFWwindow* window)
{
    glfwSetCursorPosCallback(window, OnCursorPosition);
    glfwSetMouseButtonCallback(window, OnMouseButton);
    glfwSetScrollCallback(window, OnScroll);
}
