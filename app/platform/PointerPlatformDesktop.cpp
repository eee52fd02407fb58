// Desktop: the window's own mouse callbacks drive the orbit and zoom.
#include <GLFW/glfw3.h>

#include "app/platform/PointerPlatform.h"
#include "app/pointer/PointerCallbacks.h"

void InstallPointerCallbacks(GLFWwindow* window)
{
    glfwSetCursorPosCallback(window, OnCursorPosition);
    glfwSetMouseButtonCallback(window, OnMouseButton);
    glfwSetScrollCallback(window, OnScroll);
}
