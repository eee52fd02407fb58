// The meshes' GL objects in the shared hidden test window, one typed test
// per behaviour for the sphere and the cylinder alike: what the buffers
// and the vertex array hold after a build, the lazy rebuild under the same
// names, the build that cannot map its buffer, the buffer sizes, and what
// destruction deletes. Draws are counted with a primitives-generated query.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "tests/support/GlBufferReadback.h"
#include "tests/support/GlContextTest.h"
#include "geometry/GlGeomCylinder.h"
#include "geometry/GlGeomSphere.h"
#include "tests/support/GlTestProgram.h"
#include "tests/geometry/MeshTestData.h"

namespace {

// Checks what the meshes do with real GL objects. A traits type gives the typed fixture a mesh
// class, its resolutions and the expected sizes, so one test body serves both meshes. Buffer
// contents are read back and compared with a fill on plain memory, draws are counted as generated
// primitives, and a marker word planted in the vertex buffer shows whether a Render rebuilt it.
// The tests rely on the order of calls: set the counts, give the attribute locations, which
// builds, then render. Afterwards no vertex array or buffer may stay bound.
const char* const kVertexSource =
    "#version 330 core\n"
    "layout(location = 0) in vec3 pos;\n"
    "void main() { gl_Position = vec4(0.5 * pos, 1.0); }\n";
const char* const kFragmentSource =
    "#version 330 core\n"
    "out vec4 color;\n"
    "void main() { color = vec4(1.0); }\n";

GLuint BuildPositionProgram()
{
    return LinkTestProgram(kVertexSource, kFragmentSource);
}

// Uses the copy-read target, which leaves the array buffer binding and the vertex array's element
// buffer alone.
GLint IsMapped(GLuint buffer)
{
    GLint value = 0;
    glBindBuffer(GL_COPY_READ_BUFFER, buffer);
    glGetBufferParameteriv(GL_COPY_READ_BUFFER, GL_BUFFER_MAPPED, &value);
    glBindBuffer(GL_COPY_READ_BUFFER, 0);
    return value;
}

// Gives the plain-memory fill the same form as the bytes read back from a buffer, so that ==
// compares them bit for bit.
template <typename T>
std::vector<unsigned char> BytesOf(const std::vector<T>& values)
{
    std::vector<unsigned char> bytes(values.size() * sizeof(T));
    std::memcpy(bytes.data(), values.data(), bytes.size());
    return bytes;
}

// A word written into the vertex buffer behind the mesh's back: a rebuild
// gives the buffer new storage and overwrites it.
constexpr unsigned int kMarker = 0x5eed1e55u;

// Overwrites the first four bytes, part of vertex data, so the buffer no longer equals a fill
// until the next rebuild. The number of primitives drawn is unaffected, as it follows from the
// index count.
void PlantMarker(GLuint vbo)
{
    glBindBuffer(GL_COPY_WRITE_BUFFER, vbo);
    glBufferSubData(GL_COPY_WRITE_BUFFER, 0, sizeof kMarker, &kMarker);
    glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
}

// True means that the storage was not filled again since PlantMarker.
bool MarkerSurvived(GLuint vbo)
{
    return WordAt(ReadBufferBytes(vbo), 0) == kMarker;
}

GLint Integer(GLenum pname)
{
    // A failed query leaves the variable untouched, and -1 cannot pass for "nothing bound" as 0
    // would.
    GLint value = -1;
    glGetIntegerv(pname, &value);
    return value;
}

// The element buffer binding belongs to the vertex array, so the third check is about the default
// one once the first has held.
void ExpectNothingBound()
{
    EXPECT_EQ(Integer(GL_VERTEX_ARRAY_BINDING), 0) << "a vertex array stays bound";
    EXPECT_EQ(Integer(GL_ARRAY_BUFFER_BINDING), 0) << "an array buffer stays bound";
    EXPECT_EQ(Integer(GL_ELEMENT_ARRAY_BUFFER_BINDING), 0) << "an element buffer stays bound";
}

// Reads from the vertex array that is bound at the time, so the caller has to bind the mesh's own
// first.
GLint AttribParameter(GLuint loc, GLenum pname)
{
    GLint value = -1;
    glGetVertexAttribiv(loc, pname, &value);
    return value;
}

// The layout counts stride and offsets in floats while GL reports bytes, hence the factors of 4: a
// stride of 8 floats is reported as 32.
void ExpectAttrib(GLuint loc, GLint components, const Layout& layout, int offsetFloats, GLuint vbo)
{
    EXPECT_EQ(AttribParameter(loc, GL_VERTEX_ATTRIB_ARRAY_ENABLED), GL_TRUE) << "location " << loc;
    EXPECT_EQ(AttribParameter(loc, GL_VERTEX_ATTRIB_ARRAY_SIZE), components) << "location " << loc;
    EXPECT_EQ(AttribParameter(loc, GL_VERTEX_ATTRIB_ARRAY_TYPE), GL_FLOAT) << "location " << loc;
    EXPECT_EQ(AttribParameter(loc, GL_VERTEX_ATTRIB_ARRAY_NORMALIZED), GL_FALSE);
    EXPECT_EQ(AttribParameter(loc, GL_VERTEX_ATTRIB_ARRAY_STRIDE), layout.stride * 4)
        << "location " << loc;
    // The buffer is recorded per attribute when its pointer is set, so it can be checked although
    // no array buffer is bound now.
    EXPECT_EQ(AttribParameter(loc, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING), static_cast<GLint>(vbo))
        << "location " << loc;
    void* pointer = nullptr;
    // With a buffer attached, the "pointer" is a byte offset into that buffer.
    glGetVertexAttribPointerv(loc, GL_VERTEX_ATTRIB_ARRAY_POINTER, &pointer);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(pointer), static_cast<uintptr_t>(offsetFloats * 4))
        << "location " << loc;
}

