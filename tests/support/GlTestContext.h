// One hidden GLFW window per test program, its GL context current and GLEW
// loaded, on whatever X display DISPLAY names.
#pragma once

struct GLFWwindow;

// Creates the window on first use; later calls return the same one. Fails
// the calling test (and returns nullptr) when no context can be made.
GLFWwindow* EnsureGlTestContext();

// Discards every pending GL error.
void DrainGlErrors();
