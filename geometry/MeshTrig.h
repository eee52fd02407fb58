// Sine and cosine as the mesh vertex values need them: taken in double
// precision of a single-precision angle and rounded back to single
// precision, so that every build gives the same floats bit for bit.
#pragma once

#include <cmath>

inline float MeshSin(float angle)
{
    return static_cast<float>(std::sin(static_cast<double>(angle)));
}

inline float MeshCos(float angle)
{
    return static_cast<float>(std::cos(static_cast<double>(angle)));
}
