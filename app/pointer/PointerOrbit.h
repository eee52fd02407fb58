// Orbit and zoom by pointer: a drag turns the view in whole arrow-key
// steps, the wheel or a pinch zooms, a double-click goes back to the start
// view. The desktop's GLFW callbacks and the page's pointer events both
// end here, in CSS pixels on the page and screen units on the desktop.
#pragma once

#include "app/ViewProjection.h"

// Drag distance per arrow-key step (0.01 rad).
constexpr double kDragUnitsPerStep = 4.0;
// Zoom factor per wheel step (the zoom's range is the view's,
// kMinViewZoom to kMaxViewZoom).
constexpr double kZoomPerWheelStep = 1.1;

// Turns the view by a pointer movement of (dx, dy), x to the right and y
// down. The scene follows the pointer: a drag to the right is Left arrow
// steps, a drag down Up arrow steps, one step per kDragUnitsPerStep of
// movement. What is short of a whole step is carried into the next
// movement, so a slow drag turns as far as a quick one of the same length.
void DragView(double dx, double dy);

// Zooms by `wheelSteps` steps of kZoomPerWheelStep: positive (wheel
// forward, fingers apart) enlarges the scene, negative shrinks it, within
// kMinViewZoom to kMaxViewZoom; the projection of both programs follows.
void ZoomView(double wheelSteps);

// Start angles, zoom 1 and no carried drag: the start view.
void ResetView();

// Sets the view to these angles and this zoom (a shared view, say): the
// azimuth wrapped into [-π, π], the elevation and zoom clamped to their
// ranges; non-finite values leave that part as it is.
void SetView(double azimuth, double elevation, double zoom);
