// idle_loop_window: the demo's window and event wait with nothing drawn:
// clear, swap and wait at most 1/60 s, until it is ended. Its idle CPU is
// the floor under the demo's: what clearing and swapping an 800x600
// window sixty times a second costs on this driver.
//
//   idle_loop_window [--watch]
//
// With --watch it also starts and polls the demo's own watch of
// Vantrel.glsl in its working directory, once a frame as the demo's loop
// does: the two runs side by side give the watch's idle cost.
#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <cstdio>
#include <cstring>

#include "app/live/ShaderFileWatch.h"

int main(int argc, char** argv)
{
    const bool watch = argc == 2 && strcmp(argv[1], "--watch") == 0;
    if (argc > 2 || (argc == 2 && !watch)) {
        fprintf(stderr, "usage: idle_loop_window [--watch]\n");
        return 2;
    }
    if (glfwInit() != GLFW_TRUE) {
        fprintf(stderr, "idle_loop_window: GLFW could not be initialised\n");
        return 1;
    }
    GLFWwindow* window = glfwCreateWindow(800, 600, "Glintara idle loop", nullptr, nullptr);
    if (window == nullptr) {
        fprintf(stderr, "idle_loop_window: no window could be created\n");
        glfwTerminate();
        return 1;
    }
    glfwMakeContextCurrent(window);
    if (glewInit() != GLEW_OK) {
        fprintf(stderr, "idle_loop_window: GLEW could not be initialised\n");
        glfwTerminate();
        return 1;
    }
    const float black[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    const float farDepth = 1.0f;
    glEnable(GL_DEPTH_TEST);
    if (watch) {
        StartShaderFileWatch(glfwGetTime());
    }
    while (!glfwWindowShouldClose(window)) {
        if (watch) {
            PollShaderFileWatch(glfwGetTime());
        }
        glClearBufferfv(GL_COLOR, 0, black);
        glClearBufferfv(GL_DEPTH, 0, &farDepth);
        glfwSwapBuffers(window);
        glfwWaitEventsTimeout(1.0 / 60.0);
    }
    glfwTerminate();
    return 0;
}
