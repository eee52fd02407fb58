// The outline edges of triangles: a front-facing test in model coordinates
// against the eye, then three lines per kept triangle.
//
// An affine map multiplies the determinant of (b - a, c - a, eye - a) by
// its own determinant, so testing in model coordinates gives the winding
// seen on the screen for every point in front of the eye without
// transforming a single vertex.
#include "geometry/OutlineEdges.h"

#include <cmath>

namespace {

struct Point {
    double x, y, z;
};

Point PositionAt(const float* positions, int strideFloats, std::uint32_t index)
{
    const float* p =
        positions + static_cast<std::size_t>(index) * static_cast<std::size_t>(strideFloats);
    return {p[0], p[1], p[2]};
}

bool FacesEye(const Point& a, const Point& b, const Point& c, const OutlineEye& eye)
{
    const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
    const double vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
    const double wx = eye.x - a.x, wy = eye.y - a.y, wz = eye.z - a.z;
    const double det =
        (uy * vz - uz * vy) * wx + (uz * vx - ux * vz) * wy + (ux * vy - uy * vx) * wz;
    return det * eye.handedness > 0.0;
}

void AppendTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, const float* positions,
                    int strideFloats, const OutlineEye& eye, bool cullBackFaces,
                    std::vector<std::uint32_t>& lines)
{
    if (cullBackFaces &&
        !FacesEye(PositionAt(positions, strideFloats, a), PositionAt(positions, strideFloats, b),
                  PositionAt(positions, strideFloats, c), eye)) {
        return;
    }
    const std::uint32_t edges[6] = {a, b, b, c, c, a};
    lines.insert(lines.end(), edges, edges + 6);
}

}  // namespace

bool OutlineEyeFromModelview(const float columns[16], OutlineEye& eye)
{
    // Linear part A (m[4c + r]) and translation t; the eye is -A^-1 t.
    double a[3][3];
    for (int r = 0; r < 3; r++) {
        for (int c = 0; c < 3; c++) {
            a[r][c] = columns[4 * c + r];
        }
    }
    const double t[3] = {columns[12], columns[13], columns[14]};
    const double cof00 = a[1][1] * a[2][2] - a[1][2] * a[2][1];
    const double cof01 = a[1][2] * a[2][0] - a[1][0] * a[2][2];
    const double cof02 = a[1][0] * a[2][1] - a[1][1] * a[2][0];
    const double det = a[0][0] * cof00 + a[0][1] * cof01 + a[0][2] * cof02;
    if (det == 0.0 || !std::isfinite(det)) {
        return false;
    }
    // Inverse by the adjugate: inv[r][c] = cofactor(c, r) / det.
    const double inv[3][3] = {
        {cof00 / det, (a[0][2] * a[2][1] - a[0][1] * a[2][2]) / det,
         (a[0][1] * a[1][2] - a[0][2] * a[1][1]) / det},
        {cof01 / det, (a[0][0] * a[2][2] - a[0][2] * a[2][0]) / det,
         (a[0][2] * a[1][0] - a[0][0] * a[1][2]) / det},
        {cof02 / det, (a[0][1] * a[2][0] - a[0][0] * a[2][1]) / det,
         (a[0][0] * a[1][1] - a[0][1] * a[1][0]) / det},
    };
    eye.x = -(inv[0][0] * t[0] + inv[0][1] * t[1] + inv[0][2] * t[2]);
    eye.y = -(inv[1][0] * t[0] + inv[1][1] * t[1] + inv[1][2] * t[2]);
    eye.z = -(inv[2][0] * t[0] + inv[2][1] * t[1] + inv[2][2] * t[2]);
    eye.handedness = det > 0.0 ? 1 : -1;
    return true;
}

void AppendOutlineEdges(bool strip, const std::uint32_t* indices, int count, const float* positions,
                        int strideFloats, const OutlineEye& eye, bool cullBackFaces,
                        std::vector<std::uint32_t>& lines)
{
    if (!strip) {
        for (int k = 0; k + 2 < count; k += 3) {
            AppendTriangle(indices[k], indices[k + 1], indices[k + 2], positions, strideFloats, eye,
                           cullBackFaces, lines);
        }
        return;
    }
    for (int k = 0; k + 2 < count; k++) {
        // Every second triangle of a strip is wound the other way round.
        const std::uint32_t a = (k % 2 == 0) ? indices[k] : indices[k + 1];
        const std::uint32_t b = (k % 2 == 0) ? indices[k + 1] : indices[k];
        const std::uint32_t c = indices[k + 2];
        if (a == b || b == c || a == c) {
            continue;
        }
        AppendTriangle(a, b, c, positions, strideFloats, eye, cullBackFaces, lines);
    }
}
