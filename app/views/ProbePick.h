// The probe's picking pass: the scene drawn once more, for one pixel only,
// by a program of the views' own into an offscreen target that keeps, per
// pixel, the eye-space position, the interpolated eye-space normal, which
// draw made it and that draw's material diffuse colour and exponent.
#pragma once

#include "math/LinearR4.h"

// Which of the scene's draw groups made a pixel (0: none).
enum PickGroup : int {
    kPickNothing = 0,
    kPickFloor = 1,
    kPickWavySurface = 2,
    kPickAnimatedObjects = 3,  // the two cylinders and the ellipsoid
    kPickLightMarkers = 4,
};

struct PickedSurface {
    PickGroup group = kPickNothing;
    Vec3d eyePosition;
    // As the Phong program's fragment shader receives it, before it is
    // normalised; zero where the vertex normals had no direction.
    Vec3d eyeNormal;
    Vec3d diffuse;  // the draw's material diffuse colour, as GL held it
    double specularExponent = 0.0;
};

// Draws the picking pass for pixel (x, glY) of the viewport (GL's rows,
// from the bottom) with the current scene state, and reads it back. False
// with `problem` set when the target cannot be made (no float colour
// target, an incomplete framebuffer) or the picking program did not build.
// Leaves the default framebuffer bound, the scissor test off and the
// selected lighting program current; draws nothing into the frame.
bool PickSurfaceAt(int x, int glY, PickedSurface& picked, const char*& problem);
