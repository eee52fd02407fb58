// The floor grid and the wavy surface: their vertices and elements on
// plain memory (small tables, sizes, winding and index range over many
// resolutions, listed vertices at several resolutions), and
// what their GL buffers and vertex arrays hold after a build.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "app/AppState.h"
#include "app/FloorAndSurface.h"
#include "tests/support/GlBufferReadback.h"
#include "tests/support/GlContextTest.h"

namespace {

// A mesh in plain memory, laid out as triangle strips that all have the same length. A vertex is 3
// floats (position) for the floor and 6 (position, then normal) for the surface.
struct MeshData {
    std::vector<float> vertices;
    std::vector<unsigned int> elements;
    int floatsPerVertex;
    int strips;
    int stripLength;

    std::size_t VertexCount() const { return vertices.size() / floatsPerVertex; }
    // Returns a pointer into `vertices`, valid only while the mesh lives, and does no range check
    // of its own.
    const float* Vertex(unsigned int index) const { return &vertices[index * floatsPerVertex]; }
};

MeshData FloorData(int n)
{
    // The floor has n + 1 rows of n + 1 vertices. Each of its n strips takes turns between two
    // neighbouring rows, which makes 2 * (n + 1) elements: 8 for n = 3.
    MeshData mesh{std::vector<float>(FloorVertexFloatCount(n)),
                  std::vector<unsigned int>(FloorElementCount(n)), 3, n, 2 * n + 2};
    FillFloorVertices(n, mesh.vertices.data());
    FillFloorElements(n, mesh.elements.data());
    return mesh;
}

MeshData SurfaceData(int n)
{
    // The surface has one centre vertex and n slices of n rings. A strip starts at the centre and
    // then alternates between two slices, so it has 2 * n + 1 elements: 7 for n = 3.
    MeshData mesh{std::vector<float>(SurfaceVertexFloatCount(n)),
                  std::vector<unsigned int>(SurfaceElementCount(n)), 6, n, 2 * n + 1};
    FillSurfaceVertices(n, mesh.vertices.data());
    FillSurfaceElements(n, mesh.elements.data());
    return mesh;
}

// The listed values are given to seven significant digits.
constexpr float kListedTolerance = 1e-6f;

// The tolerance is absolute. Floats near 8.48 lie about 9.5e-7 apart, so the largest coordinates
// have room for roughly one step of rounding.
void ExpectVertex(const MeshData& mesh, unsigned int index, std::vector<float> expected)
{
    // Guards the reads of `expected[k]` below. A failed ASSERT leaves only this helper, and the
    // calling test goes on.
    ASSERT_EQ(expected.size(), static_cast<std::size_t>(mesh.floatsPerVertex));
    for (int k = 0; k < mesh.floatsPerVertex; k++) {
        EXPECT_NEAR(mesh.Vertex(index)[k], expected[k], kListedTolerance)
            << "vertex " << index << " component " << k;
    }
}

TEST(FloorDataTest, ResolutionThreeHasEveryListedElementAndVertex)
{
    const MeshData floor = FloorData(3);
    EXPECT_EQ(floor.VertexCount(), 16u);
    const std::vector<unsigned int> expected = {0, 4,  1, 5,  2, 6,  3, 7,  4,  8,  5,  9,
                                                6, 10, 7, 11, 8, 12, 9, 13, 10, 14, 11, 15};
    EXPECT_EQ(floor.elements, expected);
    // Vertex index is row * 4 + column here. Index 4 is row 1, column 0, so its z is -5 + 10 / 3 =
    // -1.666667, and 15 is the far corner.
    ExpectVertex(floor, 0, {-5.0f, 0.0f, -5.0f});
    ExpectVertex(floor, 1, {-1.666667f, 0.0f, -5.0f});
    ExpectVertex(floor, 4, {-5.0f, 0.0f, -1.666667f});
    ExpectVertex(floor, 15, {5.0f, 0.0f, 5.0f});
}

TEST(SurfaceDataTest, ResolutionThreeHasEveryListedElementAndVertex)
{
    // Slice 0 holds vertices 1 to 3, slice 1 holds 4 to 6 and slice 2 holds 7 to 9. The first
    // strip, 0 4 1 5 2 6 3, therefore runs outwards from the centre with slice 1 ahead of slice 0.
    const MeshData surface = SurfaceData(3);
    EXPECT_EQ(surface.VertexCount(), 10u);
    // The last strip pairs slice 0 with slice 2.
    const std::vector<unsigned int> expected = {0, 4, 1, 5, 2, 6, 3, 0, 7, 4, 8,
                                                5, 9, 6, 0, 1, 7, 2, 8, 3, 9};
    EXPECT_EQ(surface.elements, expected);
    ExpectVertex(surface, 0, {0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f});
    ExpectVertex(surface, 1, {2.827434f, -0.2282795f, 0.0f, -0.5631449f, 0.8263581f, 0.0f});
    ExpectVertex(surface, 3, {8.482301f, -0.7236980f, 0.0f, -0.4591138f, 0.8883774f, 0.0f});
    // Ring 1 of slice 1 is vertex 1 turned by 120 degrees: x is 2.827434 * cos 120 = -1.413717,
    // while the height and the normal's y stay the same.
    ExpectVertex(surface, 4,
                 {-1.413717f, -0.2282795f, 2.448629f, 0.2815725f, 0.8263581f, -0.4876978f});
}

TEST(SurfaceDataTest, ResolutionFourElements)
{
    // Four strips of 9 elements over 17 vertices. The last one wraps round, pairing slice 3 (13 to
    // 16) with slice 0 (1 to 4).
    const std::vector<unsigned int> expected = {0,  5,  1,  6, 2,  7,  3, 8,  4, 0,  9,  5,
                                                10, 6,  11, 7, 12, 8,  0, 13, 9, 14, 10, 15,
                                                11, 16, 12, 0, 1,  13, 2, 14, 3, 15, 4,  16};
    EXPECT_EQ(SurfaceData(4).elements, expected);
}

TEST(FloorAndSurfaceSizesTest, LargestResolution)
{
    // The counts follow from the layout: 81 * 81 floor vertices in 80 strips of 162 elements, and
    // 80 * 80 + 1 surface vertices in 80 strips of 161.
    EXPECT_EQ(FloorVertexFloatCount(80) / 3, 6561u);
    EXPECT_EQ(FloorVertexFloatCount(80) * sizeof(float), 78732u);
    EXPECT_EQ(FloorElementCount(80), 12960u);
    EXPECT_EQ(FloorElementCount(80) * sizeof(unsigned int), 51840u);
    EXPECT_EQ(SurfaceVertexFloatCount(80) / 6, 6401u);
    EXPECT_EQ(SurfaceVertexFloatCount(80) * sizeof(float), 153624u);
    EXPECT_EQ(SurfaceElementCount(80), 12880u);
    EXPECT_EQ(SurfaceElementCount(80) * sizeof(unsigned int), 51520u);
}

// Twice the signed area of the triangle projected on the x-z plane, as
// seen from +y: positive for counter-clockwise.
double AreaSeenFromAbove(const float* a, const float* b, const float* c)
{
    const double ux = b[0] - a[0];
    const double uz = b[2] - a[2];
    const double vx = c[0] - a[0];
    const double vz = c[2] - a[2];
    // This is the y component of the cross product of the edges u and v. For the floor's first
    // triangle at n = 3 (vertices 0, 4, 1), u is (0, 3.33) and v is (3.33, 0) in x and z, giving
    // about +11.1.
    return uz * vx - ux * vz;
}

// Every triangle of every strip, with the strip's alternation of order,
// faces up, and no index leaves the vertex array.
void ExpectStripsFaceUpAndStayInRange(const MeshData& mesh, int n)
{
    ASSERT_EQ(mesh.elements.size(), static_cast<std::size_t>(mesh.strips * mesh.stripLength));
    // The range check runs over all elements before the first call of `Vertex`, so a bad index
    // stops the helper instead of reading outside the array.
    for (unsigned int index : mesh.elements) {
        ASSERT_LT(index, mesh.VertexCount()) << "n = " << n;
    }
    for (int strip = 0; strip < mesh.strips; strip++) {
        const unsigned int* e = &mesh.elements[static_cast<std::size_t>(strip * mesh.stripLength)];
        for (int t = 0; t + 2 < mesh.stripLength; t++) {
            // GL reverses the order of the first two vertices in every odd triangle of a strip.
            // For 0 4 1 5, triangle 1 is drawn as 1 4 5 and not 4 1 5, which would seem to face
            // down. The comparison with 0 also rejects triangles with no area.
            const unsigned int first = (t % 2 == 0) ? e[t] : e[t + 1];
            const unsigned int second = (t % 2 == 0) ? e[t + 1] : e[t];
            ASSERT_GT(
                AreaSeenFromAbove(mesh.Vertex(first), mesh.Vertex(second), mesh.Vertex(e[t + 2])),
                0.0)
                << "n = " << n << ", strip " << strip << ", triangle " << t;
        }
    }
}

TEST(FloorAndSurfaceWindingTest, EveryStripTriangleFacesUpAndEveryIndexIsInRange)
{
    // Starts at 3 because two slices would lie opposite each other on one line, and their
    // triangles would have no area seen from above.
    for (int n = 3; n <= 120; n++) {
        ExpectStripsFaceUpAndStayInRange(FloorData(n), n);
        ExpectStripsFaceUpAndStayInRange(SurfaceData(n), n);
    }
    // Far past the resolutions the keys reach.
    ExpectStripsFaceUpAndStayInRange(SurfaceData(300), 300);
}

// Vertices at several resolutions, listed to seven significant digits from
// the formulas worked out in double precision: the floor runs from -5 to 5
// in n steps along x (column j) and z (row i); ring j of the surface's
// slice i lies at the angle 2 pi i / n and the radius r = 8.482301 j / n,
// on the height h(r) = -r sin r / (r + 1), with the upward unit normal
// (-h'(r) cos, 1, -h'(r) sin) / sqrt(h'(r)^2 + 1). The mesh computes in
// single precision: a few units in the last place of a float.
float ListedTolerance(float value)
{
    // Relative for values above 1 and a fixed 2e-6 below: 8.482301 is allowed about 1.7e-5. The
    // floor of 1 matters for listed zeros, where a computed cosine of 90 degrees need not be
    // exactly 0.
    return 2e-6f * std::max(1.0f, std::fabs(value));
}

// One expected vertex, found by its place in the mesh rather than by its index. The surface's
// centre belongs to no ring, so it cannot be listed here.
struct ListedVertex {
    int n;
    int i;  // floor row, surface slice
    int j;  // floor column, surface ring (1 to n)
    std::vector<float> values;
};

// Example: for n = 17, row 6, column 11, x is -5 + 110 / 17 = 1.470588 and z is -5 + 60 / 17 =
// -1.470588.
const ListedVertex kListedFloorVertices[] = {
    {4, 0, 0, {-5.0f, 0.0f, -5.0f}},
    {4, 1, 3, {2.5f, 0.0f, -2.5f}},
    {4, 4, 4, {5.0f, 0.0f, 5.0f}},
    {17, 0, 17, {5.0f, 0.0f, -5.0f}},
    {17, 6, 11, {1.470588f, 0.0f, -1.470588f}},
    {17, 17, 0, {-5.0f, 0.0f, 5.0f}},
    {80, 0, 1, {-4.875f, 0.0f, -5.0f}},
    {80, 33, 79, {4.875f, 0.0f, -0.875f}},
    {80, 80, 80, {5.0f, 0.0f, 5.0f}},
};

// Some entries are the same point reached at different resolutions: slice 1, ring 2 of 4 and slice
// 20, ring 40 of 80 both lie at 90 degrees and half the radius, so their values must agree.
const ListedVertex kListedSurfaceVertices[] = {
    {4, 0, 1, {2.120575f, -0.5794084f, 0.0f, -0.2584177f, 0.9660333f, 0.0f}},
    {4, 1, 2, {0.0f, 0.7210046f, 4.24115f, 0.0f, 0.9285388f, -0.3712353f}},
    {4, 2, 4, {-8.482301f, -0.7236979f, 0.0f, 0.4591139f, 0.8883774f, 0.0f}},
    {4, 3, 3, {0.0f, -0.06780193f, -6.361726f, 0.0f, 0.7570815f, -0.6533205f}},
    {17, 0, 17, {8.482301f, -0.7236979f, 0.0f, -0.4591139f, 0.8883774f, 0.0f}},
    {17, 5, 8, {-1.092373f, 0.600815f, 3.839292f, 0.1333255f, 0.8732968f, -0.4685904f}},
    {17, 11, 1, {-0.3006899f, -0.1592823f, -0.3981778f, -0.2717651f, 0.8925434f, -0.3598751f}},
    {17, 16, 13, {6.048449f, -0.1749166f, -2.343182f, 0.604815f, 0.7611171f, -0.2343066f}},
    {80, 0, 80, {8.482301f, -0.7236979f, 0.0f, -0.4591139f, 0.8883774f, 0.0f}},
    {80, 20, 40, {0.0f, 0.7210046f, 4.24115f, 0.0f, 0.9285388f, -0.3712353f}},
    {80, 47, 63, {-5.695476f, -0.3360072f, -3.490192f, -0.5361962f, 0.7775139f, -0.3285815f}},
    {80, 79, 1, {0.1057019f, -0.01014535f, -0.008318921f, 0.1783529f, 0.9838665f, -0.01403668f}},
};

// Unlike `ExpectVertex`, the tolerance is worked out for each component from its listed value, and
// a failure names the resolution and place.
void ExpectListed(const MeshData& mesh, unsigned int index, const ListedVertex& listed)
{
    ASSERT_EQ(listed.values.size(), static_cast<std::size_t>(mesh.floatsPerVertex));
    for (int k = 0; k < mesh.floatsPerVertex; k++) {
        EXPECT_NEAR(mesh.Vertex(index)[k], listed.values[k], ListedTolerance(listed.values[k]))
            << "n = " << listed.n << ", " << listed.i << ", " << listed.j << ", component " << k;
    }
}

TEST(FloorAndSurfaceValuesTest, ListedVerticesAtSeveralResolutions)
{
    for (const ListedVertex& listed : kListedFloorVertices) {
        // Rows are n + 1 vertices long, so row 6, column 11 at n = 17 is index 6 * 18 + 11 = 119.
        ExpectListed(FloorData(listed.n),
                     static_cast<unsigned int>(listed.i * (listed.n + 1) + listed.j), listed);
    }
    for (const ListedVertex& listed : kListedSurfaceVertices) {
        const MeshData surface = SurfaceData(listed.n);
        // The centre is checked at each listed resolution, since the table cannot hold it.
        ExpectVertex(surface, 0, {0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f});
        // The leading 1 skips the centre, and rings count from 1: slice 5, ring 8 at n = 17 is
        // index 1 + 85 + 7 = 93.
        ExpectListed(surface, static_cast<unsigned int>(1 + listed.i * listed.n + listed.j - 1),
                     listed);
    }
}

// ---- Real GL ----

class FloorAndSurfaceGlTest : public GlContextTest {
protected:
    // Runs once before the suite's tests, which share the objects named in the `scene` arrays.
    // Without a context no GL call could work, so the set-up is left out.
    static void SetUpTestSuite()
    {
        if (EnsureGlTestContext() != nullptr) {
            InitFloorAndSurfaceArrays();
        }
    }

