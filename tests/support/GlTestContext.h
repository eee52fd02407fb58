// One hidden GLFW window per test program, its GL context current and GLEW
// loaded, on whatever X display DISPLAY names.
#pragma once

#include <functional>

struct GLFWwindow;

// Creates the window on first use; later calls return the same one. Fails
// the calling test (and returns nullptr) when no context can be made.
GLFWwindow* EnsureGlTestContext();

// Discards every pending GL error.
void DrainGlErrors();

// Primitives (triangles, for triangle draws) that the draw calls inside
// `draw` send down the pipeline, counted before culling.
unsigned int PrimitivesGeneratedBy(const std::function<void()>& draw);
