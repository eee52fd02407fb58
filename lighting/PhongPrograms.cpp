// BuildLightingPrograms: both lighting programs from "Vantrel.glsl", their
// uniform locations and block bindings, and the one uniform buffer whose
// layout (block sizes, member offsets, light stride) is asked of GL.
#include "lighting/PhongPrograms.h"

#include <GL/glew.h>

#include <cstdio>

#include "lighting/GlProgramPlatform.h"
#include "shadermgr/GlShaderMgr.h"
#include "lighting/PhongProgramSteps.h"
#include "shadermgr/ShaderBuild.h"

PhongProgramsData PhongPrograms;

namespace {

// Binding points shared by both programs, so a change of program needs no
// new upload.
constexpr GLuint kGlobalBindingPoint = 0;
constexpr GLuint kLightArrayBindingPoint = 1;

// In the order of PhGlobalMember.
const char* const kGlobalMemberNames[phNumGlobalMembers] = {
    "GlobalAmbientColor", "NumLights",     "LocalViewer",    "EnableEmissive",
    "EnableDiffuse",      "EnableAmbient", "EnableSpecular", "UseHalfwayVector",
};

// In the order of PhLightMember. The last one is never written: it only
// measures the distance between two light elements.
const char* const kLightMemberNames[phNumLightMembers] = {
    "Lights[0].IsEnabled",         "Lights[0].IsAttenuated",
    "Lights[0].IsSpotLight",       "Lights[0].IsDirectional",
    "Lights[0].Position",          "Lights[0].AmbientColor",
    "Lights[0].DiffuseColor",      "Lights[0].SpecularColor",
    "Lights[0].SpotDirection",     "Lights[0].SpotCosCutoff",
    "Lights[0].SpotExponent",      "Lights[0].ConstantAttenuation",
    "Lights[0].LinearAttenuation", "Lights[0].QuadraticAttenuation",
    "Lights[1].IsEnabled",
};

unsigned int LinkFromBlocks(int numVertexBlocks, const char* const* vertexBlocks,
                            int numFragmentBlocks, const char* const* fragmentBlocks)
{
    unsigned int shaders[2];
    shaders[0] = GlShaderMgr::CompileShader(numVertexBlocks, vertexBlocks);
    shaders[1] = GlShaderMgr::CompileShader(numFragmentBlocks, fragmentBlocks);
    return LinkShaderProgram(2, shaders);
}

unsigned int BuildGouraudProgram()
{
    const char* const vertexBlocks[] = {"vertexShader_PhongGouraud", "calcPhongLighting"};
    const char* const fragmentBlocks[] = {"fragmentShader_PhongGouraud", "applyTextureMap"};
    return LinkFromBlocks(2, vertexBlocks, 2, fragmentBlocks);
}

unsigned int BuildPhongProgram()
{
    const char* const vertexBlocks[] = {"vertexShader_PhongPhong"};
    const char* const fragmentBlocks[] = {"fragmentShader_PhongPhong", "calcPhongLighting",
                                          "applyTextureMap"};
    return LinkFromBlocks(1, vertexBlocks, 3, fragmentBlocks);
}

// On program 0 (a failed link) these calls fail with GL errors, which the
// application's GL error check reports; the locations are then -1.
void FindLocationsAndBindBlocks(unsigned int program, PhongProgramLocations& locations)
{
    if (!PlatformTakesProgramCalls(program)) {
        locations.projectionMatrixLoc = -1;
        locations.modelviewMatrixLoc = -1;
        locations.applyTextureLoc = -1;
        locations.phGlobalIndex = GL_INVALID_INDEX;
        locations.phLightArrayIndex = GL_INVALID_INDEX;
        return;
    }
    locations.projectionMatrixLoc = glGetUniformLocation(program, "projectionMatrix");
    locations.modelviewMatrixLoc = glGetUniformLocation(program, "modelviewMatrix");
    locations.applyTextureLoc = glGetUniformLocation(program, "applyTexture");
    locations.phGlobalIndex = glGetUniformBlockIndex(program, "phGlobal");
    locations.phLightArrayIndex = glGetUniformBlockIndex(program, "phLightArray");
    glUniformBlockBinding(program, locations.phGlobalIndex, kGlobalBindingPoint);
    glUniformBlockBinding(program, locations.phLightArrayIndex, kLightArrayBindingPoint);
}

// A failed query leaves `size` as it was (0 at start).
void QueryBlockSize(unsigned int program, unsigned int blockIndex, int& size)
{
    if (!PlatformTakesProgramCalls(program)) {
        return;
    }
    glGetActiveUniformBlockiv(program, blockIndex, GL_UNIFORM_BLOCK_DATA_SIZE, &size);
}

// When any name is not an active uniform, GL returns the invalid index for
// it and the offset query fails as a whole, leaving `offsets` unchanged.
void QueryMemberOffsets(unsigned int program, int count, const char* const* names, int* offsets)
{
    if (!PlatformTakesProgramCalls(program)) {
        return;
    }
    GLuint indices[phNumLightMembers];
    for (GLuint& index : indices) {
        index = GL_INVALID_INDEX;
    }
    glGetUniformIndices(program, count, names, indices);
    glGetActiveUniformsiv(program, count, indices, GL_UNIFORM_OFFSET, offsets);
}

void CreateUniformBuffer()
{
    glGenBuffers(1, &PhongPrograms.uniformBuffer);
    GiveUniformBufferStorage();
}

// The light array must be exactly eight elements of `lightStride` bytes; a
// shader file that breaks this makes the light uploads land in wrong places.
void CheckLightLayout()
{
    PhongPrograms.lightStride = PhongPrograms.lightOffsets[phNextLightIsEnabledMember] -
                                PhongPrograms.lightOffsets[phIsEnabledMember];
    if (PhongPrograms.lightStride * phMaxNumLights != PhongPrograms.lightArraySize) {
        PrintLayoutMessage();
    }
}

void SetNoTexture(unsigned int program, int applyTextureLoc)
{
    if (!PlatformTakesProgramCalls(program)) {
        return;
    }
    glUseProgram(program);
    glUniform1i(applyTextureLoc, 0);
}

}  // namespace