// Binds the vertex array, checks what it recorded and unbinds it again, so that ExpectNothingBound
// holds afterwards. The attributes are checked at the fixed locations 0, 1 and 2, which the values
// in locs have to match.
void ExpectLayoutRecorded(GLuint vao, GLuint vbo, GLuint ebo, Locations locs)
{
    const Layout layout = LayoutFor(locs);
    glBindVertexArray(vao);
    EXPECT_EQ(Integer(GL_ELEMENT_ARRAY_BUFFER_BINDING), static_cast<GLint>(ebo))
        << "the vertex array lost its element buffer";
    ExpectAttrib(0, 3, layout, 0, vbo);
    if (locs.normal != -1) {
        ExpectAttrib(1, 3, layout, layout.normalOffset, vbo);
    } else {
        // The same vertex array is used for several layouts, so an attribute enabled by an earlier
        // one must have been switched off.
        EXPECT_EQ(AttribParameter(1, GL_VERTEX_ATTRIB_ARRAY_ENABLED), GL_FALSE);
    }
    if (locs.tex != -1) {
        ExpectAttrib(2, 2, layout, layout.texOffset, vbo);
    } else {
        EXPECT_EQ(AttribParameter(2, GL_VERTEX_ATTRIB_ARRAY_ENABLED), GL_FALSE);
    }
    glBindVertexArray(0);
}

// What the typed tests need of each mesh: the counts to build with, the
// counts a change brings and what follows from them, and the buffer sizes
// at the smallest and largest counts.
struct MeshCounts {
    int slices, stacks, rings;  // rings unused by the sphere
};

// One resolution and layout with the exact byte sizes that both buffers must have after a build.
struct BufferSizeCase {
    MeshCounts counts;
    Locations locs;
    int vertexBytes;
    int elementBytes;
};

