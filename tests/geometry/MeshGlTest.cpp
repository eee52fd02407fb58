// The meshes' GL objects in the shared hidden test window: what the buffers
// and the vertex array hold after a build, the lazy rebuild under the same
// names, the build that cannot map its buffer, and what destruction
// deletes. Draws are counted with a primitives-generated query.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "GlBufferReadback.h"
#include "GlContextTest.h"
#include "GlGeomCylinder.h"
#include "GlGeomSphere.h"
#include "MeshTestData.h"

namespace {

const char* const kVertexSource =
    "#version 330 core\n"
    "layout(location = 0) in vec3 pos;\n"
    "void main() { gl_Position = vec4(0.5 * pos, 1.0); }\n";
const char* const kFragmentSource =
    "#version 330 core\n"
    "out vec4 color;\n"
    "void main() { color = vec4(1.0); }\n";

GLuint CompileStage(GLenum type, const char* source)
{
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

GLuint BuildPositionProgram()
{
    const GLuint program = glCreateProgram();
    const GLuint vs = CompileStage(GL_VERTEX_SHADER, kVertexSource);
    const GLuint fs = CompileStage(GL_FRAGMENT_SHADER, kFragmentSource);
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    EXPECT_EQ(linked, GL_TRUE) << "test program did not link";
    return program;
}

GLint BufferParameter(GLuint buffer, GLenum pname)
{
    GLint value = 0;
    glBindBuffer(GL_COPY_READ_BUFFER, buffer);
    glGetBufferParameteriv(GL_COPY_READ_BUFFER, pname, &value);
    glBindBuffer(GL_COPY_READ_BUFFER, 0);
    return value;
}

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

void PlantMarker(GLuint vbo)
{
    glBindBuffer(GL_COPY_WRITE_BUFFER, vbo);
    glBufferSubData(GL_COPY_WRITE_BUFFER, 0, sizeof kMarker, &kMarker);
    glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
}

bool MarkerSurvived(GLuint vbo)
{
    return WordAt(ReadBufferBytes(vbo), 0) == kMarker;
}

GLint Integer(GLenum pname)
{
    GLint value = -1;
    glGetIntegerv(pname, &value);
    return value;
}

void ExpectNothingBound()
{
    EXPECT_EQ(Integer(GL_VERTEX_ARRAY_BINDING), 0) << "a vertex array stays bound";
    EXPECT_EQ(Integer(GL_ARRAY_BUFFER_BINDING), 0) << "an array buffer stays bound";
    EXPECT_EQ(Integer(GL_ELEMENT_ARRAY_BUFFER_BINDING), 0) << "an element buffer stays bound";
}

GLint AttribParameter(GLuint loc, GLenum pname)
{
    GLint value = -1;
    glGetVertexAttribiv(loc, pname, &value);
    return value;
}

void ExpectAttrib(GLuint loc, GLint components, const Layout& layout, int offsetFloats, GLuint vbo)
{
    EXPECT_EQ(AttribParameter(loc, GL_VERTEX_ATTRIB_ARRAY_ENABLED), GL_TRUE) << "location " << loc;
    EXPECT_EQ(AttribParameter(loc, GL_VERTEX_ATTRIB_ARRAY_SIZE), components) << "location " << loc;
    EXPECT_EQ(AttribParameter(loc, GL_VERTEX_ATTRIB_ARRAY_TYPE), GL_FLOAT) << "location " << loc;
    EXPECT_EQ(AttribParameter(loc, GL_VERTEX_ATTRIB_ARRAY_NORMALIZED), GL_FALSE);
    EXPECT_EQ(AttribParameter(loc, GL_VERTEX_ATTRIB_ARRAY_STRIDE), layout.stride * 4)
        << "location " << loc;
    EXPECT_EQ(AttribParameter(loc, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING), static_cast<GLint>(vbo))
        << "location " << loc;
    void* pointer = nullptr;
    glGetVertexAttribPointerv(loc, GL_VERTEX_ATTRIB_ARRAY_POINTER, &pointer);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(pointer), static_cast<uintptr_t>(offsetFloats * 4))
        << "location " << loc;
}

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
        EXPECT_EQ(AttribParameter(1, GL_VERTEX_ATTRIB_ARRAY_ENABLED), GL_FALSE);
    }
    if (locs.tex != -1) {
        ExpectAttrib(2, 2, layout, layout.texOffset, vbo);
    } else {
        EXPECT_EQ(AttribParameter(2, GL_VERTEX_ATTRIB_ARRAY_ENABLED), GL_FALSE);
    }
    glBindVertexArray(0);
}