int LightArrayOffsetFor(int globalBlockSize, int alignment)
{
    // GL promises an alignment of at least 1; guard the division anyway.
    const int a = alignment > 0 ? alignment : 1;
    return ((globalBlockSize - 1) / a + 1) * a;
}

void BuildLightingPrograms()
{
    // A missing or faulty file shows up as the compile errors below.
    GlShaderMgr::LoadShaderSource("Vantrel.glsl");

    PhongPrograms.gouraudProgram = BuildGouraudProgram();
    PhongPrograms.phongProgram = BuildPhongProgram();

    FindLocationsAndBindBlocks(PhongPrograms.gouraudProgram, PhongPrograms.gouraud);
    FindLocationsAndBindBlocks(PhongPrograms.phongProgram, PhongPrograms.phong);

    // The Phong program declares the blocks from the same code block, so
    // the Gouraud program's layout holds for both. Without a Gouraud
    // program the Phong program's own layout is the one it needs: sizes of
    // 0 would leave the buffer unbound and every Phong pixel black.
    const bool layoutFromPhong =
        PhongPrograms.gouraudProgram == 0 && PhongPrograms.phongProgram != 0;
    const unsigned int layoutProgram =
        layoutFromPhong ? PhongPrograms.phongProgram : PhongPrograms.gouraudProgram;
    const PhongProgramLocations& layoutBlocks =
        layoutFromPhong ? PhongPrograms.phong : PhongPrograms.gouraud;
    QueryBlockSize(layoutProgram, layoutBlocks.phGlobalIndex, PhongPrograms.globalBlockSize);
    QueryBlockSize(layoutProgram, layoutBlocks.phLightArrayIndex, PhongPrograms.lightArraySize);

    CreateUniformBuffer();

    QueryMemberOffsets(layoutProgram, phNumGlobalMembers, kGlobalMemberNames,
                       PhongPrograms.globalOffsets);
    QueryMemberOffsets(layoutProgram, phNumLightMembers, kLightMemberNames,
                       PhongPrograms.lightOffsets);
    CheckLightLayout();

    SetNoTexture(PhongPrograms.phongProgram, PhongPrograms.phong.applyTextureLoc);
    SetNoTexture(PhongPrograms.gouraudProgram, PhongPrograms.gouraud.applyTextureLoc);
}

// ---- steps shared with the rebuild (PhongProgramSteps.h) ----

void GiveUniformBufferStorage()
{
    glBindBuffer(GL_UNIFORM_BUFFER, PhongPrograms.uniformBuffer);

    GLint alignment = 1;
    glGetIntegerv(GL_UNIFORM_BUFFER_OFFSET_ALIGNMENT, &alignment);
    PhongPrograms.lightArrayOffset = LightArrayOffsetFor(PhongPrograms.globalBlockSize, alignment);

    glBufferData(GL_UNIFORM_BUFFER, PhongPrograms.lightArrayOffset + PhongPrograms.lightArraySize,
                 nullptr, GL_STATIC_DRAW);
    glBindBufferRange(GL_UNIFORM_BUFFER, kGlobalBindingPoint, PhongPrograms.uniformBuffer, 0,
                      PhongPrograms.globalBlockSize);
    glBindBufferRange(GL_UNIFORM_BUFFER, kLightArrayBindingPoint, PhongPrograms.uniformBuffer,
                      PhongPrograms.lightArrayOffset, PhongPrograms.lightArraySize);
}

void PrintLayoutMessage()
{
    fprintf(stderr, "Vantrel: Likely error in layout with shaders.\n");
    fflush(stderr);
}

unsigned int BuildGouraudLightingProgram()
{
    return BuildGouraudProgram();
}

unsigned int BuildPhongLightingProgram()
{
    return BuildPhongProgram();
}

const char* const* GlobalMemberNames()
{
    return kGlobalMemberNames;
}

const char* const* LightMemberNames()
{
    return kLightMemberNames;
}
