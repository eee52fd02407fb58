// Filling a sphere or cylinder into plain memory for the geometry tests:
// the interleaved layout chosen by attribute locations, the vertex counts
// of the mesh's numbering, and guard words that show a write past the end
// or a slot left unwritten; and the checks both meshes' tests share.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "geometry/GlGeomCylinder.h"
#include "geometry/GlGeomSphere.h"

struct Locations {
    int pos;
    int normal;
    int tex;
};

constexpr Locations kAllAttribs = {0, 1, 2};
constexpr Locations kNoTexCoords = {0, 1, -1};
constexpr Locations kNoNormals = {0, -1, 2};
constexpr Locations kPositionsOnly = {0, -1, -1};

// Offsets and stride in floats, as the interleaved layout defines them.
struct Layout {
    int normalOffset;
    int texOffset;
    int stride;
};

inline Layout LayoutFor(Locations locs)
{
    const bool normals = locs.normal != -1;
    const bool tex = locs.tex != -1;
    return {normals ? 3 : -1, tex ? (normals ? 6 : 3) : -1, 3 + (normals ? 3 : 0) + (tex ? 2 : 0)};
}

inline int SphereVertexCount(int S, int T, bool tex)
{
    return 2 + (T - 1) * (tex ? S + 1 : S);
}

inline int CylinderVertexCount(int S, int T, int R, bool tex)
{
    return 2 + 2 * S * R + (T + 1) * (tex ? S + 1 : S);
}

struct Vec3f {
    float x, y, z;
};

struct MeshData {
    Layout layout;
    int numVertices = 0;
    std::vector<float> vertices;
    std::vector<unsigned int> elements;

    const float* Vertex(int k) const { return vertices.data() + k * layout.stride; }
    Vec3f Position(int k) const { return {Vertex(k)[0], Vertex(k)[1], Vertex(k)[2]}; }
    Vec3f Normal(int k) const
    {
        const float* n = Vertex(k) + layout.normalOffset;
        return {n[0], n[1], n[2]};
    }
    float TexS(int k) const { return Vertex(k)[layout.texOffset]; }
    float TexT(int k) const { return Vertex(k)[layout.texOffset + 1]; }
};

constexpr uint32_t kUnwrittenFloat = 0x7fc0dead;  // a quiet NaN no formula gives
constexpr unsigned int kUnwrittenIndex = 0xdeadbeefu;
constexpr int kGuardWords = 16;

inline bool IsUnwritten(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits == kUnwrittenFloat;
}

// Fills the mesh's current counts into plain memory sized from the
// numbering (numVertices), and checks that the fill wrote every slot of
// every vertex and index and nothing beyond them.
template <typename Mesh>
MeshData FillOnPlainMemory(Mesh& mesh, int numVertices, Locations locs)
{
    MeshData data;
    data.layout = LayoutFor(locs);
    data.numVertices = numVertices;
    float unwritten;
    std::memcpy(&unwritten, &kUnwrittenFloat, sizeof unwritten);
    data.vertices.assign(static_cast<size_t>(numVertices * data.layout.stride + kGuardWords),
                         unwritten);
    data.elements.assign(static_cast<size_t>(mesh.GetNumElements() + kGuardWords), kUnwrittenIndex);
    mesh.FillVertexAndIndexData(data.vertices.data(), data.elements.data(), 0,
                                data.layout.normalOffset, data.layout.texOffset,
                                data.layout.stride);
    for (int g = 0; g < kGuardWords; g++) {
        EXPECT_TRUE(IsUnwritten(data.vertices[data.vertices.size() - 1 - g]))
            << "vertex data written past the last vertex";
        EXPECT_EQ(data.elements[data.elements.size() - 1 - g], kUnwrittenIndex)
            << "index written past the last element";
    }
    data.vertices.resize(data.vertices.size() - kGuardWords);
    data.elements.resize(data.elements.size() - kGuardWords);
    for (size_t f = 0; f < data.vertices.size(); f++) {
        if (IsUnwritten(data.vertices[f])) {
            ADD_FAILURE() << "float " << f % data.layout.stride << " of vertex "
                          << f / data.layout.stride << " not written";
            break;
        }
    }
    for (size_t e = 0; e < data.elements.size(); e++) {
        if (data.elements[e] == kUnwrittenIndex) {
            ADD_FAILURE() << "element " << e << " not written";
            break;
        }
    }
    return data;
}

inline MeshData FillSphere(int S, int T, Locations locs)
{
    GlGeomSphere sphere(S, T);
    return FillOnPlainMemory(sphere, SphereVertexCount(S, T, locs.tex != -1), locs);
}

inline MeshData FillCylinder(int S, int T, int R, Locations locs)
{
    GlGeomCylinder cylinder(1, 1, 1);
    cylinder.SetResolution(S, T, R);
    return FillOnPlainMemory(cylinder, CylinderVertexCount(S, T, R, locs.tex != -1), locs);
}

// Sine and cosine as the formulas take them: of the single-precision
// angle, in double, rounded back.
inline float SinOf(float a)
{
    return static_cast<float>(std::sin(static_cast<double>(a)));
}

inline float CosOf(float a)
{
    return static_cast<float>(std::cos(static_cast<double>(a)));
}

// The listed values are given to seven significant digits.
constexpr float kListedTolerance = 1e-6f;

inline void ExpectNear3(Vec3f actual, Vec3f expected, const char* what, int vertex)
{
    EXPECT_NEAR(actual.x, expected.x, kListedTolerance) << what << " x of vertex " << vertex;
    EXPECT_NEAR(actual.y, expected.y, kListedTolerance) << what << " y of vertex " << vertex;
    EXPECT_NEAR(actual.z, expected.z, kListedTolerance) << what << " z of vertex " << vertex;
}

// Leaving attributes out changes the stride only: every layout writes the
// values of the full layout (of the layout without texture coordinates
// where those are absent, since their numbering has no seam copy), and
// the same elements.
inline void ExpectEveryLayoutWritesTheSameValues(const std::function<MeshData(Locations)>& fill)
{
    const MeshData full = fill(kAllAttribs);
    const MeshData noTex = fill(kNoTexCoords);
    for (Locations locs : {kNoTexCoords, kNoNormals, kPositionsOnly}) {
        SCOPED_TRACE(testing::Message()
                     << "locations " << locs.pos << ", " << locs.normal << ", " << locs.tex);
        const MeshData data = fill(locs);
        const MeshData& same = locs.tex != -1 ? full : noTex;
        ASSERT_EQ(data.numVertices, same.numVertices);
        EXPECT_EQ(data.elements, same.elements);
        for (int k = 0; k < data.numVertices; k++) {
            EXPECT_EQ(std::memcmp(data.Vertex(k), same.Vertex(k), 12), 0) << "vertex " << k;
            if (locs.tex != -1) {
                EXPECT_EQ(data.TexS(k), full.TexS(k));
                EXPECT_EQ(data.TexT(k), full.TexT(k));
            }
        }
    }
    // Without the seam copy the vertices of slices 0 to S-1 are those of
    // the full layout.
    for (int k = 0; k < noTex.numVertices; k++) {
        EXPECT_EQ(std::memcmp(noTex.Vertex(k), full.Vertex(k), 24), 0) << "vertex " << k;
    }
}
