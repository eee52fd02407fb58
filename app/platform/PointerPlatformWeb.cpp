// Web: the page's pointer, wheel and touch events on the canvas call the
// entry points below in CSS pixels and wheel steps; GLFW's own mouse
// callbacks stay unset.
#include <emscripten.h>

#include "app/platform/PointerPlatform.h"
#include "app/pointer/PointerOrbit.h"

void InstallPointerCallbacks(GLFWwindow* /*window*/)
{
}

extern "C" {

// A pointer movement of (dx, dy) CSS pixels during a drag on the canvas.
EMSCRIPTEN_KEEPALIVE void glintara_pointer_drag(double dx, double dy)
{
    DragView(dx, dy);
}

// Wheel steps (positive: forward) or a pinch made into steps.
EMSCRIPTEN_KEEPALIVE void glintara_zoom_by(double wheelSteps)
{
    ZoomView(wheelSteps);
}

// The double-click or double-tap: the start view.
EMSCRIPTEN_KEEPALIVE void glintara_view_reset()
{
    ResetView();
}

// The zoom factor of one wheel step, so that the page can make a pinch's
// ratio of finger distances into steps.
EMSCRIPTEN_KEEPALIVE double glintara_zoom_per_step()
{
    return kZoomPerWheelStep;
}
}
