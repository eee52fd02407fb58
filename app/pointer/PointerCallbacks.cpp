// Mouse events of the desktop window made into drags, zoom steps and the
// double-click reset. The callbacks are plain functions installed with
// the key callback, before any panel chains its own in front of them.
#include "app/pointer/PointerCallbacks.h"

#include <GLFW/glfw3.h>

#include <cmath>

#include "app/pointer/PointerOrbit.h"
#include "app/views/Views.h"

namespace {

// Two presses closer in time and place than this are a double-click.
constexpr double kDoubleClickSeconds = 0.4;
constexpr double kDoubleClickDistance = 4.0;

// A press this close to the split's divider (in window units) drags it.
constexpr double kDividerReach = 6.0;

bool (*takenElsewhere)() = nullptr;

bool dragging = false;
bool draggingDivider = false;
bool lastInside = false;
double lastX = 0.0;
double lastY = 0.0;

bool pressedBefore = false;
double lastPressTime = 0.0;
double lastPressX = 0.0;
double lastPressY = 0.0;

bool MouseTakenElsewhere()
{
    return takenElsewhere != nullptr && takenElsewhere();
}

bool IsOverWindow(GLFWwindow* window, double x, double y)
{
    int width = 0;
    int height = 0;
    glfwGetWindowSize(window, &width, &height);
    return x >= 0.0 && y >= 0.0 && x < width && y < height;
}

bool IsDoubleClick(double now, double x, double y)
{
    return pressedBefore && now - lastPressTime <= kDoubleClickSeconds &&
           std::fabs(x - lastPressX) <= kDoubleClickDistance &&
           std::fabs(y - lastPressY) <= kDoubleClickDistance;
}

bool NearDivider(GLFWwindow* window, double x)
{
    int width = 0;
    int height = 0;
    glfwGetWindowSize(window, &width, &height);
    return SplitViewOn() && std::fabs(x - SplitDivider() * width) <= kDividerReach;
}

// The cursor's place as fractions of the window, which the drawing buffer
// fills whatever its density.
void FractionsOf(GLFWwindow* window, double x, double y, double& fx, double& fy)
{
    int width = 0;
    int height = 0;
    glfwGetWindowSize(window, &width, &height);
    fx = width > 0 ? x / width : 0.5;
    fy = height > 0 ? y / height : 0.5;
}

// Alt+click, or a click in probe mode, probes; a press at the divider
// drags it. True when the press was the views'.
bool PressForViews(GLFWwindow* window, double x, double y, int mods)
{
    if ((mods & GLFW_MOD_ALT) != 0 || viewsState.probe) {
        double fx = 0.0;
        double fy = 0.0;
        FractionsOf(window, x, y, fx, fy);
        ProbeAtFraction(fx, fy);
        return true;
    }
    if (NearDivider(window, x)) {
        draggingDivider = true;
        return true;
    }
    return false;
}

void Press(GLFWwindow* window, int mods)
{
    double x = 0.0;
    double y = 0.0;
    glfwGetCursorPos(window, &x, &y);
    if (!IsOverWindow(window, x, y)) {
        return;
    }
    if (PressForViews(window, x, y, mods)) {
        pressedBefore = false;
        return;
    }
    const double now = glfwGetTime();
    if (IsDoubleClick(now, x, y)) {
        pressedBefore = false;
        dragging = false;
        ResetView();
        return;
    }
    pressedBefore = true;
    lastPressTime = now;
    lastPressX = x;
    lastPressY = y;
    dragging = true;
    lastInside = true;
    lastX = x;
    lastY = y;
}

}  // namespace

void OnCursorPosition(GLFWwindow* window, double x, double y)
{
    if (draggingDivider) {
        double fx = 0.0;
        double fy = 0.0;
        FractionsOf(window, x, y, fx, fy);
        SetSplitDivider(fx);
        return;
    }
    if (!dragging) {
        return;
    }
    if (MouseTakenElsewhere()) {
        dragging = false;
        return;
    }
    // Outside the window (the button held past its edge) nothing moves, and
    // the way back in does not count the way out.
    const bool inside = IsOverWindow(window, x, y);
    if (inside && lastInside) {
        DragView(x - lastX, y - lastY);
    }
    lastInside = inside;
    lastX = x;
    lastY = y;
}

void OnMouseButton(GLFWwindow* window, int button, int action, int mods)
{
    if (button != GLFW_MOUSE_BUTTON_LEFT) {
        return;
    }
    if (action == GLFW_RELEASE) {
        dragging = false;
        draggingDivider = false;
        return;
    }
    if (MouseTakenElsewhere()) {
        return;
    }
    Press(window, mods);
}

void OnScroll(GLFWwindow* window, double /*xOffset*/, double yOffset)
{
    if (MouseTakenElsewhere()) {
        return;
    }
    double x = 0.0;
    double y = 0.0;
    glfwGetCursorPos(window, &x, &y);
    if (IsOverWindow(window, x, y)) {
        ZoomView(yOffset);
    }
}

void SetPointerTakenElsewhere(bool (*takesMouse)())
{
    takenElsewhere = takesMouse;
}
