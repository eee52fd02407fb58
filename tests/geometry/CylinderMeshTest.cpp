// Cylinder mesh data on plain memory: counts, vertex numbering and values
// of caps and side, element order of the three groups and the seam, for
// the small cases that can be checked by hand, and every vertex bit for
// bit against the formulas.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "geometry/GlGeomCylinder.h"
#include "math/Angles.h"
#include "tests/geometry/MeshTestData.h"

namespace {

// Copies count values starting at from. There is no bounds check, so from + count must not pass
// the end of v; callers assert the size of the list first.
std::vector<unsigned int> Range(const std::vector<unsigned int>& v, size_t from, size_t count)
{
    return std::vector<unsigned int>(v.begin() + from, v.begin() + from + count);
}

// The smallest cylinder the clamping allows, small enough to list every index. Vertices run bottom
// centre 0, bottom rim 1 to 3, top centre 4, top rim 5 to 7, then side pairs from 8, where the
// lower vertex of each slice comes before the upper one.
TEST(CylinderMesh, ThreeByOneByOneWithAllAttributes)
{
    const MeshData data = FillCylinder(3, 1, 1, kAllAttribs);
    // 2 centres, 2 * 3 rim vertices and 4 side columns of 2 make 16 vertices; at 8 floats of 4
    // bytes each that is 512 bytes.
    EXPECT_EQ(data.numVertices * data.layout.stride * 4, 512);
    const std::vector<unsigned int> expected = {0,  2,  1,  0,  3,  2,  0,  1,  3,  // bottom cap
                                                4,  5,  6,  4,  6,  7,  4,  7,  5,  // top cap
                                                10, 9,  8,  10, 11, 9,  12, 11, 10,
                                                12, 13, 11, 14, 13, 12, 14, 15, 13};  // side
    EXPECT_EQ(data.elements, expected);
    EXPECT_EQ(data.elements.size() * 4, 144u);

    struct Case {
        int vertex;
        Vec3f position;
        Vec3f normal;
        float s, t;
    };
    // Vertices 8 and 14 share position and normal but have s of 0 and 1, which is why the seam
    // needs its own column. Vertices 2 and 6 lie above each other, yet their s values add up to 1,
    // because the bottom cap's s is mirrored.
    const Case cases[] = {
        {0, {0, -1, 0}, {0, -1, 0}, 0.5f, -0.5f},                    // bottom centre
        {1, {0, -1, -1}, {0, -1, 0}, 0.5f, 0},                       // bottom, slice 0
        {2, {-0.866025f, -1, 0.5f}, {0, -1, 0}, 0.933013f, -0.75f},  // bottom, slice 1
        {4, {0, 1, 0}, {0, 1, 0}, 0.5f, -0.5f},                      // top centre
        {6, {-0.866025f, 1, 0.5f}, {0, 1, 0}, 0.066987f, -0.75f},    // top, slice 1
        {8, {0, -1, -1}, {0, 0, -1}, 0, 0},                          // side, slice 0
        {9, {0, 1, -1}, {0, 0, -1}, 0, 1},
        {10, {-0.866025f, -1, 0.5f}, {-0.866025f, 0, 0.5f}, 0.3333333f, 0},  // side, slice 1
        {14, {0, -1, -1}, {0, 0, -1}, 1, 0},                                 // seam copies
        {15, {0, 1, -1}, {0, 0, -1}, 1, 1},
    };
    for (const Case& c : cases) {
        ExpectNear3(data.Position(c.vertex), c.position, "position", c.vertex);
        ExpectNear3(data.Normal(c.vertex), c.normal, "normal", c.vertex);
        EXPECT_NEAR(data.TexS(c.vertex), c.s, kListedTolerance) << "s of vertex " << c.vertex;
        EXPECT_NEAR(data.TexT(c.vertex), c.t, kListedTolerance) << "t of vertex " << c.vertex;
    }
}

// With no s to tell the two ends of the side apart, the seam column is dropped: 2 + 6 + 3 * 2 = 14
// vertices, and the last slice has to join back to vertices 8 and 9.
TEST(CylinderMesh, WithoutTexCoordsTheSideWrapsToSliceZero)
{
    const MeshData data = FillCylinder(3, 1, 1, kNoTexCoords);
    EXPECT_EQ(data.numVertices, 14);
    // Fatal on purpose, since Range below would read past the end of a shorter list.
    ASSERT_EQ(data.elements.size(), 36u);
    const std::vector<unsigned int> lastSlice = {8, 13, 12, 8, 9, 13};
    // The caps take 18 indices and the first two side slices 6 each, so the last slice starts at
    // 30.
    EXPECT_EQ(Range(data.elements, 30, 6), lastSlice);
}

// With two rings and two stacks each group has inner rows as well, so this shows where a group
// starts and how one whole slice of it is ordered. A cap slice is one triangle at the centre and a
// quad, 9 indices; a side slice is two quads, 12 indices.
TEST(CylinderMesh, ThreeByTwoByTwoGroupStarts)
{
    const MeshData data = FillCylinder(3, 2, 2, kAllAttribs);
    EXPECT_EQ(data.numVertices, 26);
    ASSERT_EQ(data.elements.size(), 90u);
    // Each cap has 3S(2R-1) = 27 indices.
    EXPECT_EQ(Range(data.elements, 0, 9), (std::vector<unsigned int>{0, 3, 1, 1, 3, 4, 1, 4, 2}));
    EXPECT_EQ(Range(data.elements, 27, 9),
              (std::vector<unsigned int>{7, 8, 10, 10, 8, 9, 10, 9, 11}));
    // The side follows both caps, at 2 * 27 = 54. Its first vertex is 2 * 3 * 2 + 2 = 14, and a
    // column has 3 vertices, so slice 1 starts at 17.
    EXPECT_EQ(Range(data.elements, 54, 12),
              (std::vector<unsigned int>{17, 15, 14, 17, 18, 15, 18, 16, 15, 18, 19, 16}));
}

TEST(CylinderMesh, EveryLayoutWritesTheSameValues)
{
    EXPECT_EQ(FillCylinder(3, 1, 1, kPositionsOnly).vertices.size() * 4, 14u * 12u);
    ExpectEveryLayoutWritesTheSameValues(
        [](Locations locs) { return FillCylinder(5, 3, 2, locs); });
}

// Compares all 8 floats of vertex k, so data must have the full layout. memcmp tells 0 from -0,
// which == would not. The assertion leaves only this function at the first mismatch; the caller
// has to check for the failure itself.
void ExpectVertexBits(const MeshData& data, int k, const float (&expected)[8], const char* where)
{
    for (int f = 0; f < 8; f++) {
        ASSERT_EQ(std::memcmp(&data.Vertex(k)[f], &expected[f], 4), 0)
            << where << " vertex " << k << " float " << f << ": " << data.Vertex(k)[f]
            << " instead of " << expected[f];
    }
}

// Every float is the formula's, bit for bit: single-precision steps, sine
// and cosine of the single-precision angle in double, rounded back.
TEST(CylinderMesh, VertexValuesAreThoseOfTheFormulasBitForBit)
{
    for (int S : {3, 7, 255}) {
        for (int T : {1, 4, 255}) {
            for (int R : {1, 3, 255}) {
                const MeshData data = FillCylinder(S, T, R, kAllAttribs);
                // Index of the top centre, right after the bottom centre and its S * R ring
                // vertices. Top ring vertices are the bottom ones shifted by C.
                const int C = S * R + 1;
                ExpectVertexBits(data, 0, {0, -1, 0, 0, -1, 0, 0.5f, -0.5f}, "bottom centre");
                ExpectVertexBits(data, C, {0, 1, 0, 0, 1, 0, 0.5f, -0.5f}, "top centre");
                // Runs to S inclusive for the seam column of the side.
                for (int i = 0; i <= S; i++) {
                    // i % S gives the seam an angle of exactly 0, so its position matches slice 0
                    // bit for bit; the sine of a rounded full turn would not be exactly 0.
                    // Multiplying before dividing matters too, as the other order can round
                    // differently.
                    const float theta =
                        (static_cast<float>(i % S) * kTwoPiF) / static_cast<float>(S);
                    const float X = -SinOf(theta);
                    const float Z = -CosOf(theta);
                    // The caps have no seam copy. At i = S the index i * R + k would run into the
                    // top centre, C, for k = 1.
                    for (int k = 1; k <= R && i < S; k++) {
                        // At k = R this is exactly 1, so the outer ring has the same x and z bits
                        // as the side.
                        const float rho = static_cast<float>(k) / static_cast<float>(R);
                        const float x = rho * X;
                        const float z = rho * Z;
                        ExpectVertexBits(
                            data, i * R + k,
                            {x, -1, z, 0, -1, 0, 1.0f - ((x + 1.0f) * 0.5f), (z + 1.0f) * -0.5f},
                            "bottom cap");
                        ExpectVertexBits(data, C + i * R + k,
                                         {x, 1, z, 0, 1, 0, (x + 1.0f) * 0.5f, (z + 1.0f) * -0.5f},
                                         "top cap");
                    }
                    for (int j = 0; j <= T; j++) {
                        const float u = static_cast<float>(j) / static_cast<float>(T);
                        // The height runs from -1 at j = 0 to 1 at j = T. s comes from i and not
                        // from the wrapped angle, so the seam gets 1 where slice 0 gets 0.
                        ExpectVertexBits(data, 2 * S * R + 2 + i * (T + 1) + j,
                                         {X, (u + u) - 1.0f, Z, X, 0, Z,
                                          static_cast<float>(i) / static_cast<float>(S), u},
                                         "side");
                    }
                    // A fatal failure in the helper does not end this test, so without this check
                    // one wrong formula could be reported for thousands of vertices.
                    if (HasFatalFailure()) {
                        return;
                    }
                }
            }
        }
    }
}

// Strips written two steps at a time must keep the order of the numbering
// for every count of stacks and rings, odd or even.
TEST(CylinderMesh, ElementOrderFollowsTheNumberingAtEveryResolution)
{
    for (int S : {3, 4, 9}) {
        for (int T : {1, 2, 3, 4, 5, 255}) {
            for (int R : {1, 2, 3, 4, 5, 254}) {
                for (Locations locs : {kAllAttribs, kNoTexCoords}) {
                    const bool tex = locs.tex != -1;
                    const unsigned int C = static_cast<unsigned int>(S * R + 1);
                    // Rings count from k = 1; k = 0 would name the previous slice's outer ring, or
                    // the centre for slice 0. i % S joins the last slice to the first.
                    auto bot = [&](int i, int k) {
                        return static_cast<unsigned int>((i % S) * R + k);
                    };
                    auto top = [&](int i, int k) { return C + bot(i, k); };
                    // Only the side depends on the layout: with texture coordinates column S is
                    // the seam copy, without them it wraps to column 0.
                    auto side = [&](int i, int j) {
                        return static_cast<unsigned int>(2 * S * R + 2 +
                                                         (tex ? i : i % S) * (T + 1) + j);
                    };
                    std::vector<unsigned int> expected;
                    for (int i = 0; i < S; i++) {
                        // The bottom faces down, so the next slice comes before this one; the top
                        // cap below swaps the two to face up.
                        expected.insert(expected.end(), {0u, bot(i + 1, 1), bot(i, 1)});
                        for (int k = 1; k < R; k++) {
                            // For S = 3, R = 2, i = 0 and k = 1 this gives 1, 3, 4, 1, 4, 2, as in
                            // the hand-checked list above.
                            expected.insert(expected.end(),
                                            {bot(i, k), bot(i + 1, k), bot(i + 1, k + 1), bot(i, k),
                                             bot(i + 1, k + 1), bot(i, k + 1)});
                        }
                    }
                    for (int i = 0; i < S; i++) {
                        expected.insert(expected.end(), {C, top(i, 1), top(i + 1, 1)});
                        for (int k = 1; k < R; k++) {
                            expected.insert(expected.end(),
                                            {top(i + 1, k), top(i, k), top(i, k + 1), top(i + 1, k),
                                             top(i, k + 1), top(i + 1, k + 1)});
                        }
                    }
                    for (int i = 0; i < S; i++) {
                        for (int j = 0; j < T; j++) {
                            expected.insert(expected.end(),
                                            {side(i + 1, j), side(i, j + 1), side(i, j),
                                             side(i + 1, j), side(i + 1, j + 1), side(i, j + 1)});
                        }
                    }
                    EXPECT_EQ(FillCylinder(S, T, R, locs).elements, expected)
                        << S << "x" << T << "x" << R << (tex ? "" : " without texture coordinates");
                }
            }
        }
    }
}

TEST(CylinderMesh, CountsAndByteSizesAtTheLargestResolution)
{
    GlGeomCylinder cylinder(1, 1, 1);
    cylinder.SetResolution(255, 255, 255);
    // 6 * 255 * (255 + 2 * 255 - 1) = 1168920.
    EXPECT_EQ(cylinder.GetNumElements(), 1168920);
    // 2 + 2 * 255 * 255 + 256 * 256 = 195588; without texture coordinates the seam column of T + 1
    // = 256 vertices goes.
    EXPECT_EQ(cylinder.GetNumVertices(true), 195588);
    EXPECT_EQ(cylinder.GetNumVertices(false), 195588 - 256);
    const MeshData data = FillOnPlainMemory(cylinder, 195588, kAllAttribs);
    EXPECT_EQ(data.vertices.size() * 4, 195588u * 32u);
    EXPECT_EQ(data.elements.size() * 4, 1168920u * 4u);
}

TEST(CylinderMesh, SetResolutionClampsEachCount)
{
    struct Case {
        int slices, stacks, rings, want[3];
    };
    const Case cases[] = {{0, 0, 0, {3, 1, 1}},
                          {2, 300, -1, {3, 255, 1}},
                          {256, 1, 256, {255, 1, 255}},
                          {40, 20, 10, {40, 20, 10}},
                          {3, 255, 1, {3, 255, 1}}};
    for (const Case& c : cases) {
        // A new cylinder for each case, so no result depends on the counts a previous case left
        // behind.
        GlGeomCylinder cylinder(1, 1, 1);
        cylinder.SetResolution(c.slices, c.stacks, c.rings);
        EXPECT_EQ(cylinder.GetNumSlices(), c.want[0]) << c.slices;
        EXPECT_EQ(cylinder.GetNumStacks(), c.want[1]) << c.stacks;
        EXPECT_EQ(cylinder.GetNumRings(), c.want[2]) << c.rings;
        // The element count must follow the clamped counts: 0, 0, 0 becomes 3, 1, 1 and gives 6 *
        // 3 * 2 = 36.
        EXPECT_EQ(cylinder.GetNumElements(), 6 * c.want[0] * (c.want[1] + 2 * c.want[2] - 1));
    }
}

// The comparison is made before clamping: the application's initial counts
// of 1 are kept when passed again, and never built because they are
// replaced first.
TEST(CylinderMesh, SetResolutionComparesTheCountsAsPassed)
{
    GlGeomCylinder cylinder(1, 1, 1);
    cylinder.SetResolution(1, 1, 1);
    EXPECT_EQ(cylinder.GetNumSlices(), 1);
    // One differing count is enough to send all three through the clamp, so slices rise to 3
    // although 1 was passed again.
    cylinder.SetResolution(1, 1, 2);
    EXPECT_EQ(cylinder.GetNumSlices(), 3);
    EXPECT_EQ(cylinder.GetNumRings(), 2);
}

}  // namespace
