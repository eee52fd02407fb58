// minimal_window: the least a GLFW+GLEW program does to show one frame in
// the demo's window (800x600, default context): create it, load GLEW,
// clear once, swap, end. The start-up benchmark sets the demo beside it.
#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <cstdio>

int main()
{
    if (glfwInit() != GLFW_TRUE) {
        fprintf(stderr, "minimal_window: GLFW could not be initialised\n");
        return 1;
    }
    GLFWwindow* window = glfwCreateWindow(800, 600, "Glintara minimal window", nullptr, nullptr);
    if (window == nullptr) {
        fprintf(stderr, "minimal_window: no window could be created\n");
        glfwTerminate();
        return 1;
    }
    glfwMakeContextCurrent(window);
    if (glewInit() != GLEW_OK) {
        fprintf(stderr, "minimal_window: GLEW could not be initialised\n");
        glfwTerminate();
        return 1;
    }
    const float black[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    glClearBufferfv(GL_COLOR, 0, black);
    glfwSwapBuffers(window);
    // No glfwTerminate: it would unload the GL driver before the process
    // ends, and LeakSanitizer could then no longer tell the driver's own
    // end-of-process allocations from the program's.
    return 0;
}
