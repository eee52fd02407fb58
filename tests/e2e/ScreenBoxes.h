// Places on the demo's 800x600 window that end-to-end tests compare
// pictures in or around: boxes of screen pixels, and where the ellipsoid
// may stand in the start view whatever its phase.
#pragma once

// Pixels x0..x1, y0..y1 from the top left, ends included.
struct ScreenBox {
    int x0, y0, x1, y1;
    bool Contains(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

// The screen box of the cylinder of radius 2.8 (orbit 1.8 plus its long
// half-axis) and height 1.8 to 2.2 around the group's axis at (-2.5, y,
// -2.5), seen by the start camera (azimuth 0, elevation 0.25, distance 29
// from (0, 3.5, 0), 16 by 12 at the near plane 20), with 3 pixels of slack.
ScreenBox OrbitBox();
