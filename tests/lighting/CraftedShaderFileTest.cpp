// Shader files that break the layout contract in one way each: the layout
// check must speak once (or not at all), start-up must go on, and later
// uploads must stay inside their scratch blocks (the sanitizer build
// catches any write outside the host memory of one, the read-back any
// outside its range in the uniform buffer).
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lighting/PhongPrograms.h"
#include "lighting/PhongRecords.h"
#include "tests/lighting/LightingTestSupport.h"
#include "tests/support/GlContextTest.h"

namespace {

const char kLayoutMessage[] = "Vantrel: Likely error in layout with shaders.\n";

struct Crafting {
    int lightArrayLength = 8;
    bool omitQuadraticAttenuation = false;
    bool vec4BeforeLights = false;  // the light block holds more than the array
    bool brokenGouraudVertexShader = false;
};

// A small shader file with the six blocks, as simple as the contract
// allows, changed as `c` says.
std::string CraftedFile(const Crafting& c)
{
    const std::string lightMembers =
        std::string(
            "    bool IsEnabled; bool IsAttenuated; bool IsSpotLight; bool IsDirectional;\n"
            "    vec3 Position; vec3 AmbientColor; vec3 DiffuseColor; vec3 SpecularColor;\n"
            "    vec3 SpotDirection; float SpotCosCutoff; float SpotExponent;\n"
            "    float ConstantAttenuation; float LinearAttenuation;\n") +
        (c.omitQuadraticAttenuation ? "" : "    float QuadraticAttenuation;\n");
    return std::string(
               "#beginglsl vertexshader vertexShader_PhongGouraud\n"
               "#version 330 core\n"
               "layout(location = 0) in vec3 vertPosition;\n"
               "uniform mat4 projectionMatrix;\n"
               "uniform mat4 modelviewMatrix;\n"
               "out vec3 color;\n"
               "vec3 calcPhongLighting();\n"
               "void main() {\n"
               "    gl_Position = projectionMatrix * modelviewMatrix * vec4(vertPosition, 1.0);\n"
               "    color = calcPhongLighting();\n") +
           (c.brokenGouraudVertexShader ? "    this does not compile\n" : "") +
           "}\n"
           "#endglsl\n"
           "#beginglsl fragmentshader fragmentShader_PhongGouraud\n"
           "#version 330 core\n"
           "in vec3 color;\n"
           "out vec4 fragColor;\n"
           "vec4 applyTextureMap(vec4 c);\n"
           "void main() { fragColor = applyTextureMap(vec4(color, 1.0)); }\n"
           "#endglsl\n"
           "#beginglsl vertexshader vertexShader_PhongPhong\n"
           "#version 330 core\n"
           "layout(location = 0) in vec3 vertPosition;\n"
           "uniform mat4 projectionMatrix;\n"
           "uniform mat4 modelviewMatrix;\n"
           "void main() {\n"
           "    gl_Position = projectionMatrix * modelviewMatrix * vec4(vertPosition, 1.0);\n"
           "}\n"
           "#endglsl\n"
           "#beginglsl fragmentshader fragmentShader_PhongPhong\n"
           "#version 330 core\n"
           "out vec4 fragColor;\n"
           "vec3 calcPhongLighting();\n"
           "vec4 applyTextureMap(vec4 c);\n"
           "void main() { fragColor = applyTextureMap(vec4(calcPhongLighting(), 1.0)); }\n"
           "#endglsl\n"
           "#beginglsl codeblock calcPhongLighting\n"
           "layout(std140) uniform phGlobal {\n"
           "    vec3 GlobalAmbientColor; int NumLights; bool LocalViewer; bool EnableEmissive;\n"
           "    bool EnableDiffuse; bool EnableAmbient; bool EnableSpecular;\n"
           "    bool UseHalfwayVector;\n"
           "};\n"
           "struct phLight {\n" +
           lightMembers +
           "};\n"
           "layout(std140) uniform phLightArray {\n" +
           (c.vec4BeforeLights ? "    vec4 Extra;\n" : "") + "    phLight Lights[" +
           std::to_string(c.lightArrayLength) +
           "];\n"
           "};\n"
           "vec3 calcPhongLighting() {\n"
           "    return Lights[0].IsEnabled ? GlobalAmbientColor : Lights[0].DiffuseColor;\n"
           "}\n"
           "#endglsl\n"
           "#beginglsl codeblock applyTextureMap\n"
           "uniform int applyTexture;\n"
           "vec4 applyTextureMap(vec4 c) { return applyTexture == 0 ? c : vec4(1.0) - c; }\n"
           "#endglsl\n";
}

// Byte that the buffer holds wherever no upload has written.
constexpr unsigned char kUntouched = 0xA5;

class CraftedShaderFileTest : public GlContextTest {
protected:
    void Build(const Crafting& c)
    {
        build = BuildLightingFromText(CraftedFile(c));
        FillUniformBuffer(kUntouched);
    }
    int LayoutMessages() const { return CountOccurrences(build.err, kLayoutMessage); }

