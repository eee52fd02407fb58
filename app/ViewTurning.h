// The arrow keys' turns of the camera: one step of 0.01 rad each, the
// azimuth wrapping at ±π, the elevation clamped short of straight up or
// down. The keys and the pointer's drags turn the view only through these,
// so a drag and the same number of key presses give the same picture.
#pragma once

// The camera's elevation stays within ± this: about 87 degrees, short of
// the pole where the view's up direction would flip.
constexpr double kViewElevationLimit = 1.5207963267948965;

// Each rebuilds the view matrix and places the lights for the new view.
void TurnRight();
void TurnLeft();
void TiltUp();
void TiltDown();
