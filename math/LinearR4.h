// LinearR4: double-precision 3-vectors and column-major 4x4 matrices.
//
// These two value types carry all of the demo's geometry: model-view
// matrices built by post-multiplying translations, rotations and scalings,
// light positions and directions taken into eye coordinates, and matrices
// handed to shaders as sixteen floats by columns.
#pragma once

struct Vec3d {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    Vec3d() = default;
    Vec3d(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}

    double NormSq() const { return x * x + y * y + z * z; }
    // The vector must not be zero.
    Vec3d& Normalize();
};

// Entry (row r, column c) lives at m[4c + r]; column 3 is the translation.
// Every building operation multiplies on the right: M becomes M * X.
struct Mat4d {
    double m[16] = {};

    void SetIdentity();
    void PostMultiply(const Mat4d& b);
    void Translate(double tx, double ty, double tz);
    void Translate(const Vec3d& t) { Translate(t.x, t.y, t.z); }
    void Scale(double sx, double sy, double sz);
    // Right-handed rotation by `angle` radians about (ax, ay, az); the axis
    // need not be of unit length but must not be zero.
    Mat4d& Rotate(double angle, double ax, double ay, double az);

    bool IsAffine() const;
    Vec3d TransformPoint(const Vec3d& p) const;
    Vec3d TransformDirection(const Vec3d& d) const;

    // out[i] = m[i] as the nearest float; returns out, ready for
    // glUniformMatrix4fv(loc, 1, GL_FALSE, out).
    float* ToFloatsByColumns(float out[16]) const;
};
