// One hidden 64x64 window per benchmark program: the mesh builds need a
// current context but draw nothing on screen.
#include "bench/BenchContext.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

namespace {

GLFWwindow* benchWindow = nullptr;

}  // namespace

bool EnsureBenchContext()
{
    if (benchWindow != nullptr) {
        return true;
    }
    if (glfwInit() != GLFW_TRUE) {
        return false;
    }
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    benchWindow = glfwCreateWindow(64, 64, "Glintara bench", nullptr, nullptr);
    if (benchWindow == nullptr) {
        return false;
    }
    glfwMakeContextCurrent(benchWindow);
    return glewInit() == GLEW_OK;
}
