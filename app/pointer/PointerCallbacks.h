// The desktop window's mouse: GLFW's cursor-position, mouse-button and
// scroll callbacks, which drag, zoom and reset the view (app/pointer/PointerOrbit.h).
// A drag is the left button held; a second press within a short time is a
// double-click. Nothing moves unless the cursor is over the window. With
// the views (app/views/Views.h): a press within 6 window units of the
// split's divider drags the divider instead, and Alt+click, or any click
// in probe mode, probes the pixel under the cursor.
#pragma once

struct GLFWwindow;

void OnCursorPosition(GLFWwindow* window, double x, double y);
void OnMouseButton(GLFWwindow* window, int button, int action, int mods);
void OnScroll(GLFWwindow* window, double xOffset, double yOffset);

// A panel drawn over the scene (ImGui, say) takes the mouse first: while
// `takesMouse` returns true the callbacks leave the view alone and end any
// drag. nullptr (the start) lets every event through.
void SetPointerTakenElsewhere(bool (*takesMouse)());
