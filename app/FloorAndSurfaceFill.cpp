// Vertex and element arithmetic of the floor and the wavy surface.
//
// Vertex values are single precision, computed one vertex at a time in
// the order the formulas are written (only the slice angle's sine and
// cosine are taken once per slice), with sine, cosine and square root
// taken in double of the float argument and rounded back, so every build
// gives the same bits.
#include "app/FloorAndSurfaceFill.h"

#include "geometry/MeshTrig.h"
#include "math/Angles.h"

namespace {

constexpr float kFloorHalfSide = 5.0f;
constexpr float kSurfaceRadius = 8.482301f;

// -5 at k = 0 to 5 at k = n, in the form (k * 5 - (n - k) * 5) / n.
float FloorCoordinate(int k, int n)
{
    return (static_cast<float>(k) * kFloorHalfSide - static_cast<float>(n - k) * kFloorHalfSide) /
           static_cast<float>(n);
}

// Ring j of the slice whose angle has cosine c and sine s: at the radius
// (j * 8.482301) / n, on the height h(r) = -r sin r / (r + 1), with the
// upward unit normal of y = h(sqrt(x^2 + z^2)).
float* WriteSurfaceVertex(float* out, int n, float c, float s, int j)
{
    const float r = (static_cast<float>(j) * kSurfaceRadius) / static_cast<float>(n);
    const float sr = MeshSin(r);
    const float cr = MeshCos(r);
    const float q = r + 1.0f;
    const float D = -((cr * r) / q + (1.0f / (q * q)) * sr);  // dh/dr
    const float L = MeshSqrt(D * D + 1.0f);
    const float vertex[6] = {r * c,          -((sr * r) / q), r * s,
                             -((D * c) / L), 1.0f / L,        -((D * s) / L)};
    for (float value : vertex) {
        *out++ = value;
    }
    return out;
}

}  // namespace

std::size_t FloorVertexFloatCount(int n)
{
    const std::size_t side = static_cast<std::size_t>(n) + 1;
    return 3 * side * side;
}

std::size_t FloorElementCount(int n)
{
    return static_cast<std::size_t>(n) * static_cast<std::size_t>(FloorStripLength(n));
}

std::size_t SurfaceVertexFloatCount(int n)
{
    const std::size_t nn = static_cast<std::size_t>(n);
    return 6 * (nn * nn + 1);
}

std::size_t SurfaceElementCount(int n)
{
    return static_cast<std::size_t>(n) * static_cast<std::size_t>(SurfaceStripLength(n));
}

int FloorStripLength(int n)
{
    return 2 * n + 2;
}

std::size_t FloorStripStart(int n, int strip)
{
    return static_cast<std::size_t>(strip) * static_cast<std::size_t>(FloorStripLength(n));
}

int SurfaceStripLength(int n)
{
    return 2 * n + 1;
}

std::size_t SurfaceStripStart(int n, int strip)
{
    return static_cast<std::size_t>(strip) * static_cast<std::size_t>(SurfaceStripLength(n));
}

void FillFloorVertices(int n, float* vertices)
{
    float* out = vertices;
    for (int i = 0; i <= n; i++) {
        for (int j = 0; j <= n; j++) {
            *out++ = FloorCoordinate(j, n);
            *out++ = 0.0f;
            *out++ = FloorCoordinate(i, n);
        }
    }
}

void FillFloorElements(int n, unsigned int* elements)
{
    // Vertex (i, j) is i(n+1) + j; strip i pairs row i with row i+1.
    const unsigned int rowLength = static_cast<unsigned int>(n) + 1;
    unsigned int* out = elements;
    for (unsigned int i = 0; i < static_cast<unsigned int>(n); i++) {
        for (unsigned int j = 0; j < rowLength; j++) {
            *out++ = i * rowLength + j;
            *out++ = (i + 1) * rowLength + j;
        }
    }
}

void FillSurfaceVertices(int n, float* vertices)
{
    const float centre[6] = {0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f};
    float* out = vertices;
    for (float value : centre) {
        *out++ = value;
    }
    for (int i = 0; i < n; i++) {
        const float theta = (static_cast<float>(i) * kTwoPiF) / static_cast<float>(n);
        const float c = MeshCos(theta);
        const float s = MeshSin(theta);
        for (int j = 1; j <= n; j++) {
            out = WriteSurfaceVertex(out, n, c, s, j);
        }
    }
}

void FillSurfaceElements(int n, unsigned int* elements)
{
    // Ring j of slice i is vertex 1 + i n + (j - 1); strip i fans from the
    // centre between slice i+1 and slice i.
    const unsigned int slices = static_cast<unsigned int>(n);
    unsigned int* out = elements;
    for (unsigned int i = 0; i < slices; i++) {
        const unsigned int next = (i + 1) % slices;
        *out++ = 0;
        for (unsigned int j = 0; j < slices; j++) {
            *out++ = 1 + slices * next + j;
            *out++ = 1 + slices * i + j;
        }
    }
}