struct SphereTraits {
    using Mesh = GlGeomSphere;
    // Drops the ring count, which lets the typed tests pass the same MeshCounts to both meshes.
    static void SetCounts(Mesh& mesh, MeshCounts c) { mesh.SetResolution(c.slices, c.stacks); }
    static constexpr MeshCounts kSmall{3, 3, 0};
    static constexpr MeshCounts kLarger{4, 4, 0};
    static constexpr MeshCounts kForLayouts{5, 4, 0};
    // Two poles and 4 - 1 = 3 inner rows of 4 + 1 vertices make 17.
    static constexpr int kLargerVertices = 17;  // with texture coordinates
    // 6 * 4 * (4 - 1) = 72, or 24 triangles.
    static constexpr int kLargerElements = 72;
    // The small sphere has 2 + 3 * 2 = 8 vertices of 12 bytes, 96 in all, and 36 indices of 4
    // bytes. The large one has 2 + 256 * 254 = 65026 vertices of 32 bytes.
    static constexpr BufferSizeCase kSizes[2] = {
        {{3, 3, 0}, kPositionsOnly, 96, 144}, {{255, 255, 0}, kAllAttribs, 65026 * 32, 388620 * 4}};
};

struct CylinderTraits {
    using Mesh = GlGeomCylinder;
    static void SetCounts(Mesh& mesh, MeshCounts c)
    {
        mesh.SetResolution(c.slices, c.stacks, c.rings);
    }
    static constexpr MeshCounts kSmall{3, 1, 1};
    static constexpr MeshCounts kLarger{4, 2, 2};
    static constexpr MeshCounts kForLayouts{5, 3, 2};
    // 2 * (4 * 2 + 1) for the caps and 5 * 3 for the side, seam included.
    static constexpr int kLargerVertices = 33;
    // 6 * 4 * (2 + 2 * 2 - 1) = 120, or 40 triangles.
    static constexpr int kLargerElements = 120;
    // 16 vertices of 32 bytes and 36 indices of 4 bytes at the low end.
    static constexpr BufferSizeCase kSizes[2] = {
        {{3, 1, 1}, kAllAttribs, 512, 144},
        {{255, 255, 255}, kAllAttribs, 195588 * 32, 1168920 * 4}};
};

// Fixture for both meshes: keeps a small program in use during a test so that Render has something
// to draw with. A mesh is declared in the test body, so it is destroyed before TearDown runs.
template <typename Traits>
class MeshGl : public GlContextTest {
protected:
    using Mesh = typename Traits::Mesh;

    void SetUp() override
    {
        // Without the macro a fatal failure in the base's SetUp would just return here, and the GL
        // calls below would run without a context.
        ASSERT_NO_FATAL_FAILURE(GlContextTest::SetUp());
        program = BuildPositionProgram();
        glUseProgram(program);
    }

    void TearDown() override
    {
        // A program that is still in use is merely marked for deletion, so it is taken out of use
        // first.
        glUseProgram(0);
        glDeleteProgram(program);
        GlContextTest::TearDown();
    }

    // The small counts, built with all three attributes.
    static void BuildSmall(Mesh& mesh)
    {
        // Counts first: giving the locations builds the buffers at once with the counts set by
        // then.
        Traits::SetCounts(mesh, Traits::kSmall);
        mesh.InitializeAttribLocations(kAllAttribs.pos, kAllAttribs.normal, kAllAttribs.tex);
    }

    // Makes the mesh's vertex buffer immutable and unwritable, as a buffer
    // that the driver cannot map; returns what it holds.
    static std::vector<unsigned char> MakeVertexBufferUnwritable(GLuint vbo)
    {
        // As long as the buffer is now, filled with one repeated byte, so that a stray write would
        // show.
        const std::vector<unsigned char> pattern(static_cast<size_t>(BufferSize(vbo)), 0xa5);
        glBindBuffer(GL_COPY_WRITE_BUFFER, vbo);
        // With flags 0 the storage can be neither mapped for writing nor changed by
        // glBufferSubData, and being immutable it cannot be replaced by glBufferData. Reading it
        // back still works.
        glBufferStorage(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(pattern.size()),
                        pattern.data(), 0);
        glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
        // Makes sure that the immutable storage was really created, as the tests that follow rest
        // on it.
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        return pattern;
    }