    void TearDown() override
    {
        // Both tests change the global `meshResolution` and may leave a vertex array bound, so
        // both are put back before the base class finishes.
        glBindVertexArray(0);
        meshResolution = 4;
        GlContextTest::TearDown();
    }
};

TEST_F(FloorAndSurfaceGlTest, BuffersHoldExactlyWhatTheFillsWrite)
{
    const unsigned int namesBefore[6] = {sceneVao[0], sceneVao[1], sceneVbo[0],
                                         sceneVbo[1], sceneEbo[0], sceneEbo[1]};
    // The last step goes from 80 back to 3. Vectors compare by length as well as content, so data
    // left over from the larger mesh would show up.
    for (int n : {3, 4, 17, 80, 3}) {
        meshResolution = n;
        BuildFloorMesh();
        BuildSurfaceMesh();
        // The element buffer binding is part of the bound vertex array; with none of the scene's
        // arrays bound, the readback cannot change theirs.
        glBindVertexArray(0);
        const MeshData floor = FloorData(n);
        const MeshData surface = SurfaceData(n);
        // Compared without a tolerance, because the expected data comes from the same fill
        // functions.
        EXPECT_EQ(ReadBufferAs<float>(sceneVbo[0]), floor.vertices) << n;
        EXPECT_EQ(ReadBufferAs<float>(sceneVbo[1]), surface.vertices) << n;
        EXPECT_EQ(ReadBufferAs<unsigned int>(sceneEbo[0]), floor.elements) << n;
        EXPECT_EQ(ReadBufferAs<unsigned int>(sceneEbo[1]), surface.elements) << n;
    }
    const unsigned int namesAfter[6] = {sceneVao[0], sceneVao[1], sceneVbo[0],
                                        sceneVbo[1], sceneEbo[0], sceneEbo[1]};
    // Rebuilding must refill the existing objects, so all six names have to stay the same.
    EXPECT_EQ(std::memcmp(namesBefore, namesAfter, sizeof namesBefore), 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

struct AttribLayout {
    GLint enabled;
    GLint size;
    GLint stride;
    GLint buffer;
    std::uintptr_t offset;
};

// Reads the attribute state of the vertex array bound at the time, so the caller must bind the one
// it means first.
AttribLayout LayoutOf(unsigned int index)
{
    AttribLayout layout{};
    glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &layout.enabled);
    glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_SIZE, &layout.size);
    // GL returns the stride as it was given. Tightly packed data set up with a stride of 0 would
    // read back as 0, not 12.
    glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &layout.stride);
    // This is the buffer recorded when the attribute pointer was set, whatever is bound to
    // GL_ARRAY_BUFFER now.
    glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &layout.buffer);
    void* pointer = nullptr;
    glGetVertexAttribPointerv(index, GL_VERTEX_ATTRIB_ARRAY_POINTER, &pointer);
    // With a buffer attached, the pointer is really a byte offset into it.
    layout.offset = reinterpret_cast<std::uintptr_t>(pointer);
    return layout;
}

