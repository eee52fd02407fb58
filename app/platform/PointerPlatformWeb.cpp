// Web: the page's pointer, wheel and touch events on the canvas call the
// entry points below in CSS pixels and wheel steps; GLFW's own mouse
// callbacks stay unset.
#include <emscripten.h>

#include <cstdio>

#include "app/AppState.h"
#include "app/pointer/PointerOrbit.h"
#include "app/platform/PointerPlatform.h"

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

// A view read from glintara_view_state, as a shared link brings it.
EMSCRIPTEN_KEEPALIVE void glintara_view_set(double azimuth, double elevation, double zoom)
{
    SetView(azimuth, elevation, zoom);
}

// {"azimuth":..,"elevation":..,"zoom":..,"zoomPerStep":..}, numbers that
// read back as the same doubles; valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* glintara_view_state()
{
    static char json[160];
    snprintf(json, sizeof json,
             "{\"azimuth\":%.17g,\"elevation\":%.17g,\"zoom\":%.17g,\"zoomPerStep\":%.17g}",
             camAzimuth, camElevation, viewZoom, kZoomPerWheelStep);
    return json;
}
}
