// The floor grid and the wavy surface: their vertices and elements on
// plain memory (small tables, sizes, winding and index range over many
// resolutions, the values bit for bit against the plain formulas), and
// what their GL buffers and vertex arrays hold after a build.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "app/AppState.h"
#include "app/FloorAndSurface.h"
#include "tests/support/GlBufferReadback.h"
#include "tests/support/GlContextTest.h"

namespace {

struct MeshData {
    std::vector<float> vertices;
    std::vector<unsigned int> elements;
    int floatsPerVertex;
    int strips;
    int stripLength;

    std::size_t VertexCount() const { return vertices.size() / floatsPerVertex; }
    const float* Vertex(unsigned int index) const { return &vertices[index * floatsPerVertex]; }
};

MeshData FloorData(int n)
{
    MeshData mesh{std::vector<float>(FloorVertexFloatCount(n)),
                  std::vector<unsigned int>(FloorElementCount(n)), 3, n, 2 * n + 2};
    FillFloorVertices(n, mesh.vertices.data());
    FillFloorElements(n, mesh.elements.data());
    return mesh;
}

MeshData SurfaceData(int n)
{
    MeshData mesh{std::vector<float>(SurfaceVertexFloatCount(n)),
                  std::vector<unsigned int>(SurfaceElementCount(n)), 6, n, 2 * n + 1};
    FillSurfaceVertices(n, mesh.vertices.data());
    FillSurfaceElements(n, mesh.elements.data());
    return mesh;
}

// The listed values are given to seven significant digits.
constexpr float kListedTolerance = 1e-6f;

void ExpectVertex(const MeshData& mesh, unsigned int index, std::vector<float> expected)
{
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
    ExpectVertex(floor, 0, {-5.0f, 0.0f, -5.0f});
    ExpectVertex(floor, 1, {-1.666667f, 0.0f, -5.0f});
    ExpectVertex(floor, 4, {-5.0f, 0.0f, -1.666667f});
    ExpectVertex(floor, 15, {5.0f, 0.0f, 5.0f});
}

TEST(SurfaceDataTest, ResolutionThreeHasEveryListedElementAndVertex)
{
    const MeshData surface = SurfaceData(3);
    EXPECT_EQ(surface.VertexCount(), 10u);
    // The last strip pairs slice 0 with slice 2.
    const std::vector<unsigned int> expected = {0, 4, 1, 5, 2, 6, 3, 0, 7, 4, 8,
                                                5, 9, 6, 0, 1, 7, 2, 8, 3, 9};
    EXPECT_EQ(surface.elements, expected);
    ExpectVertex(surface, 0, {0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f});
    ExpectVertex(surface, 1, {2.827434f, -0.2282795f, 0.0f, -0.5631449f, 0.8263581f, 0.0f});
    ExpectVertex(surface, 3, {8.482301f, -0.7236980f, 0.0f, -0.4591138f, 0.8883774f, 0.0f});
    ExpectVertex(surface, 4,
                 {-1.413717f, -0.2282795f, 2.448629f, 0.2815725f, 0.8263581f, -0.4876978f});
}

TEST(SurfaceDataTest, ResolutionFourElements)
{
    const std::vector<unsigned int> expected = {0,  5,  1,  6, 2,  7,  3, 8,  4, 0,  9,  5,
                                                10, 6,  11, 7, 12, 8,  0, 13, 9, 14, 10, 15,
                                                11, 16, 12, 0, 1,  13, 2, 14, 3, 15, 4,  16};
    EXPECT_EQ(SurfaceData(4).elements, expected);
}

TEST(FloorAndSurfaceSizesTest, LargestResolution)
{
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
    return uz * vx - ux * vz;
}

// Every triangle of every strip, with the strip's alternation of order,
// faces up, and no index leaves the vertex array.
void ExpectStripsFaceUpAndStayInRange(const MeshData& mesh, int n)
{
    ASSERT_EQ(mesh.elements.size(), static_cast<std::size_t>(mesh.strips * mesh.stripLength));
    for (unsigned int index : mesh.elements) {
        ASSERT_LT(index, mesh.VertexCount()) << "n = " << n;
    }
    for (int strip = 0; strip < mesh.strips; strip++) {
        const unsigned int* e = &mesh.elements[static_cast<std::size_t>(strip * mesh.stripLength)];
        for (int t = 0; t + 2 < mesh.stripLength; t++) {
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
    for (int n = 3; n <= 120; n++) {
        ExpectStripsFaceUpAndStayInRange(FloorData(n), n);
        ExpectStripsFaceUpAndStayInRange(SurfaceData(n), n);
    }
    // Far past the resolutions the keys reach.
    ExpectStripsFaceUpAndStayInRange(SurfaceData(300), 300);
}

// The formulas exactly as written, one vertex at a time, nothing taken
// out of the loops: the build must give these bits.
float Sin(float a)
{
    return static_cast<float>(std::sin(static_cast<double>(a)));
}
float Cos(float a)
{
    return static_cast<float>(std::cos(static_cast<double>(a)));
}
float Sqrt(float a)
{
    return static_cast<float>(std::sqrt(static_cast<double>(a)));
}

std::vector<float> SurfaceVertexByFormula(int n, int i, int j)
{
    const float theta = (static_cast<float>(i) * 6.2831855f) / static_cast<float>(n);
    const float r = (static_cast<float>(j) * 8.482301f) / static_cast<float>(n);
    const float c = Cos(theta);
    const float s = Sin(theta);
    const float sr = Sin(r);
    const float cr = Cos(r);
    const float q = r + 1.0f;
    const float D = -((cr * r) / q + (1.0f / (q * q)) * sr);
    const float L = Sqrt(D * D + 1.0f);
    return {r * c, -((sr * r) / q), r * s, -((D * c) / L), 1.0f / L, -((D * s) / L)};
}

std::vector<float> FloorVertexByFormula(int n, int i, int j)
{
    const float fn = static_cast<float>(n);
    return {(static_cast<float>(j) * 5.0f - static_cast<float>(n - j) * 5.0f) / fn, 0.0f,
            (static_cast<float>(i) * 5.0f - static_cast<float>(n - i) * 5.0f) / fn};
}

bool SameBits(const float* a, const std::vector<float>& b)
{
    return std::memcmp(a, b.data(), b.size() * sizeof(float)) == 0;
}

TEST(FloorAndSurfaceValuesTest, EveryVertexHasTheBitsOfTheFormulas)
{
    for (int n = 3; n <= 80; n++) {
        const MeshData floor = FloorData(n);
        for (int i = 0; i <= n; i++) {
            for (int j = 0; j <= n; j++) {
                ASSERT_TRUE(SameBits(floor.Vertex(static_cast<unsigned int>(i * (n + 1) + j)),
                                     FloorVertexByFormula(n, i, j)))
                    << "floor n = " << n << ", row " << i << ", column " << j;
            }
        }
        const MeshData surface = SurfaceData(n);
        ASSERT_TRUE(SameBits(surface.Vertex(0), {0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f}));
        for (int i = 0; i < n; i++) {
            for (int j = 1; j <= n; j++) {
                ASSERT_TRUE(SameBits(surface.Vertex(static_cast<unsigned int>(1 + i * n + j - 1)),
                                     SurfaceVertexByFormula(n, i, j)))
                    << "surface n = " << n << ", slice " << i << ", ring " << j;
            }
        }
    }
}

// ---- Real GL ----

class FloorAndSurfaceGlTest : public GlContextTest {
protected:
    static void SetUpTestSuite()
    {
        if (EnsureGlTestContext() != nullptr) {
            InitFloorAndSurfaceArrays();
        }
    }

    void TearDown() override
    {
        glBindVertexArray(0);
        meshResolution = 4;
        GlContextTest::TearDown();
    }
};

TEST_F(FloorAndSurfaceGlTest, BuffersHoldExactlyWhatTheFillsWrite)
{
    const unsigned int namesBefore[6] = {sceneVao[0], sceneVao[1], sceneVbo[0],
                                         sceneVbo[1], sceneEbo[0], sceneEbo[1]};
    for (int n : {3, 4, 17, 80, 3}) {
        meshResolution = n;
        BuildFloorMesh();
        BuildSurfaceMesh();
        glBindVertexArray(0);
        const MeshData floor = FloorData(n);
        const MeshData surface = SurfaceData(n);
        EXPECT_EQ(ReadBufferAs<float>(sceneVbo[0]), floor.vertices) << n;
        EXPECT_EQ(ReadBufferAs<float>(sceneVbo[1]), surface.vertices) << n;
        EXPECT_EQ(ReadBufferAs<unsigned int>(sceneEbo[0]), floor.elements) << n;
        EXPECT_EQ(ReadBufferAs<unsigned int>(sceneEbo[1]), surface.elements) << n;
    }
    const unsigned int namesAfter[6] = {sceneVao[0], sceneVao[1], sceneVbo[0],
                                        sceneVbo[1], sceneEbo[0], sceneEbo[1]};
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

AttribLayout LayoutOf(unsigned int index)
{
    AttribLayout layout{};
    glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &layout.enabled);
    glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_SIZE, &layout.size);
    glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &layout.stride);
    glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &layout.buffer);
    void* pointer = nullptr;
    glGetVertexAttribPointerv(index, GL_VERTEX_ATTRIB_ARRAY_POINTER, &pointer);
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
    EXPECT_EQ(LayoutOf(1).enabled, GL_FALSE) << "the floor's normal is a constant attribute";

    glBindVertexArray(sceneVao[1]);
    EXPECT_EQ(BoundElementBuffer(), static_cast<GLint>(sceneEbo[1]));
    const AttribLayout surfacePos = LayoutOf(0);
    const AttribLayout surfaceNormal = LayoutOf(1);
    EXPECT_EQ(surfacePos.enabled, GL_TRUE);
    EXPECT_EQ(surfacePos.size, 3);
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
