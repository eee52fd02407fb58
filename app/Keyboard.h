// The keyboard, the demo's only input.
#pragma once

struct GLFWwindow;

void OnKey(GLFWwindow* window, int key, int scancode, int action, int mods);
