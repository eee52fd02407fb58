// The arrow keys' turns of the camera: one step of 0.01 rad each, the
// azimuth wrapping at ±π, the elevation clamped short of straight up or
// down. The keys and the pointer's drags turn the view only through these,
// so a drag and the same number of key presses give the same picture.
#pragma once

// Each rebuilds the view matrix and places the lights for the new view.
void TurnRight();
void TurnLeft();
void TiltUp();
void TiltDown();
