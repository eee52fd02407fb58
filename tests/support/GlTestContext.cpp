// Hidden 800x600 window with the default context, as the demo creates it.
#include "tests/support/GlTestContext.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <cstdio>

namespace {

// Set once and kept for the rest of the program, so all tests share one context.
GLFWwindow* testWindow = nullptr;

void PrintGlfwError(int /*code*/, const char* description)
{
    fprintf(stderr, "GLFW: %s\n", description);
}

}  // namespace

GLFWwindow* EnsureGlTestContext()
{
    if (testWindow != nullptr) {
        // Made current again in case something released or switched the context since the last
        // call.
        glfwMakeContextCurrent(testWindow);
        return testWindow;
    }
    // Set before glfwInit so that a failing init is reported too.
    glfwSetErrorCallback(PrintGlfwError);
    if (glfwInit() != GLFW_TRUE) {
        ADD_FAILURE() << "glfwInit failed (is DISPLAY set?)";
        return nullptr;
    }
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    testWindow = glfwCreateWindow(800, 600, "Glintara test", nullptr, nullptr);
    // Hints persist in GLFW, so a window created later would be hidden as well without this reset.
    glfwDefaultWindowHints();
    if (testWindow == nullptr) {
        ADD_FAILURE() << "no GL window could be created";
        return nullptr;
    }
    glfwMakeContextCurrent(testWindow);
    // GLEW looks up its functions through the current context, so this must follow
    // glfwMakeContextCurrent.
    if (glewInit() != GLEW_OK) {
        ADD_FAILURE() << "glewInit failed";
        return nullptr;
    }
    DrainGlErrors();
    return testWindow;
}

void DrainGlErrors()
{
    // Each glGetError call returns and clears one recorded error, hence the loop.
    while (glGetError() != GL_NO_ERROR) {
    }
}

unsigned int PrimitivesGeneratedBy(const std::function<void()>& draw)
{
    GLuint query = 0;
    glGenQueries(1, &query);
    glBeginQuery(GL_PRIMITIVES_GENERATED, query);
    draw();
    glEndQuery(GL_PRIMITIVES_GENERATED);
    GLuint count = 0;
    // Asking for GL_QUERY_RESULT waits until the draws have been counted.
    glGetQueryObjectuiv(query, GL_QUERY_RESULT, &count);
    glDeleteQueries(1, &query);
    return count;
}
