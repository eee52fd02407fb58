// Arithmetic of Vec3d and Mat4d; every operation works in place and
// allocates nothing.
#include "math/LinearR4.h"

#include <cassert>
#include <cmath>

// Matrices are built up in place and then applied to points and directions. Because each step
// multiplies on the right, the step added last acts on a point first. Rotate goes through the full
// PostMultiply, while Translate and Scale touch just the columns their factor changes. A new Mat4d
// is all zeros, so SetIdentity must come before the first building step, or the products stay
// zero.
Vec3d& Vec3d::Normalize()
{
    const double normSq = NormSq();
    assert(normSq > 0.0);
    const double inv = 1.0 / std::sqrt(normSq);
    x *= inv;
    y *= inv;
    z *= inv;
    return *this;
}

void Mat4d::SetIdentity()
{
    for (int i = 0; i < 16; i++) {
        m[i] = (i % 5 == 0) ? 1.0 : 0.0;
    }
}

void Mat4d::PostMultiply(const Mat4d& b)
{
    // Each sum reads old entries of m, so results wait here until the loops end; this also lets b
    // be this same matrix.
    double result[16];
    for (int c = 0; c < 4; c++) {
        for (int r = 0; r < 4; r++) {
            double sum = 0.0;
            for (int k = 0; k < 4; k++) {
                sum += m[4 * k + r] * b.m[4 * c + k];
            }
            result[4 * c + r] = sum;
        }
    }
    for (int i = 0; i < 16; i++) {
        m[i] = result[i];
    }
}

void Mat4d::Translate(double tx, double ty, double tz)
{
    for (int r = 0; r < 4; r++) {
        // The offset runs along the matrix's own scaled axes: after Scale(2, 2, 2) on the
        // identity, Translate(1, 0, 0) sets m[12] to 2.
        m[12 + r] = tx * m[r] + ty * m[4 + r] + tz * m[8 + r] + m[12 + r];
    }
}

void Mat4d::Scale(double sx, double sy, double sz)
{
    for (int r = 0; r < 4; r++) {
        m[r] *= sx;
        m[4 + r] *= sy;
        m[8 + r] *= sz;
    }
}

Mat4d& Mat4d::Rotate(double angle, double ax, double ay, double az)
{
    const double normSq = ax * ax + ay * ay + az * az;
    assert(normSq > 0.0);
    const double invNorm = 1.0 / std::sqrt(normSq);
    const double x = ax * invNorm;
    const double y = ay * invNorm;
    const double z = az * invNorm;
    const double cs = std::cos(angle);
    const double sn = std::sin(angle);
    const double t = 1.0 - cs;

    // Starts all zero, so the entries not assigned below stay 0.
    Mat4d rot;
    // Column-major: rot.m[4c + r] is row r, column c.
    rot.m[0] = cs + t * x * x;
    rot.m[1] = t * x * y + sn * z;
    rot.m[2] = t * x * z - sn * y;
    rot.m[4] = t * x * y - sn * z;
    rot.m[5] = cs + t * y * y;
    rot.m[6] = t * y * z + sn * x;
    rot.m[8] = t * x * z + sn * y;
    rot.m[9] = t * y * z - sn * x;
    rot.m[10] = cs + t * z * z;
    rot.m[15] = 1.0;
    PostMultiply(rot);
    return *this;
}

bool Mat4d::IsAffine() const
{
    return m[3] == 0.0 && m[7] == 0.0 && m[11] == 0.0 && m[15] != 0.0;
}

Vec3d Mat4d::TransformPoint(const Vec3d& p) const
{
    assert(IsAffine());
    const double w = 1.0 / m[15];
    return Vec3d((m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12]) * w,
                 (m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13]) * w,
                 (m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]) * w);
}

Vec3d Mat4d::TransformDirection(const Vec3d& d) const
{
    assert(IsAffine());
    // Column 3 is left out, so translation has no effect; scaling still changes the length.
    return Vec3d(m[0] * d.x + m[4] * d.y + m[8] * d.z, m[1] * d.x + m[5] * d.y + m[9] * d.z,
                 m[2] * d.x + m[6] * d.y + m[10] * d.z);
}

float* Mat4d::ToFloatsByColumns(float out[16]) const
{
    for (int i = 0; i < 16; i++) {
        out[i] = static_cast<float>(m[i]);
    }
    return out;
}
