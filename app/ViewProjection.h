// The camera circling (0, 3.5, 0) at distance 29, and the perspective
// projection that keeps a 16 by 12 window at the near plane in view for
// every framebuffer shape.
#pragma once

#include "math/LinearR4.h"

struct GLFWwindow;

// The range of viewZoom.
constexpr double kMinViewZoom = 0.5;
constexpr double kMaxViewZoom = 4.0;

// The half extents X and Y of the near-plane window for a framebuffer, at
// the zoom viewZoom: both shrink by the zoom together.
struct FrustumExtents {
    double X;
    double Y;
};
FrustumExtents FrustumExtentsFor(int width, int height);
Mat4d ProjectionFor(int width, int height);
Mat4d ViewMatrixFor(double azimuth, double elevation);

// viewMatrix := the view for camAzimuth and camElevation.
void ComputeViewMatrix();
// Viewport, projMatrix, and the projection sent to each valid program.
void OnFramebufferResize(GLFWwindow* window, int width, int height);
// The same for the last framebuffer size, after a change of viewZoom.
void RefreshProjection();