    // End of the range the light uploads send, the eighth light's stride.
    static int LightsEnd()
    {
        return PhongPrograms.layout.lightArrayOffset +
               phMaxNumLights * PhongPrograms.layout.lightStride;
    }

    // Whether byte `at` of the uniform buffer lies in the range that an
    // upload sends: the global block at 0, or one light's stride.
    static bool InsideAScratchBlock(int at)
    {
        return at < PhongPrograms.layout.globalBlockSize ||
               (at >= PhongPrograms.layout.lightArrayOffset && at < LightsEnd());
    }

    // Every upload with a record whose flags are all set, so that written
    // members are easy to tell from untouched bytes. Whatever the layout,
    // the uploads leave every word of the buffer outside their scratch
    // blocks as it was, and raise no GL error, but for one case: GL
    // refuses, with GL_INVALID_VALUE, to write a light that lies past the
    // end of the buffer, as lights 4 to 7 of a four-light array do.
    static void UploadEverything()
    {
        // A faulty layout leaves errors of the build's queries pending
        // (start-up reports them after the scene is set up); they are not
        // the uploads'.
        DrainGlErrors();
        const std::vector<unsigned char> before = ReadUniformBuffer();
        PhGlobalData global;
        global.NumLights = 3;
        global.LocalViewer = true;
        global.UseHalfwayVector = true;
        global.Upload();
        PhLightData light;
        light.IsEnabled = light.IsAttenuated = light.IsSpotLight = light.IsDirectional = true;
        light.QuadraticAttenuation = 2.0f;
        for (int n = 0; n < phMaxNumLights; n++) {
            light.Upload(n);
        }
        PhMaterialData().Upload();
        const bool lightsPastTheBuffer =
            PhongPrograms.layout.lightStride > 0 && LightsEnd() > UniformBufferSize();
        EXPECT_EQ(glGetError(),
                  static_cast<GLenum>(lightsPastTheBuffer ? GL_INVALID_VALUE : GL_NO_ERROR));

        const std::vector<unsigned char> after = ReadUniformBuffer();
        ASSERT_EQ(after.size(), before.size());
        for (int at = 0; at + 4 <= static_cast<int>(after.size()); at += 4) {
            if (!InsideAScratchBlock(at)) {
                EXPECT_EQ(WordAt(after, at), WordAt(before, at))
                    << "byte " << at << " lies outside every scratch block";
            }
        }
    }

