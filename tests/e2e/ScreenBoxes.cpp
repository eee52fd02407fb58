// Where the ellipsoid may be in the start view, worked out from the
// scene's placing and the start camera.
#include "tests/e2e/ScreenBoxes.h"

#include <algorithm>
#include <cmath>

#include "math/Angles.h"

// Projects points every 5 degrees along the cylinder's top and bottom rims through the start
// camera and grows a box around them.
ScreenBox OrbitBox()
{
    const double e = 0.25;
    const double eyeY = 3.5 + 29 * std::sin(e);
    const double eyeZ = 29 * std::cos(e);
    // Starts inside out, so the first projected point sets all four edges.
    ScreenBox box = {1 << 30, 1 << 30, -1, -1};
    for (int i = 0; i < 72; i++) {
        const double a = i * kTwoPi / 72;
        for (double y : {1.8, 2.2}) {
            const double x = -2.5 + 2.8 * std::sin(a);
            const double z = -2.5 + 2.8 * std::cos(a);
            // Forward and up vectors; at azimuth 0 right is the x axis, so x needs no dot product.
            const double fy = -std::sin(e), fz = -std::cos(e);
            const double uy = std::cos(e), uz = -std::sin(e);
            const double ry = y - eyeY, rz = z - eyeZ;
            const double depth = fy * ry + fz * rz;
            // For example, x = -2.5 at depth 29.13 lands on column 314.
            const double sx = (20 * x / depth / 8 + 1) / 2 * 800;
            // Subtracted because rows count downwards.
            const double sy = (1 - 20 * (uy * ry + uz * rz) / depth / 6) / 2 * 600;
            box.x0 = std::min(box.x0, static_cast<int>(sx) - 3);
            box.x1 = std::max(box.x1, static_cast<int>(sx) + 3);
            box.y0 = std::min(box.y0, static_cast<int>(sy) - 3);
            box.y1 = std::max(box.y1, static_cast<int>(sy) + 3);
        }
    }
    return box;
}