GLint BoundElementBuffer()
{
    GLint ebo = 0;
    glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &ebo);
    return ebo;
}

TEST_F(FloorAndSurfaceGlTest, VertexArraysRecordTheirLayoutAndOwnElementBuffer)
{
    // A build of either mesh must leave the element binding of the other
    // vertex array alone.
    meshResolution = 5;
    // The floor is built second. If it bound its element buffer while the surface's vertex array
    // was still bound, that array would record the wrong buffer and the check on `sceneEbo[1]`
    // would fail.
    BuildSurfaceMesh();
    BuildFloorMesh();

    glBindVertexArray(sceneVao[0]);
    EXPECT_EQ(BoundElementBuffer(), static_cast<GLint>(sceneEbo[0]));
    const AttribLayout floorPos = LayoutOf(0);
    EXPECT_EQ(floorPos.enabled, GL_TRUE);
    EXPECT_EQ(floorPos.size, 3);
    EXPECT_EQ(floorPos.stride, 12);
    EXPECT_EQ(floorPos.buffer, static_cast<GLint>(sceneVbo[0]));
    EXPECT_EQ(floorPos.offset, 0u);
    // With the array disabled, GL takes the attribute from the context's current value, which a
    // vertex array does not store.
    EXPECT_EQ(LayoutOf(1).enabled, GL_FALSE) << "the floor's normal is a constant attribute";

    glBindVertexArray(sceneVao[1]);
    EXPECT_EQ(BoundElementBuffer(), static_cast<GLint>(sceneEbo[1]));
    const AttribLayout surfacePos = LayoutOf(0);
    const AttribLayout surfaceNormal = LayoutOf(1);
    EXPECT_EQ(surfacePos.enabled, GL_TRUE);
    EXPECT_EQ(surfacePos.size, 3);
    // Six floats of 4 bytes make 24, and the normal starts after the three position floats, at
    // byte 12.
    EXPECT_EQ(surfacePos.stride, 24);
    EXPECT_EQ(surfacePos.buffer, static_cast<GLint>(sceneVbo[1]));
    EXPECT_EQ(surfacePos.offset, 0u);
    EXPECT_EQ(surfaceNormal.enabled, GL_TRUE);
    EXPECT_EQ(surfaceNormal.size, 3);
    EXPECT_EQ(surfaceNormal.stride, 24);
    EXPECT_EQ(surfaceNormal.buffer, static_cast<GLint>(sceneVbo[1]));
    EXPECT_EQ(surfaceNormal.offset, 12u);
    EXPECT_EQ(LayoutOf(2).enabled, GL_FALSE);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