class MeshGl : public GlContextTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(GlContextTest::SetUp());
        program = BuildPositionProgram();
        glUseProgram(program);
    }

    void TearDown() override
    {
        glUseProgram(0);
        glDeleteProgram(program);
        GlContextTest::TearDown();
    }

    // Each layout in turn on one instance: every call rebuilds in place
    // under the first call's names.
    template <typename Mesh>
    void ExpectEachBuildHoldsTheFill(Mesh& mesh)
    {
        GLuint names[3] = {0, 0, 0};
        for (Locations locs :
             {kAllAttribs, kNoTexCoords, kNoNormals, kPositionsOnly, kAllAttribs}) {
            SCOPED_TRACE(testing::Message()
                         << "locations " << locs.pos << ", " << locs.normal << ", " << locs.tex);
            mesh.InitializeAttribLocations(locs.pos, locs.normal, locs.tex);
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
            ExpectNothingBound();
            if (names[0] == 0) {
                names[0] = mesh.GetVao();
                names[1] = mesh.GetVbo();
                names[2] = mesh.GetEbo();
            }
            EXPECT_EQ(mesh.GetVao(), names[0]);
            EXPECT_EQ(mesh.GetVbo(), names[1]);
            EXPECT_EQ(mesh.GetEbo(), names[2]);
            const MeshData plain =
                FillOnPlainMemory(mesh, mesh.GetNumVertices(locs.tex != -1), locs);
            EXPECT_TRUE(ReadBufferBytes(mesh.GetVbo()) == BytesOf(plain.vertices))
                << "the vertex buffer differs from the fill on plain memory";
            EXPECT_TRUE(ReadBufferBytes(mesh.GetEbo()) == BytesOf(plain.elements))
                << "the element buffer differs from the fill on plain memory";
            ExpectLayoutRecorded(mesh.GetVao(), mesh.GetVbo(), mesh.GetEbo(), locs);
            EXPECT_EQ(PrimitivesGeneratedBy([&] { mesh.Render(); }),
                      static_cast<GLuint>(mesh.GetNumElements() / 3));
            ExpectNothingBound();
        }
    }

    // Makes the mesh's vertex buffer immutable and unwritable, as a buffer
    // that the driver cannot map; returns what it holds.
    std::vector<unsigned char> MakeVertexBufferUnwritable(GLuint vbo)
    {
        const std::vector<unsigned char> pattern(static_cast<size_t>(BufferSize(vbo)), 0xa5);
        glBindBuffer(GL_COPY_WRITE_BUFFER, vbo);
        glBufferStorage(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(pattern.size()),
                        pattern.data(), 0);
        glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        return pattern;
    }

    // A Render whose build cannot map the vertex buffer: nothing written,
    // nothing drawn, nothing left mapped or bound, and the error waits for
    // the next check.
    template <typename Mesh>
    void ExpectFailedBuildDrawsNothing(Mesh& mesh, const std::vector<unsigned char>& held)
    {
        EXPECT_EQ(PrimitivesGeneratedBy([&] { mesh.Render(); }), 0u) << "drew from undefined data";
        EXPECT_NE(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "no error to report";
        DrainGlErrors();
        EXPECT_TRUE(ReadBufferBytes(mesh.GetVbo()) == held) << "the unwritable buffer was changed";
        EXPECT_EQ(BufferParameter(mesh.GetVbo(), GL_BUFFER_MAPPED), GL_FALSE);
        EXPECT_EQ(BufferParameter(mesh.GetEbo(), GL_BUFFER_MAPPED), GL_FALSE)
            << "the element buffer was left mapped";
        ExpectNothingBound();
    }

    GLuint program = 0;
};

TEST_F(MeshGl, SphereBuffersHoldTheFillAndTheVertexArrayTheLayout)
{
    GlGeomSphere sphere(5, 4);
    ExpectEachBuildHoldsTheFill(sphere);
}

TEST_F(MeshGl, CylinderBuffersHoldTheFillAndTheVertexArrayTheLayout)
{
    GlGeomCylinder cylinder(1, 1, 1);
    cylinder.SetResolution(5, 3, 2);
    ExpectEachBuildHoldsTheFill(cylinder);
    EXPECT_TRUE(cylinder.IsUpToDate());
}

