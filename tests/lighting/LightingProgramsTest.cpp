// Both lighting programs built from the shipped shader file in a real GL
// context: programs, locations, block bindings, the buffer's layout, and
// the uploads of the three records read back from GL.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <vector>

#include "lighting/PhongPrograms.h"
#include "lighting/PhongRecords.h"
#include "tests/lighting/LightingTestSupport.h"
#include "tests/support/GlContextTest.h"

namespace {

// Each test starts from a fresh build of the shipped shaders, then holds the shared PhongPrograms
// tables against what GL itself reports. The upload tests go one step further and follow a fixed
// order: fill the uniform buffer with a known byte pattern, upload one record, read the buffer
// back, and find each member through the layout offsets that the build recorded. Materials take
// another path, through the context's current vertex attributes, and are read back from there.
class ShippedFileTest : public GlContextTest {
protected:
    // The base set-up has to come first, since the build makes GL calls. If it fails fatally, the
    // macro returns here and nothing is built.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(GlContextTest::SetUp());
        build = BuildLightingFromShippedFile();
    }

    // Console text of the build in SetUp, kept so that a test can require both streams to be
    // empty.
    BuildOutput build;
};

TEST_F(ShippedFileTest, BuildsQuietlyWithoutGlErrors)
{
    EXPECT_EQ(build.out, "");
    EXPECT_EQ(build.err, "");
    // GL holds an error flag until it is read, so this also sees an error the build left pending.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ShippedFileTest, BothProgramsLinkWithAllUniformsAndBlocksBound)
{
    const struct {
        const char* name;
        unsigned int program;
        // A reference, so the checks read the live table and not a copy of it.
        const PhongProgramLocations& locations;
    } programs[] = {{"Gouraud", PhongPrograms.gouraudProgram, PhongPrograms.gouraud},
                    {"Phong", PhongPrograms.phongProgram, PhongPrograms.phong}};
    for (const auto& p : programs) {
        SCOPED_TRACE(p.name);
        // Fatal, because 0 names no program and the queries below would only add GL errors to the
        // real failure.
        ASSERT_NE(p.program, 0u);
        EXPECT_EQ(p.locations.projectionMatrixLoc,
                  glGetUniformLocation(p.program, "projectionMatrix"));
        // The comparison above would also hold if both sides were -1, the answer for a uniform
        // that is not active, so the sign needs its own check.
        EXPECT_GE(p.locations.projectionMatrixLoc, 0);
        EXPECT_GE(p.locations.modelviewMatrixLoc, 0);
        EXPECT_GE(p.locations.applyTextureLoc, 0);
        // Fatal, because GL rejects an invalid block index in the binding queries below and leaves
        // `binding` as it was.
        ASSERT_NE(p.locations.phGlobalIndex, GL_INVALID_INDEX);
        ASSERT_NE(p.locations.phLightArrayIndex, GL_INVALID_INDEX);

        GLint binding = -1;
        glGetActiveUniformBlockiv(p.program, p.locations.phGlobalIndex, GL_UNIFORM_BLOCK_BINDING,
                                  &binding);
        EXPECT_EQ(binding, 0);
        glGetActiveUniformBlockiv(p.program, p.locations.phLightArrayIndex,
                                  GL_UNIFORM_BLOCK_BINDING, &binding);
        EXPECT_EQ(binding, 1);

        // Starts at -1 so that a query that writes nothing cannot pass for the expected 0. Uniform
        // values belong to the program, so it need not be current to be read.
        GLint applyTexture = -1;
        glGetUniformiv(p.program, p.locations.applyTextureLoc, &applyTexture);
        EXPECT_EQ(applyTexture, 0);
    }
    // The build must end with the Gouraud program in use, although it sets up both.
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(static_cast<unsigned int>(current), PhongPrograms.gouraudProgram);
}

TEST_F(ShippedFileTest, BufferHoldsBothBlocksAtAlignedOffsets)
{
    GLint alignment = 0;
    // The alignment differs between GL implementations, so the expected offset is computed from
    // it: a 48-byte global block puts the lights at 256 when the alignment is 256, but at 48 when
    // it is 16.
    glGetIntegerv(GL_UNIFORM_BUFFER_OFFSET_ALIGNMENT, &alignment);
    // With sizes of zero the equalities below could hold for an empty layout, such as 0 * 8 == 0.
    ASSERT_GT(PhongPrograms.layout.globalBlockSize, 0);
    ASSERT_GT(PhongPrograms.layout.lightArraySize, 0);
    EXPECT_EQ(PhongPrograms.layout.lightArrayOffset,
              LightArrayOffsetFor(PhongPrograms.layout.globalBlockSize, alignment));
    EXPECT_EQ(UniformBufferSize(),
              PhongPrograms.layout.lightArrayOffset + PhongPrograms.layout.lightArraySize);
    EXPECT_EQ(PhongPrograms.layout.lightStride * phMaxNumLights,
              PhongPrograms.layout.lightArraySize);
    // Light offsets count from the start of one element. A member of light n therefore lies at
    // lightArrayOffset + n * lightStride + its offset.
    EXPECT_EQ(PhongPrograms.layout.lightOffsets[phIsEnabledMember], 0);

    // Binding point 0 sees the global block, point 1 the light array.
    const struct {
        GLuint point;
        GLint start;
        GLint size;
    } ranges[] = {{0, 0, PhongPrograms.layout.globalBlockSize},
                  {1, PhongPrograms.layout.lightArrayOffset, PhongPrograms.layout.lightArraySize}};
    for (const auto& r : ranges) {
        SCOPED_TRACE(r.point);
        GLint value = -1;
        glGetIntegeri_v(GL_UNIFORM_BUFFER_BINDING, r.point, &value);
        EXPECT_EQ(static_cast<unsigned int>(value), PhongPrograms.uniformBuffer);
        glGetIntegeri_v(GL_UNIFORM_BUFFER_START, r.point, &value);
        EXPECT_EQ(value, r.start);
        // GL reports size 0 for a binding of the whole buffer, so a positive match here means an
        // explicit range was bound.
        glGetIntegeri_v(GL_UNIFORM_BUFFER_SIZE, r.point, &value);
        EXPECT_EQ(value, r.size);
    }
}

// Meshes and materials feed both programs through fixed locations, so each
// program must take exactly these nine attributes at these places.
TEST_F(ShippedFileTest, BothProgramsTakeTheNineAttributesAtTheirLocations)
{
    // Indexed by attribute location, not by the order in which GL lists the attributes: location 2
    // must be a vec2, and 7 and 8 single floats.
    const GLenum typeAt[9] = {GL_FLOAT_VEC3, GL_FLOAT_VEC3, GL_FLOAT_VEC2,
                              GL_FLOAT_VEC3, GL_FLOAT_VEC3, GL_FLOAT_VEC3,
                              GL_FLOAT_VEC3, GL_FLOAT,      GL_FLOAT};
    for (const unsigned int program : {PhongPrograms.gouraudProgram, PhongPrograms.phongProgram}) {
        SCOPED_TRACE(program);
        GLint count = 0;
        glGetProgramiv(program, GL_ACTIVE_ATTRIBUTES, &count);
        // GL counts only attributes that are active after linking, so one that a shader stops
        // using lowers the count and fails here.
        ASSERT_EQ(count, 9);
        bool seen[9] = {};
        for (GLuint i = 0; i < 9; i++) {
            char name[128];
            GLint size = 0;
            GLenum type = 0;
            glGetActiveAttrib(program, i, sizeof name, nullptr, &size, &type, name);
            // The list index `i` says nothing about the location; the name is what connects the
            // two.
            const GLint location = glGetAttribLocation(program, name);
            // The location indexes two nine-element arrays below, so both bounds must stop the
            // test.
            ASSERT_GE(location, 0) << name;
            ASSERT_LT(location, 9) << name;
            EXPECT_EQ(type, typeAt[location]) << name;
            // Nine attributes without a repeated location between 0 and 8 must fill all nine
            // places.
            EXPECT_FALSE(seen[location]) << name;
            seen[location] = true;
        }
    }
}

// Only the Gouraud program's layout is read; the Phong program must agree
// or its lights would read wrong bytes.
TEST_F(ShippedFileTest, PhongProgramLaysTheBlocksOutLikeTheGouraudProgram)
{
    GLint size = 0;
    glGetActiveUniformBlockiv(PhongPrograms.phongProgram, PhongPrograms.phong.phGlobalIndex,
                              GL_UNIFORM_BLOCK_DATA_SIZE, &size);
    EXPECT_EQ(size, PhongPrograms.layout.globalBlockSize);
    glGetActiveUniformBlockiv(PhongPrograms.phongProgram, PhongPrograms.phong.phLightArrayIndex,
                              GL_UNIFORM_BLOCK_DATA_SIZE, &size);
    EXPECT_EQ(size, PhongPrograms.layout.lightArraySize);

    // A sample from both blocks, with members of the first light and one of the last. The names
    // have no block prefix, as is the rule for blocks declared without an instance name.
    const char* names[] = {"NumLights", "UseHalfwayVector", "Lights[0].SpotDirection",
                           "Lights[0].QuadraticAttenuation", "Lights[7].IsEnabled"};
    // Uniform indices are private to each program, so each needs its own lookup; only the offsets
    // can be compared.
    GLuint gouraudIndices[5];
    GLuint phongIndices[5];
    // An unknown name makes the offset query fail and leaves these zeros, which would agree with
    // each other. The Lights[7] check and the final error check rule that out.
    GLint gouraudOffsets[5] = {};
    GLint phongOffsets[5] = {};
    glGetUniformIndices(PhongPrograms.gouraudProgram, 5, names, gouraudIndices);
    glGetUniformIndices(PhongPrograms.phongProgram, 5, names, phongIndices);
    glGetActiveUniformsiv(PhongPrograms.gouraudProgram, 5, gouraudIndices, GL_UNIFORM_OFFSET,
                          gouraudOffsets);
    glGetActiveUniformsiv(PhongPrograms.phongProgram, 5, phongIndices, GL_UNIFORM_OFFSET,
                          phongOffsets);
    for (int i = 0; i < 5; i++) {
        EXPECT_EQ(phongOffsets[i], gouraudOffsets[i]) << names[i];
    }
    // IsEnabled opens each element, so its offset in light 7 is exactly seven strides: 784 for a
    // stride of 112.
    EXPECT_EQ(gouraudOffsets[4], 7 * PhongPrograms.layout.lightStride);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A true flag is expected with all 32 bits set, although GLSL takes any nonzero word as true.
constexpr unsigned int kTrueWord = 0xFFFFFFFFu;
// Differs from both flag words, so a flag that was never written reads as 0xA5A5A5A5 and matches
// neither.
constexpr unsigned char kUntouched = 0xA5;

TEST_F(ShippedFileTest, GlobalUploadWritesEveryMemberAndNothingBeyondTheBlock)
{
    FillUniformBuffer(kUntouched);
    PhGlobalData global;
    // 0.1 and 1/3 have no exact binary form, so they show the rounding from double to float; 0.25
    // converts exactly.
    global.GlobalAmbientColor = Vec3d(0.1, 0.25, 1.0 / 3.0);
    global.NumLights = 5;
    global.LocalViewer = true;
    global.EnableEmissive = false;
    global.EnableDiffuse = true;
    global.EnableAmbient = false;
    global.EnableSpecular = true;
    global.UseHalfwayVector = true;
    global.Upload();
    const std::vector<unsigned char> bytes = ReadUniformBuffer();
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    const int* at = PhongPrograms.layout.globalOffsets;
    const int ambient = at[phGlobalAmbientColorMember];
    // Bit patterns are compared, so the stored float must be exactly the double rounded once, with
    // no tolerance.
    EXPECT_EQ(BitsOf(FloatAt(bytes, ambient)), BitsOf(0.1f));
    EXPECT_EQ(BitsOf(FloatAt(bytes, ambient + 4)), BitsOf(0.25f));
    EXPECT_EQ(BitsOf(FloatAt(bytes, ambient + 8)), BitsOf(static_cast<float>(1.0 / 3.0)));
    EXPECT_EQ(WordAt(bytes, at[phNumLightsMember]), 5u);
    // LocalViewer to UseHalfwayVector, in table order.
    const unsigned int expectedFlags[6] = {kTrueWord, 0u, kTrueWord, 0u, kTrueWord, kTrueWord};
    // Relies on the six flag members having consecutive numbers from phLocalViewerMember on; a
    // reordered table needs the same order in expectedFlags.
    for (int i = 0; i < 6; i++) {
        const int member = phLocalViewerMember + i;
        EXPECT_EQ(WordAt(bytes, at[member]), expectedFlags[i]) << "global member " << member;
    }
    // Covers the alignment gap, if there is one, as well as all the lights. Padding inside the
    // global block is not checked.
    for (std::size_t i = static_cast<std::size_t>(PhongPrograms.layout.globalBlockSize);
         i < bytes.size(); i++) {
        ASSERT_EQ(bytes[i], kUntouched) << "byte " << i << " beyond the global block";
    }
}

TEST_F(ShippedFileTest, LightSevenFillsTheLastElementOnly)
{
    FillUniformBuffer(kUntouched);
    PhLightData light;
    light.IsEnabled = true;
    light.IsAttenuated = false;
    light.IsSpotLight = true;
    light.IsDirectional = false;
    // The vector and scalar members all get different values, so two that trade places cannot go
    // unnoticed.
    light.Position = Vec3d(1.0, -2.0, 3.5);
    light.AmbientColor = Vec3d(0.1, 0.2, 0.3);
    light.DiffuseColor = Vec3d(0.4, 0.5, 0.6);
    light.SpecularColor = Vec3d(0.7, 0.8, 0.9);
    light.SpotDirection = Vec3d(0.0, -0.6, -0.8);
    light.SpotCosCutoff = 0.95f;
    light.SpotExponent = 12.5f;
    light.ConstantAttenuation = 0.75f;
    light.LinearAttenuation = 0.125f;
    light.QuadraticAttenuation = 0.0625f;
    light.Upload(7);
    const std::vector<unsigned char> bytes = ReadUniformBuffer();
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // With the array at 256 and a stride of 112, light 7 would start at 256 + 784 = 1040.
    const int element =
        PhongPrograms.layout.lightArrayOffset + 7 * PhongPrograms.layout.lightStride;
    const int* at = PhongPrograms.layout.lightOffsets;
    EXPECT_EQ(WordAt(bytes, element + at[phIsEnabledMember]), kTrueWord);
    EXPECT_EQ(WordAt(bytes, element + at[phIsAttenuatedMember]), 0u);
    EXPECT_EQ(WordAt(bytes, element + at[phIsSpotLightMember]), kTrueWord);
    EXPECT_EQ(WordAt(bytes, element + at[phIsDirectionalMember]), 0u);
    // Position to SpotDirection, in table order.
    const Vec3d vectors[5] = {light.Position, light.AmbientColor, light.DiffuseColor,
                              light.SpecularColor, light.SpotDirection};
    for (int m = 0; m < 5; m++) {
        // The components of a vec3 are three floats in a row, hence the steps of 4 bytes below.
        const int base = element + at[phPositionMember + m];
        EXPECT_EQ(BitsOf(FloatAt(bytes, base)), BitsOf(static_cast<float>(vectors[m].x))) << m;
        EXPECT_EQ(BitsOf(FloatAt(bytes, base + 4)), BitsOf(static_cast<float>(vectors[m].y))) << m;
        EXPECT_EQ(BitsOf(FloatAt(bytes, base + 8)), BitsOf(static_cast<float>(vectors[m].z))) << m;
    }
    // SpotCosCutoff to QuadraticAttenuation, in table order.
    const float scalars[5] = {light.SpotCosCutoff, light.SpotExponent, light.ConstantAttenuation,
                              light.LinearAttenuation, light.QuadraticAttenuation};
    for (int m = 0; m < 5; m++) {
        EXPECT_EQ(BitsOf(FloatAt(bytes, element + at[phSpotCosCutoffMember + m])),
                  BitsOf(scalars[m]))
            << m;
    }

    // The global block and the other seven elements keep their bytes.
    for (int i = 0; i < static_cast<int>(bytes.size()); i++) {
        // The whole stride is exempt, padding included, because an upload sends the full stride
        // and not just the members.
        if (i < element || i >= element + PhongPrograms.layout.lightStride) {
            ASSERT_EQ(bytes[static_cast<std::size_t>(i)], kUntouched) << "byte " << i;
        }
    }
}

TEST_F(ShippedFileTest, DefaultLightArrivesDisabledWithUnitConstantAttenuation)
{
    FillUniformBuffer(0xFF);  // reads as "enabled" everywhere unless written
    const PhLightData light;
    light.Upload(3);
    const std::vector<unsigned char> bytes = ReadUniformBuffer();
    const int element =
        PhongPrograms.layout.lightArrayOffset + 3 * PhongPrograms.layout.lightStride;
    const int* at = PhongPrograms.layout.lightOffsets;
    for (int m = phIsEnabledMember; m <= phIsDirectionalMember; m++) {
        EXPECT_EQ(WordAt(bytes, element + at[m]), 0u) << "flag " << m;
    }
    EXPECT_EQ(FloatAt(bytes, element + at[phConstantAttenuationMember]), 1.0f);
    // The default spot points down the negative z axis, (0, 0, -1).
    const int spot = element + at[phSpotDirectionMember];
    EXPECT_EQ(FloatAt(bytes, spot), 0.0f);
    EXPECT_EQ(FloatAt(bytes, spot + 4), 0.0f);
    EXPECT_EQ(FloatAt(bytes, spot + 8), -1.0f);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ShippedFileTest, MaterialReachesAttributesThreeToEight)
{
    // The second pass must replace what the first left in the context: UseFresnel goes from 1 to 0
    // and the exponent from 42.5 to 3.
    for (const bool fresnel : {true, false}) {
        SCOPED_TRACE(fresnel);
        PhMaterialData material;
        material.EmissiveColor = Vec3d(0.1, 0.2, 0.3);
        material.AmbientColor = Vec3d(0.4, 0.5, 0.6);
        material.DiffuseColor = Vec3d(0.7, 0.8, 0.9);
        material.SpecularColor = Vec3d(1.0, 0.05, 0.15);
        material.SpecularExponent = fresnel ? 42.5f : 3.0f;
        material.UseFresnel = fresnel;
        material.Upload();

        const Vec3d colors[4] = {material.EmissiveColor, material.AmbientColor,
                                 material.DiffuseColor, material.SpecularColor};
        const PhAttribLocation colorLocations[4] = {phEmissiveColorLocation, phAmbientColorLocation,
                                                    phDiffuseColorLocation,
                                                    phSpecularColorLocation};
        for (int i = 0; i < 4; i++) {
            // GL returns four components for an attribute of any size; the fourth is not checked.
            GLfloat v[4] = {};
            glGetVertexAttribfv(colorLocations[i], GL_CURRENT_VERTEX_ATTRIB, v);
            EXPECT_EQ(v[0], static_cast<float>(colors[i].x)) << "attribute " << colorLocations[i];
            EXPECT_EQ(v[1], static_cast<float>(colors[i].y)) << "attribute " << colorLocations[i];
            EXPECT_EQ(v[2], static_cast<float>(colors[i].z)) << "attribute " << colorLocations[i];
        }
        GLfloat v[4] = {};
        glGetVertexAttribfv(phSpecularExponentLocation, GL_CURRENT_VERTEX_ATTRIB, v);
        EXPECT_EQ(v[0], material.SpecularExponent);
        glGetVertexAttribfv(phUseFresnelLocation, GL_CURRENT_VERTEX_ATTRIB, v);
        // The flag travels as a float attribute, so true arrives as 1.0 and not as the all-ones
        // word used in the uniform buffer.
        EXPECT_EQ(v[0], fresnel ? 1.0f : 0.0f);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
