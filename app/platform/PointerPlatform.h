// Where the pointer reaches the demo. Desktop: GLFW's mouse callbacks on
// the window (app/pointer/PointerCallbacks.h). Web: the page's pointer and touch
// events call exported functions in CSS pixels, which GLFW's mouse events
// (in drawing-buffer pixels) are not, and which a touch screen needs anyway.
#pragma once

struct GLFWwindow;

// Installed with the key callback, before any panel chains its own.
void InstallPointerCallbacks(GLFWwindow* window);
