// Sine, cosine and square root as the mesh vertex values need them: taken
// in double precision of a single-precision argument and rounded back to
// single precision, so that every build gives the same floats bit for bit.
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

inline float MeshSqrt(float value)
{
    return static_cast<float>(std::sqrt(static_cast<double>(value)));
}
