// Sphere mesh data on plain memory: counts, vertex numbering and values,
// element order and the seam, for the small cases that can be checked by
// hand, and every vertex bit for bit against the formulas.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "geometry/GlGeomSphere.h"
#include "math/Angles.h"
#include "tests/geometry/MeshTestData.h"

namespace {

// The smallest sphere, small enough to follow by hand. With texture coordinates there are 4
// columns for 3 slices, because the seam column is stored twice: 2 poles + 4 columns * 2 inner
// stacks = 10 vertices of 8 floats, which is 320 bytes.
TEST(SphereMesh, ThreeByThreeWithAllAttributes)
{
    const MeshData data = FillSphere(3, 3, kAllAttribs);
    EXPECT_EQ(data.numVertices * data.layout.stride * 4, 320);
    // One row per slice: the triangle at the bottom pole, two for the quad between stacks 1 and 2,
    // and the triangle at the top pole. Slice i owns vertices 2 + 2i and 3 + 2i, so the last row
    // refers to the seam copies 8 and 9 and not to 2 and 3.
    const std::vector<unsigned int> expected = {0, 4, 2, 2, 4, 5, 2, 5, 3, 3, 5, 1,
                                                0, 6, 4, 4, 6, 7, 4, 7, 5, 5, 7, 1,
                                                0, 8, 6, 6, 8, 9, 6, 9, 7, 7, 9, 1};
    EXPECT_EQ(data.elements, expected);
    EXPECT_EQ(data.elements.size() * 4, 144u);

    struct Case {
        int vertex;
        Vec3f position;
        float s, t;
    };
    const Case cases[] = {
        {0, {0, -1, 0}, 0.5f, 0},                                  // bottom pole
        {1, {0, 1, 0}, 0.5f, 1},                                   // top pole
        {2, {0, -0.5f, -0.8660254f}, 0, 0.3333333f},               // slice 0, stack 1
        {4, {-0.75f, -0.5f, 0.4330128f}, 0.3333333f, 0.3333333f},  // slice 1, stack 1
        {8, {0, -0.5f, -0.8660254f}, 1, 0.3333333f},               // seam copy of vertex 2
        {9, {0, 0.5f, -0.8660254f}, 1, 0.6666667f},                // seam copy of vertex 3
    };
    // The sphere has radius 1 about the origin, so the normal at a vertex equals its position and
    // one expected vector serves both.
    for (const Case& c : cases) {
        ExpectNear3(data.Position(c.vertex), c.position, "position", c.vertex);
        ExpectNear3(data.Normal(c.vertex), c.position, "normal", c.vertex);
        EXPECT_NEAR(data.TexS(c.vertex), c.s, kListedTolerance) << "s of vertex " << c.vertex;
        EXPECT_NEAR(data.TexT(c.vertex), c.t, kListedTolerance) << "t of vertex " << c.vertex;
    }
}

// Without s there is nothing to tell the two sides of the seam apart, so the extra column goes
// away: 2 + 3 * 2 = 8 vertices of 6 floats. The last band then ends on vertices 2 and 3 where the
// textured mesh has 8 and 9.
TEST(SphereMesh, WithoutTexCoordsTheLastBandWrapsToSliceZero)
{
    const MeshData data = FillSphere(3, 3, kNoTexCoords);
    EXPECT_EQ(data.numVertices, 8);
    EXPECT_EQ(data.layout.stride * 4, 24);
    // Must stop the test on a mismatch, since the last band is read from begin() + 24, past the
    // two earlier bands of 12 elements.
    ASSERT_EQ(data.elements.size(), 36u);
    const std::vector<unsigned int> lastBand = {0, 2, 6, 6, 2, 3, 6, 3, 7, 7, 3, 1};
    EXPECT_EQ(std::vector<unsigned int>(data.elements.begin() + 24, data.elements.end()), lastBand);
}

TEST(SphereMesh, EveryLayoutWritesTheSameValues)
{
    // 8 vertices * 3 floats * 4 bytes: a layout of positions alone has no seam column either.
    EXPECT_EQ(FillSphere(3, 3, kPositionsOnly).vertices.size() * 4, 96u);
    ExpectEveryLayoutWritesTheSameValues([](Locations locs) { return FillSphere(7, 5, locs); });
}

// Every float is the formula's, bit for bit: single-precision steps, sine
// and cosine of the single-precision angle in double, rounded back.
TEST(SphereMesh, VertexValuesAreThoseOfTheFormulasBitForBit)
{
    for (int S : {3, 7, 64, 255}) {
        for (int T : {3, 10, 255}) {
            const MeshData data = FillSphere(S, T, kAllAttribs);
            for (int i = 0; i <= S; i++) {
                // The modulo gives the seam column i == S the angle 0 exactly, so its position
                // matches slice 0 bit for bit. The expected s below divides the unwrapped i and so
                // reaches 1 there.
                const float theta = (static_cast<float>(i % S) * kTwoPiF) / static_cast<float>(S);
                for (int j = 0; j <= T; j++) {
                    const float t = static_cast<float>(j) / static_cast<float>(T);
                    const float phi = t * kPiF;
                    // The sine of the single-precision pi is not exactly zero, so the top pole
                    // gets a literal 0 to put it on the axis.
                    const float sp = j < T ? SinOf(phi) : 0.0f;
                    const float expected[8] = {
                        -(sp * SinOf(theta)),
                        -CosOf(phi),
                        -(sp * CosOf(theta)),
                        -(sp * SinOf(theta)),
                        -CosOf(phi),
                        -(sp * CosOf(theta)),
                        j == 0 || j == T ? 0.5f : static_cast<float>(i) / static_cast<float>(S),
                        t};
                    // The poles come first as 0 and 1, then each slice's inner stacks from the
                    // bottom up. With T = 3, slice 1 stack 1 is 1 + 1 + 2 * 1 = 4.
                    const int k = j == 0 ? 0 : (j == T ? 1 : 1 + j + (T - 1) * i);
                    for (int f = 0; f < 8; f++) {
                        // The poles are stored once; their sign of zero is free.
                        if ((j == 0 || j == T) && data.Vertex(k)[f] == expected[f]) {
                            continue;
                        }
                        // Compares the bytes because == would accept 0 and -0 as the same value.
                        ASSERT_EQ(std::memcmp(&data.Vertex(k)[f], &expected[f], 4), 0)
                            << S << "x" << T << " slice " << i << " stack " << j << " float " << f
                            << ": " << data.Vertex(k)[f] << " instead of " << expected[f];
                    }
                }
            }
        }
    }
}

// Bands written two stacks at a time must keep the order of the numbering
// for every count of stacks, odd or even.
TEST(SphereMesh, ElementOrderFollowsTheNumberingAtEveryResolution)
{
    for (int S : {3, 4, 9, 255}) {
        for (int T : {3, 4, 5, 6, 7, 8, 254, 255}) {
            for (Locations locs : {kAllAttribs, kNoTexCoords}) {
                const bool tex = locs.tex != -1;
                // The expected vertex number of slice i, stack j. Any i gives the same pole at j
                // == 0 and j == T; without texture coordinates i == S wraps back to slice 0.
                auto v = [&](int i, int j) {
                    return j == 0 ? 0u
                                  : (j == T ? 1u
                                            : static_cast<unsigned int>(
                                                  1 + j + (T - 1) * (tex ? i : i % S)));
                };
                std::vector<unsigned int> expected;
                for (int i = 0; i < S; i++) {
                    // Each j adds the triangle below the edge from (i, j) to (i + 1, j) and the
                    // one above it. At j = 1 the lower one touches the bottom pole, and at j = T -
                    // 1 the upper one touches the top pole, so no degenerate triangles arise. That
                    // makes 6 * (T - 1) elements per slice.
                    for (int j = 1; j < T; j++) {
                        expected.insert(expected.end(), {v(i, j - 1), v(i + 1, j), v(i, j), v(i, j),
                                                         v(i + 1, j), v(i + 1, j + 1)});
                    }
                }
                EXPECT_EQ(FillSphere(S, T, locs).elements, expected)
                    << S << "x" << T << (tex ? "" : " without texture coordinates");
            }
        }
    }
}

TEST(SphereMesh, CountsAndByteSizesAtTheLargestResolution)
{
    // 6 * 255 * 254 = 388620 elements. The seam column makes 256 columns of 254 inner vertices, 2
    // + 254 * 256 = 65026 in all; without it there are 255 columns.
    GlGeomSphere sphere(255, 255);
    EXPECT_EQ(sphere.GetNumElements(), 388620);
    EXPECT_EQ(sphere.GetNumVertices(true), 65026);
    EXPECT_EQ(sphere.GetNumVertices(false), 2 + 254 * 255);
    const MeshData data = FillOnPlainMemory(sphere, 65026, kAllAttribs);
    EXPECT_EQ(data.vertices.size() * 4, 65026u * 32u);
    EXPECT_EQ(data.elements.size() * 4, 388620u * 4u);
}

// Slices and stacks are each held to 3..255 independently: {2, 300} becomes 3x255, while values
// already in range, limits included, stay as they are.
TEST(SphereMesh, SetResolutionClampsBothCounts)
{
    struct Case {
        int slices, stacks, wantSlices, wantStacks;
    };
    const Case cases[] = {
        {2, 300, 3, 255}, {0, -4, 3, 3}, {256, 3, 255, 3}, {100, 40, 100, 40}, {3, 255, 3, 255}};
    for (const Case& c : cases) {
        GlGeomSphere sphere(6, 6);
        sphere.SetResolution(c.slices, c.stacks);
        EXPECT_EQ(sphere.GetNumSlices(), c.wantSlices) << c.slices << "x" << c.stacks;
        EXPECT_EQ(sphere.GetNumStacks(), c.wantStacks) << c.slices << "x" << c.stacks;
        // The element count must follow the clamped values, not the requested ones: 3x255 gives 6
        // * 3 * 254 = 4572.
        EXPECT_EQ(sphere.GetNumElements(), 6 * c.wantSlices * (c.wantStacks - 1));
    }
}

}  // namespace