    BuildOutput build;
};

// The template itself keeps the contract, so each fault below is the only
// one in its file.
TEST_F(CraftedShaderFileTest, UnchangedTemplateGivesAConsistentLayout)
{
    Build(Crafting());
    EXPECT_EQ(LayoutMessages(), 0) << build.err;
    EXPECT_NE(PhongPrograms.gouraudProgram, 0u);
    EXPECT_NE(PhongPrograms.phongProgram, 0u);
    EXPECT_EQ(PhongPrograms.layout.lightStride * phMaxNumLights,
              PhongPrograms.layout.lightArraySize);
    EXPECT_GT(PhongPrograms.layout.lightStride, 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(CraftedShaderFileTest, FourLightsPrintTheLayoutMessageOnceAndStartUpGoesOn)
{
    Crafting c;
    c.lightArrayLength = 4;
    Build(c);
    EXPECT_EQ(LayoutMessages(), 1) << build.err;
    EXPECT_EQ(PhongPrograms.layout.lightStride * 4, PhongPrograms.layout.lightArraySize);

    // The rest of the build still happened: buffer, applyTexture, program.
    EXPECT_EQ(UniformBufferSize(),
              PhongPrograms.layout.lightArrayOffset + PhongPrograms.layout.lightArraySize);
    GLint applyTexture = -1;
    glGetUniformiv(PhongPrograms.phongProgram, PhongPrograms.phong.applyTextureLoc, &applyTexture);
    EXPECT_EQ(applyTexture, 0);
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(static_cast<unsigned int>(current), PhongPrograms.gouraudProgram);
    UploadEverything();
}

TEST_F(CraftedShaderFileTest, MissingLightMemberLeavesLightOffsetsZero)
{
    Crafting c;
    c.omitQuadraticAttenuation = true;
    Build(c);
    EXPECT_EQ(LayoutMessages(), 1) << build.err;
    for (int m = 0; m < phNumLightMembers; m++) {
        EXPECT_EQ(PhongPrograms.layout.lightOffsets[m], 0) << "light member " << m;
    }
    EXPECT_EQ(PhongPrograms.layout.lightStride, 0);
    // The global table is queried on its own and is unaffected.
    EXPECT_GT(PhongPrograms.layout.globalOffsets[phNumLightsMember], 0);
    UploadEverything();
}

// The light members now lie 16 bytes further into the block than the
// stride allows for the last of them: those must be skipped, the others
// written where GL put them.
TEST_F(CraftedShaderFileTest, MembersBeyondTheStrideAreNotWritten)
{
    Crafting c;
    c.vec4BeforeLights = true;
    Build(c);
    EXPECT_EQ(LayoutMessages(), 1) << build.err;
    const int stride = PhongPrograms.layout.lightStride;
    const int* at = PhongPrograms.layout.lightOffsets;
    ASSERT_EQ(at[phIsEnabledMember], 16);
    const int quadratic = at[phQuadraticAttenuationMember];
    ASSERT_GT(quadratic + 4, stride);  // QuadraticAttenuation does not fit

    FillUniformBuffer(0);
    UploadEverything();
    const std::vector<unsigned char> bytes = ReadUniformBuffer();
    const int lastElement = PhongPrograms.layout.lightArrayOffset + 7 * stride;
    for (int m = phIsEnabledMember; m <= phIsDirectionalMember; m++) {
        EXPECT_EQ(WordAt(bytes, lastElement + at[m]), 0xFFFFFFFFu) << "flag " << m;
    }
    // Past the last element lie bytes that no upload sends, where the
    // skipped QuadraticAttenuation of light 7 would have gone.
    ASSERT_LT(lastElement + quadratic + 4, static_cast<int>(bytes.size()) + 1);
    EXPECT_EQ(FloatAt(bytes, lastElement + quadratic), 0.0f);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Without a Gouraud program the layout comes from the Phong program, the
// same layout a healthy build of the file learns from the Gouraud program,
// so the Phong program reads what the uploads write.
TEST_F(CraftedShaderFileTest, FailedGouraudProgramTakesTheLayoutFromPhong)
{
    Build(Crafting());
    const PhongProgramsData healthy = PhongPrograms;
    ASSERT_GT(healthy.layout.globalBlockSize, 0);

    Crafting c;
    c.brokenGouraudVertexShader = true;
    Build(c);
    EXPECT_EQ(PhongPrograms.gouraudProgram, 0u);
    EXPECT_NE(PhongPrograms.phongProgram, 0u);
    EXPECT_NE(build.out.find("ERROR"), std::string::npos) << "the compile failure is reported";
    EXPECT_EQ(LayoutMessages(), 0) << build.err;
    EXPECT_EQ(PhongPrograms.layout.globalBlockSize, healthy.layout.globalBlockSize);
    EXPECT_EQ(PhongPrograms.layout.lightArraySize, healthy.layout.lightArraySize);
    EXPECT_EQ(PhongPrograms.layout.lightStride, healthy.layout.lightStride);
    EXPECT_EQ(PhongPrograms.layout.lightArrayOffset, healthy.layout.lightArrayOffset);
    for (int m = 0; m < phNumGlobalMembers; m++) {
        EXPECT_EQ(PhongPrograms.layout.globalOffsets[m], healthy.layout.globalOffsets[m])
            << "global " << m;
    }
    for (int m = 0; m < phNumLightMembers; m++) {
        EXPECT_EQ(PhongPrograms.layout.lightOffsets[m], healthy.layout.lightOffsets[m])
            << "light " << m;
    }
    // Both ranges are bound, so the Phong program's blocks have data.
    GLint boundSize = 0;
    glGetIntegeri_v(GL_UNIFORM_BUFFER_SIZE, 1, &boundSize);
    EXPECT_EQ(boundSize, PhongPrograms.layout.lightArraySize);
    GLint applyTexture = -1;
    glGetUniformiv(PhongPrograms.phongProgram, PhongPrograms.phong.applyTextureLoc, &applyTexture);
    EXPECT_EQ(applyTexture, 0);

    FillUniformBuffer(0);
    UploadEverything();
    const std::vector<unsigned char> bytes = ReadUniformBuffer();
    EXPECT_EQ(WordAt(bytes, PhongPrograms.layout.globalOffsets[1]), 3u) << "NumLights";
    EXPECT_EQ(
        WordAt(bytes, PhongPrograms.layout.lightArrayOffset + PhongPrograms.layout.lightOffsets[0]),
        0xFFFFFFFFu)
        << "light 0 IsEnabled";
    DrainGlErrors();
}

}  // namespace
