// The floor grid and the wavy surface: their vertex and element arithmetic
// on plain memory, their vertex arrays and buffers, the builds and the
// strip draws.
//
// Vertex values are single precision, computed in the order the formulas
// are written, with sine, cosine and square root taken in double of the
// float argument and rounded back, so every build gives the same bits. A
// value that depends only on the slice or only on the ring is taken once.
#include "FloorAndSurface.h"

#include <GL/glew.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "AppState.h"

unsigned int sceneVao[2] = {0, 0};
unsigned int sceneVbo[2] = {0, 0};
unsigned int sceneEbo[2] = {0, 0};

namespace {

constexpr int kFloor = 0;
constexpr int kSurface = 1;

constexpr float kFloorHalfSide = 5.0f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kSurfaceRadius = 8.482301f;

float SinF(float a)
{
    return static_cast<float>(std::sin(static_cast<double>(a)));
}

float CosF(float a)
{
    return static_cast<float>(std::cos(static_cast<double>(a)));
}

float SqrtF(float a)
{
    return static_cast<float>(std::sqrt(static_cast<double>(a)));
}

// -5 at k = 0 to 5 at k = n, in the form (k * 5 - (n - k) * 5) / n.
float FloorCoordinate(int k, int n)
{
    return (static_cast<float>(k) * kFloorHalfSide - static_cast<float>(n - k) * kFloorHalfSide) /
           static_cast<float>(n);
}

// What a ring of the wavy surface contributes to each of its vertices.
struct RingValues {
    float r;       // radius
    float height;  // -((sin r * r) / (r + 1))
    float D;       // slope dh/dr
    float L;       // sqrt(D * D + 1)
};

RingValues RingValuesFor(int j, int n)
{
    RingValues ring;
    ring.r = (static_cast<float>(j) * kSurfaceRadius) / static_cast<float>(n);
    const float sr = SinF(ring.r);
    const float cr = CosF(ring.r);
    const float q = ring.r + 1.0f;
    ring.D = -((cr * ring.r) / q + (1.0f / (q * q)) * sr);
    ring.L = SqrtF(ring.D * ring.D + 1.0f);
    ring.height = -((sr * ring.r) / q);
    return ring;
}

// Up to this many rings the ring table lives on the stack; more rings
// (never reached by the demo's keys) go to the heap.
constexpr int kStackRings = 256;

}  // namespace

std::size_t FloorVertexFloatCount(int n)
{
    const std::size_t side = static_cast<std::size_t>(n) + 1;
    return 3 * side * side;
}

std::size_t FloorElementCount(int n)
{
    return 2 * static_cast<std::size_t>(n) * (static_cast<std::size_t>(n) + 1);
}

std::size_t SurfaceVertexFloatCount(int n)
{
    const std::size_t nn = static_cast<std::size_t>(n);
    return 6 * (nn * nn + 1);
}

std::size_t SurfaceElementCount(int n)
{
    const std::size_t nn = static_cast<std::size_t>(n);
    return nn * (2 * nn + 1);
}

void FillFloorVertices(int n, float* vertices)
{
    float* out = vertices;
    for (int i = 0; i <= n; i++) {
        const float z = FloorCoordinate(i, n);
        for (int j = 0; j <= n; j++) {
            *out++ = FloorCoordinate(j, n);
            *out++ = 0.0f;
            *out++ = z;
        }
    }
}

void FillFloorElements(int n, unsigned int* elements)
{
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
    std::array<RingValues, kStackRings> stackRings;
    std::vector<RingValues> heapRings;
    RingValues* rings = stackRings.data();
    if (n > kStackRings) {
        heapRings.resize(static_cast<std::size_t>(n));
        rings = heapRings.data();
    }
    for (int j = 1; j <= n; j++) {
        rings[j - 1] = RingValuesFor(j, n);
    }

    float* out = vertices;
    // The centre.
    *out++ = 0.0f;
    *out++ = 0.0f;
    *out++ = 0.0f;
    *out++ = 0.0f;
    *out++ = 1.0f;
    *out++ = 0.0f;
    for (int i = 0; i < n; i++) {
        const float theta = (static_cast<float>(i) * kTwoPi) / static_cast<float>(n);
        const float c = CosF(theta);
        const float s = SinF(theta);
        for (int j = 0; j < n; j++) {
            const RingValues& ring = rings[j];
            *out++ = ring.r * c;
            *out++ = ring.height;
            *out++ = ring.r * s;
            *out++ = -((ring.D * c) / ring.L);
            *out++ = 1.0f / ring.L;
            *out++ = -((ring.D * s) / ring.L);
        }
    }
}