    // A Render whose build cannot map the vertex buffer: nothing written,
    // nothing drawn, nothing left mapped or bound, the mesh still stale,
    // and the error waits for the next check.
    static void ExpectFailedBuildDrawsNothing(Mesh& mesh, const std::vector<unsigned char>& held)
    {
        // The query counts what reached the primitive stage, so 0 means that no draw took place,
        // not that the triangles were out of view.
        EXPECT_EQ(PrimitivesGeneratedBy([&] { mesh.Render(); }), 0u) << "drew from undefined data";
        EXPECT_NE(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "no error to report";
        // Clears the expected error, so that later checks do not take it for a new one.
        DrainGlErrors();
        EXPECT_FALSE(mesh.IsUpToDate());
        EXPECT_TRUE(ReadBufferBytes(mesh.GetVbo()) == held) << "the unwritable buffer was changed";
        EXPECT_EQ(IsMapped(mesh.GetVbo()), GL_FALSE);
        // The element buffer is still an ordinary one that can be mapped, so a build that gives up
        // because of the vertex buffer has to release it as well.
        EXPECT_EQ(IsMapped(mesh.GetEbo()), GL_FALSE) << "the element buffer was left mapped";
        ExpectNothingBound();
    }

    GLuint program = 0;
};

class MeshTypeNames {
public:
    // Gives the typed tests readable names in place of numbers. Whatever is not SphereTraits is
    // called Cylinder, so a third mesh needs a branch of its own.
    template <typename T>
    static std::string GetName(int)
    {
        return std::is_same<T, SphereTraits>::value ? "Sphere" : "Cylinder";
    }
};
using MeshTypes = testing::Types<SphereTraits, CylinderTraits>;
TYPED_TEST_SUITE(MeshGl, MeshTypes, MeshTypeNames);

// Each layout in turn on one instance: every call rebuilds in place under
// the first call's names.
TYPED_TEST(MeshGl, BuffersHoldTheFillAndTheVertexArrayTheLayout)
{
    typename TypeParam::Mesh mesh;
    TypeParam::SetCounts(mesh, TypeParam::kForLayouts);
    GLuint names[3] = {0, 0, 0};
    // Coming back to the full layout at the end tests that attributes switched off by the leaner
    // ones are enabled again.
    for (Locations locs : {kAllAttribs, kNoTexCoords, kNoNormals, kPositionsOnly, kAllAttribs}) {
        SCOPED_TRACE(testing::Message()
                     << "locations " << locs.pos << ", " << locs.normal << ", " << locs.tex);
        mesh.InitializeAttribLocations(locs.pos, locs.normal, locs.tex);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        EXPECT_TRUE(mesh.IsUpToDate());
        ExpectNothingBound();
        // The first pass records the names, and the later passes must find the same ones.
        if (names[0] == 0) {
            names[0] = mesh.GetVao();
            names[1] = mesh.GetVbo();
            names[2] = mesh.GetEbo();
        }
        EXPECT_EQ(mesh.GetVao(), names[0]);
        EXPECT_EQ(mesh.GetVbo(), names[1]);
        EXPECT_EQ(mesh.GetEbo(), names[2]);
        // The vertex count depends on whether there are texture coordinates, because of the extra
        // seam vertices, so it is asked for anew with each layout.
        const MeshData plain = FillOnPlainMemory(mesh, mesh.GetNumVertices(locs.tex != -1), locs);
        EXPECT_TRUE(ReadBufferBytes(mesh.GetVbo()) == BytesOf(plain.vertices))
            << "the vertex buffer differs from the fill on plain memory";
        EXPECT_TRUE(ReadBufferBytes(mesh.GetEbo()) == BytesOf(plain.elements))
            << "the element buffer differs from the fill on plain memory";
        ExpectLayoutRecorded(mesh.GetVao(), mesh.GetVbo(), mesh.GetEbo(), locs);
        // Three indices make a triangle, so a full draw generates a third of the index count.
        EXPECT_EQ(PrimitivesGeneratedBy([&] { mesh.Render(); }),
                  static_cast<GLuint>(mesh.GetNumElements() / 3));
        ExpectNothingBound();
    }
}

TYPED_TEST(MeshGl, BufferSizesAtTheSmallestAndLargestResolutions)
{
    // A fresh mesh for each case, so the sizes come from a first build and not from a rebuild.
    for (const BufferSizeCase& c : TypeParam::kSizes) {
        SCOPED_TRACE(testing::Message() << c.counts.slices << " slices");
        typename TypeParam::Mesh mesh;
        TypeParam::SetCounts(mesh, c.counts);
        mesh.InitializeAttribLocations(c.locs.pos, c.locs.normal, c.locs.tex);
        EXPECT_EQ(BufferSize(mesh.GetVbo()), c.vertexBytes);
        EXPECT_EQ(BufferSize(mesh.GetEbo()), c.elementBytes);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TYPED_TEST(MeshGl, RebuildsOnceAfterANewResolution)
{
    typename TypeParam::Mesh mesh;
    TestFixture::BuildSmall(mesh);
    const GLuint names[3] = {mesh.GetVao(), mesh.GetVbo(), mesh.GetEbo()};
    // Planted after the first build, so its absence later proves that Render wrote the buffer
    // again.
    PlantMarker(mesh.GetVbo());

    TypeParam::SetCounts(mesh, TypeParam::kLarger);
    // A new resolution just marks the mesh stale; the buffers keep their old contents until
    // Render.
    EXPECT_FALSE(mesh.IsUpToDate());
    const GLuint triangles = static_cast<GLuint>(TypeParam::kLargerElements / 3);
    EXPECT_EQ(PrimitivesGeneratedBy([&] { mesh.Render(); }), triangles);
    EXPECT_TRUE(mesh.IsUpToDate());
    EXPECT_FALSE(MarkerSurvived(mesh.GetVbo())) << "Render did not rebuild";
    EXPECT_EQ(mesh.GetVao(), names[0]);
    EXPECT_EQ(mesh.GetVbo(), names[1]);
    EXPECT_EQ(mesh.GetEbo(), names[2]);
    // All three attributes take 8 floats or 32 bytes a vertex: 17 * 32 = 544 for the sphere, 33 *
    // 32 = 1056 for the cylinder.
    EXPECT_EQ(BufferSize(mesh.GetVbo()), TypeParam::kLargerVertices * 32);
    EXPECT_EQ(BufferSize(mesh.GetEbo()), TypeParam::kLargerElements * 4);
    const MeshData plain = FillOnPlainMemory(mesh, TypeParam::kLargerVertices, kAllAttribs);
    EXPECT_TRUE(ReadBufferBytes(mesh.GetVbo()) == BytesOf(plain.vertices));
    EXPECT_TRUE(ReadBufferBytes(mesh.GetEbo()) == BytesOf(plain.elements));
    EXPECT_EQ(Integer(GL_VERTEX_ARRAY_BINDING), 0);

    // The rebuild wiped the first marker. A new one must now outlast a plain Render and then a
    // SetResolution with unchanged counts.
    PlantMarker(mesh.GetVbo());
    EXPECT_EQ(PrimitivesGeneratedBy([&] { mesh.Render(); }), triangles);
    EXPECT_TRUE(MarkerSurvived(mesh.GetVbo())) << "a second Render rebuilt";
    TypeParam::SetCounts(mesh, TypeParam::kLarger);
    EXPECT_EQ(PrimitivesGeneratedBy([&] { mesh.Render(); }), triangles);
    EXPECT_TRUE(MarkerSurvived(mesh.GetVbo())) << "the same counts caused a rebuild";
    EXPECT_EQ(Integer(GL_VERTEX_ARRAY_BINDING), 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TYPED_TEST(MeshGl, ThatCannotMapItsBufferStaysStaleAndDrawsNothing)
{
    // GLEW leaves the function pointer null when the driver does not offer the call, so it is
    // tested before use.
    if (glBufferStorage == nullptr) {
        GTEST_SKIP() << "no immutable buffer storage in this driver";
    }
    typename TypeParam::Mesh mesh;
    TestFixture::BuildSmall(mesh);
    // The order matters: the mesh must have built its buffer before the storage is frozen, and the
    // counts change afterwards so that the next Render has to build again.
    const std::vector<unsigned char> held = TestFixture::MakeVertexBufferUnwritable(mesh.GetVbo());
    TypeParam::SetCounts(mesh, TypeParam::kLarger);
    TestFixture::ExpectFailedBuildDrawsNothing(mesh, held);
    // Still marked for rebuild: the next Render tries again and fails again.
    TestFixture::ExpectFailedBuildDrawsNothing(mesh, held);
    // The counts the buffers last held do not make the undefined storage
    // drawable.
    TypeParam::SetCounts(mesh, TypeParam::kSmall);
    // A mesh that judged staleness by comparing counts alone would take itself for up to date here
    // and draw.
    TestFixture::ExpectFailedBuildDrawsNothing(mesh, held);
}

// Takes vertex array, vertex buffer and element buffer in that order. The glIs calls need the
// context that owns the objects to be current.
void ExpectObjectsExist(const GLuint (&names)[3], bool exist)
{
    EXPECT_EQ(glIsVertexArray(names[0]) == GL_TRUE, exist);
    EXPECT_EQ(glIsBuffer(names[1]) == GL_TRUE, exist);
    EXPECT_EQ(glIsBuffer(names[2]) == GL_TRUE, exist);
}

TYPED_TEST(MeshGl, DestructionDeletesTheObjectsUnlessTheyWereForgotten)
{
    for (bool forget : {false, true}) {
        SCOPED_TRACE(forget ? "forgotten" : "destroyed");
        // Declared outside the inner block, since the names are needed after the mesh is gone.
        GLuint names[3];
        {
            typename TypeParam::Mesh mesh;
            TestFixture::BuildSmall(mesh);
            names[0] = mesh.GetVao();
            names[1] = mesh.GetVbo();
            names[2] = mesh.GetEbo();
            if (forget) {
                // The mesh gives up its names without deleting them, so its destructor has nothing
                // to delete.
                mesh.ForgetGlObjects();
            }
        }
        // Forgotten objects are left to the context's end.
        ExpectObjectsExist(names, forget);
        // The window is shared with other tests, so what the mesh left behind is deleted here. The
        // count of 2 covers names[1] and names[2], the vertex and element buffers.
        if (forget) {
            glDeleteVertexArrays(1, &names[0]);
            glDeleteBuffers(2, &names[1]);
        }
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The cylinder alone marks its buffers stale with a flag, which any
// SetResolution whose counts as passed differ sets, even when they clamp
// to the current ones.
using CylinderGl = MeshGl<CylinderTraits>;

TEST_F(CylinderGl, SetResolutionComparesTheCountsAsPassed)
{
    GlGeomCylinder cylinder(1, 1, 1);
    BuildSmall(cylinder);
    EXPECT_TRUE(cylinder.IsUpToDate());
    // BuildSmall set these same counts, so the call must change nothing.
    cylinder.SetResolution(3, 1, 1);
    EXPECT_TRUE(cylinder.IsUpToDate()) << "the current counts marked the buffers stale";
    // Clamps to 3, 1, 1, the counts already in place, but differs from them as passed, so the mesh
    // turns stale.
    cylinder.SetResolution(0, 0, 0);
    EXPECT_FALSE(cylinder.IsUpToDate());
    EXPECT_EQ(cylinder.GetNumSlices(), 3);
    PlantMarker(cylinder.GetVbo());
    // The clamped counts give 6 * 3 * (1 + 2 - 1) = 36 indices, 12 triangles as before, so it
    // takes the marker to show that a rebuild took place.
    EXPECT_EQ(PrimitivesGeneratedBy([&] { cylinder.Render(); }), 12u);
    EXPECT_FALSE(MarkerSurvived(cylinder.GetVbo())) << "Render did not rebuild";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
