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

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "AppState.h"
#include "GlMeshPlatform.h"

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

// Four single-precision lanes (a GCC and Clang vector extension): each
// lane's product and quotient are the plain float ones, so the values keep
// their bits, and four quotients cost about as much as one.
typedef float Float4 __attribute__((vector_size(16)));
constexpr int kLanes = 4;

// What each ring of the wavy surface contributes to its vertices, one array
// per value, padded to whole groups of four lanes.
struct RingTable {
    float* r;       // radius
    float* height;  // -((sin r * r) / (r + 1))
    float* D;       // slope dh/dr
    float* L;       // sqrt(D * D + 1)
    float* invL;    // 1 / L, the normal's y
};

// Up to this many rings the table lives on the stack; more rings (never
// reached by the demo's keys) go to the heap.
constexpr int kStackRings = 256;
constexpr int kRingValues = 5;

int PaddedRingCount(int n)
{
    return (n + kLanes - 1) / kLanes * kLanes;
}

RingTable RingTableIn(float* storage, int padded)
{
    return RingTable{storage, storage + padded, storage + 2 * padded, storage + 3 * padded,
                     storage + 4 * padded};
}

void FillRingTable(const RingTable& rings, int n, int padded)
{
    for (int j = 1; j <= n; j++) {
        const float r = (static_cast<float>(j) * kSurfaceRadius) / static_cast<float>(n);
        const float sr = SinF(r);
        const float cr = CosF(r);
        const float q = r + 1.0f;
        const float D = -((cr * r) / q + (1.0f / (q * q)) * sr);
        const float L = SqrtF(D * D + 1.0f);
        rings.r[j - 1] = r;
        rings.height[j - 1] = -((sr * r) / q);
        rings.D[j - 1] = D;
        rings.L[j - 1] = L;
        rings.invL[j - 1] = 1.0f / L;
    }
    // Harmless lanes past the last ring: computed, never written out.
    for (int j = n; j < padded; j++) {
        rings.r[j] = 0.0f;
        rings.height[j] = 0.0f;
        rings.D[j] = 0.0f;
        rings.L[j] = 1.0f;
        rings.invL[j] = 1.0f;
    }
}

Float4 Load4(const float* p)
{
    Float4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// One slice, vertices 1 + i n to n + i n, at the angle with cosine c and
// sine s.
void FillSurfaceSlice(const RingTable& rings, int n, float c, float s, float* out)
{
    for (int j0 = 0; j0 < n; j0 += kLanes) {
        const Float4 r = Load4(rings.r + j0);
        const Float4 D = Load4(rings.D + j0);
        const Float4 L = Load4(rings.L + j0);
        const Float4 x = r * c;
        const Float4 z = r * s;
        const Float4 nx = -((D * c) / L);
        const Float4 nz = -((D * s) / L);
        const int lanes = n - j0 < kLanes ? n - j0 : kLanes;
        for (int k = 0; k < lanes; k++) {
            float* v = out + 6 * (j0 + k);
            v[0] = x[k];
            v[1] = rings.height[j0 + k];
            v[2] = z[k];
            v[3] = nx[k];
            v[4] = rings.invL[j0 + k];
            v[5] = nz[k];
        }
    }
}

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
    // x depends on the column only: row 0 computes it, later rows copy it.
    const float z0 = FloorCoordinate(0, n);
    for (int j = 0; j <= n; j++) {
        vertices[3 * j] = FloorCoordinate(j, n);
        vertices[3 * j + 1] = 0.0f;
        vertices[3 * j + 2] = z0;
    }
    float* out = vertices + 3 * (n + 1);
    for (int i = 1; i <= n; i++) {
        const float z = FloorCoordinate(i, n);
        for (int j = 0; j <= n; j++) {
            *out++ = vertices[3 * j];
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
    const int padded = PaddedRingCount(n);
    float stackStorage[kRingValues * kStackRings];
    std::vector<float> heapStorage;
    float* storage = stackStorage;
    if (padded > kStackRings) {
        heapStorage.resize(static_cast<std::size_t>(kRingValues * padded));
        storage = heapStorage.data();
    }
    const RingTable rings = RingTableIn(storage, padded);
    FillRingTable(rings, n, padded);

    // The centre.
    const float centre[6] = {0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f};
    std::memcpy(vertices, centre, sizeof centre);
    for (int i = 0; i < n; i++) {
        const float theta = (static_cast<float>(i) * kTwoPi) / static_cast<float>(n);
        FillSurfaceSlice(rings, n, CosF(theta), SinF(theta), vertices + 6 + 6 * i * n);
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
    SendBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexFloats * sizeof(float)),
                   vertices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, sceneEbo[mesh]);
    SendBufferData(GL_ELEMENT_ARRAY_BUFFER,
                   static_cast<GLsizeiptr>(elementCount * sizeof(unsigned int)), elements);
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
        DrawTriangleElements(GL_TRIANGLE_STRIP, 2 * n + 2,
                             static_cast<std::uintptr_t>(i) * stripBytes);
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
    NoteModelview(floats);

    const std::uintptr_t stripBytes = static_cast<std::uintptr_t>(2 * n + 1) * sizeof(unsigned int);
    for (int i = 0; i < n; i++) {
        DrawTriangleElements(GL_TRIANGLE_STRIP, 2 * n + 1,
                             static_cast<std::uintptr_t>(i) * stripBytes);
    }
}