TEST_F(MeshGl, BufferSizesAtTheSmallestAndLargestResolutions)
{
    GlGeomSphere sphere(3, 3);
    sphere.InitializeAttribLocations(0, -1, -1);
    EXPECT_EQ(BufferSize(sphere.GetVbo()), 96);
    sphere.SetResolution(255, 255);
    sphere.InitializeAttribLocations(0, 1, 2);
    EXPECT_EQ(BufferSize(sphere.GetVbo()), 65026 * 32);
    EXPECT_EQ(BufferSize(sphere.GetEbo()), 388620 * 4);

    GlGeomCylinder cylinder(1, 1, 1);
    cylinder.SetResolution(3, 1, 1);
    cylinder.InitializeAttribLocations(0, 1, 2);
    EXPECT_EQ(BufferSize(cylinder.GetVbo()), 512);
    EXPECT_EQ(BufferSize(cylinder.GetEbo()), 144);
    cylinder.SetResolution(255, 255, 255);
    cylinder.InitializeAttribLocations(0, 1, 2);
    EXPECT_EQ(BufferSize(cylinder.GetVbo()), 195588 * 32);
    EXPECT_EQ(BufferSize(cylinder.GetEbo()), 1168920 * 4);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(MeshGl, SphereRebuildsOnceAfterANewResolution)
{
    GlGeomSphere sphere(3, 3);
    sphere.InitializeAttribLocations(0, 1, 2);
    const GLuint names[3] = {sphere.GetVao(), sphere.GetVbo(), sphere.GetEbo()};
    PlantMarker(sphere.GetVbo());

    sphere.SetResolution(4, 4);
    EXPECT_EQ(PrimitivesGeneratedBy([&] { sphere.Render(); }), 24u);
    EXPECT_FALSE(MarkerSurvived(sphere.GetVbo())) << "Render did not rebuild";
    EXPECT_EQ(sphere.GetVao(), names[0]);
    EXPECT_EQ(sphere.GetVbo(), names[1]);
    EXPECT_EQ(sphere.GetEbo(), names[2]);
    EXPECT_EQ(BufferSize(sphere.GetVbo()), 17 * 32);
    EXPECT_EQ(BufferSize(sphere.GetEbo()), 72 * 4);
    EXPECT_TRUE(ReadBufferBytes(sphere.GetVbo()) ==
                BytesOf(FillOnPlainMemory(sphere, 17, kAllAttribs).vertices));
    EXPECT_EQ(Integer(GL_VERTEX_ARRAY_BINDING), 0);

    PlantMarker(sphere.GetVbo());
    EXPECT_EQ(PrimitivesGeneratedBy([&] { sphere.Render(); }), 24u);
    EXPECT_TRUE(MarkerSurvived(sphere.GetVbo())) << "a second Render rebuilt";
    sphere.SetResolution(4, 4);
    EXPECT_EQ(PrimitivesGeneratedBy([&] { sphere.Render(); }), 24u);
    EXPECT_TRUE(MarkerSurvived(sphere.GetVbo())) << "the same counts caused a rebuild";
    EXPECT_EQ(Integer(GL_VERTEX_ARRAY_BINDING), 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(MeshGl, CylinderRebuildsOnceAfterANewResolution)
{
    GlGeomCylinder cylinder(1, 1, 1);
    cylinder.SetResolution(3, 1, 1);
    cylinder.InitializeAttribLocations(0, 1, 2);
    const GLuint names[3] = {cylinder.GetVao(), cylinder.GetVbo(), cylinder.GetEbo()};
    EXPECT_TRUE(cylinder.IsUpToDate());
    cylinder.SetResolution(3, 1, 1);
    EXPECT_TRUE(cylinder.IsUpToDate()) << "the current counts marked the buffers stale";
    // Compared before clamping: 0, 0, 0 differ from 3, 1, 1 though they clamp to them.
    cylinder.SetResolution(0, 0, 0);
    EXPECT_FALSE(cylinder.IsUpToDate());
    EXPECT_EQ(cylinder.GetNumSlices(), 3);

    cylinder.SetResolution(4, 2, 2);
    PlantMarker(cylinder.GetVbo());
    EXPECT_EQ(PrimitivesGeneratedBy([&] { cylinder.Render(); }), 40u);
    EXPECT_TRUE(cylinder.IsUpToDate());
    EXPECT_FALSE(MarkerSurvived(cylinder.GetVbo())) << "Render did not rebuild";
    EXPECT_EQ(cylinder.GetVao(), names[0]);
    EXPECT_EQ(cylinder.GetVbo(), names[1]);
    EXPECT_EQ(cylinder.GetEbo(), names[2]);
    EXPECT_EQ(BufferSize(cylinder.GetVbo()), 33 * 32);
    EXPECT_EQ(BufferSize(cylinder.GetEbo()), 120 * 4);
    EXPECT_TRUE(ReadBufferBytes(cylinder.GetEbo()) ==
                BytesOf(FillOnPlainMemory(cylinder, 33, kAllAttribs).elements));

    PlantMarker(cylinder.GetVbo());
    EXPECT_EQ(PrimitivesGeneratedBy([&] { cylinder.Render(); }), 40u);
    EXPECT_TRUE(MarkerSurvived(cylinder.GetVbo())) << "a second Render rebuilt";
    EXPECT_EQ(Integer(GL_VERTEX_ARRAY_BINDING), 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(MeshGl, SphereThatCannotMapItsBufferStaysStaleAndDrawsNothing)
{
    if (glBufferStorage == nullptr) {
        GTEST_SKIP() << "no immutable buffer storage in this driver";
    }
    GlGeomSphere sphere(3, 3);
    sphere.InitializeAttribLocations(0, 1, 2);
    const std::vector<unsigned char> held = MakeVertexBufferUnwritable(sphere.GetVbo());
    sphere.SetResolution(4, 4);
    ExpectFailedBuildDrawsNothing(sphere, held);
    // Still marked for rebuild: the next Render tries again and fails again.
    ExpectFailedBuildDrawsNothing(sphere, held);
    // The counts the buffers last held do not make the undefined storage drawable.
    sphere.SetResolution(3, 3);
    ExpectFailedBuildDrawsNothing(sphere, held);
}

TEST_F(MeshGl, CylinderThatCannotMapItsBufferStaysStaleAndDrawsNothing)
{
    if (glBufferStorage == nullptr) {
        GTEST_SKIP() << "no immutable buffer storage in this driver";
    }
    GlGeomCylinder cylinder(1, 1, 1);
    cylinder.SetResolution(3, 1, 1);
    cylinder.InitializeAttribLocations(0, 1, 2);
    const std::vector<unsigned char> held = MakeVertexBufferUnwritable(cylinder.GetVbo());
    cylinder.SetResolution(4, 2, 2);
    ExpectFailedBuildDrawsNothing(cylinder, held);
    EXPECT_FALSE(cylinder.IsUpToDate());
    ExpectFailedBuildDrawsNothing(cylinder, held);
    EXPECT_FALSE(cylinder.IsUpToDate());
}

void ExpectObjectsExist(const GLuint (&names)[3], bool exist)
{
    EXPECT_EQ(glIsVertexArray(names[0]) == GL_TRUE, exist);
    EXPECT_EQ(glIsBuffer(names[1]) == GL_TRUE, exist);
    EXPECT_EQ(glIsBuffer(names[2]) == GL_TRUE, exist);
}

TEST_F(MeshGl, DestructionDeletesTheObjectsUnlessTheyWereForgotten)
{
    GLuint sphereNames[3];
    GLuint cylinderNames[3];
    {
        GlGeomSphere sphere(3, 3);
        sphere.InitializeAttribLocations(0, 1, 2);
        GlGeomCylinder cylinder(3, 1, 1);
        cylinder.InitializeAttribLocations(0, 1, 2);
        sphereNames[0] = sphere.GetVao(), sphereNames[1] = sphere.GetVbo();
        sphereNames[2] = sphere.GetEbo();
        cylinderNames[0] = cylinder.GetVao(), cylinderNames[1] = cylinder.GetVbo();
        cylinderNames[2] = cylinder.GetEbo();
    }
    ExpectObjectsExist(sphereNames, false);
    ExpectObjectsExist(cylinderNames, false);
    {
        GlGeomSphere sphere(3, 3);
        sphere.InitializeAttribLocations(0, 1, 2);
        GlGeomCylinder cylinder(3, 1, 1);
        cylinder.InitializeAttribLocations(0, 1, 2);
        sphereNames[0] = sphere.GetVao(), sphereNames[1] = sphere.GetVbo();
        sphereNames[2] = sphere.GetEbo();
        cylinderNames[0] = cylinder.GetVao(), cylinderNames[1] = cylinder.GetVbo();
        cylinderNames[2] = cylinder.GetEbo();
        sphere.ForgetGlObjects();
        cylinder.ForgetGlObjects();
    }
    // The forgotten objects were left to the context's end.
    ExpectObjectsExist(sphereNames, true);
    ExpectObjectsExist(cylinderNames, true);
    glDeleteVertexArrays(1, &sphereNames[0]);
    glDeleteBuffers(2, &sphereNames[1]);
    glDeleteVertexArrays(1, &cylinderNames[0]);
    glDeleteBuffers(2, &cylinderNames[1]);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
