// Prints, on standard output and unchanged, what GLFW reports through its
// error callback when it is initialised and asked for a window the way the
// demo asks. The start-up tests compare the demo's standard error with it.
#include <GLFW/glfw3.h>

#include <cstdio>

int main()
{
    glfwSetErrorCallback([](int, const char* description) { fputs(description, stdout); });
    glfwInit();
    glfwCreateWindow(800, 600, "Glintara", nullptr, nullptr);
    return 0;
}