void FillSurfaceElements(int n, unsigned int* elements)
{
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

void InitFloorAndSurfaceArrays()
{
    glGenVertexArrays(2, sceneVao);
    glGenBuffers(2, sceneVbo);
    glGenBuffers(2, sceneEbo);

    // The floor feeds positions only; its normal is a constant attribute
    // set by the frame loop.
    glBindVertexArray(sceneVao[kFloor]);
    glBindBuffer(GL_ARRAY_BUFFER, sceneVbo[kFloor]);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, sceneEbo[kFloor]);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
    glEnableVertexAttribArray(0);

    glBindVertexArray(sceneVao[kSurface]);
    glBindBuffer(GL_ARRAY_BUFFER, sceneVbo[kSurface]);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, sceneEbo[kSurface]);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(1);
}

namespace {

// The vertex array is bound before the element buffer, so the element
// binding lands in this mesh's vertex array and in no other.
void SendMeshBuffers(int mesh, const float* vertices, std::size_t vertexFloats,
                     const unsigned int* elements, std::size_t elementCount)
{
    glBindVertexArray(sceneVao[mesh]);
    glBindBuffer(GL_ARRAY_BUFFER, sceneVbo[mesh]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexFloats * sizeof(float)), vertices,
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, sceneEbo[mesh]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(elementCount * sizeof(unsigned int)), elements,
                 GL_STATIC_DRAW);
}

}  // namespace

void BuildFloorMesh()
{
    const int n = meshResolution;
    const std::size_t vertexFloats = FloorVertexFloatCount(n);
    const std::size_t elementCount = FloorElementCount(n);
    // Left uninitialised: the fills write every entry.
    std::unique_ptr<float[]> vertices(new float[vertexFloats]);
    std::unique_ptr<unsigned int[]> elements(new unsigned int[elementCount]);
    FillFloorVertices(n, vertices.get());
    FillFloorElements(n, elements.get());
    SendMeshBuffers(kFloor, vertices.get(), vertexFloats, elements.get(), elementCount);
}

void BuildSurfaceMesh()
{
    const int n = meshResolution;
    const std::size_t vertexFloats = SurfaceVertexFloatCount(n);
    const std::size_t elementCount = SurfaceElementCount(n);
    std::unique_ptr<float[]> vertices(new float[vertexFloats]);
    std::unique_ptr<unsigned int[]> elements(new unsigned int[elementCount]);
    FillSurfaceVertices(n, vertices.get());
    FillSurfaceElements(n, elements.get());
    SendMeshBuffers(kSurface, vertices.get(), vertexFloats, elements.get(), elementCount);
}

void DrawFloorStrips()
{
    const int n = meshResolution;
    const std::uintptr_t stripBytes = static_cast<std::uintptr_t>(2 * n + 2) * sizeof(unsigned int);
    for (int i = 0; i < n; i++) {
        glDrawElements(GL_TRIANGLE_STRIP, 2 * n + 2, GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<std::uintptr_t>(i) * stripBytes));
    }
}

void DrawWavySurface()
{
    const int n = meshResolution;
    glBindVertexArray(sceneVao[kSurface]);

    Mat4d modelview = viewMatrix;
    modelview.Translate(2.5, 0.65, 2.5);
    modelview.Scale(0.4, 0.5, 0.4);
    surfaceMaterial.Upload();
    float floats[16];
    glUniformMatrix4fv(activeModelviewLoc, 1, GL_FALSE, modelview.ToFloatsByColumns(floats));

    const std::uintptr_t stripBytes = static_cast<std::uintptr_t>(2 * n + 1) * sizeof(unsigned int);
    for (int i = 0; i < n; i++) {
        glDrawElements(GL_TRIANGLE_STRIP, 2 * n + 1, GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<std::uintptr_t>(i) * stripBytes));
    }
}
