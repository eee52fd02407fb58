// The program-set build: the block lists of both programs, the binding
// points, the member tables, the layout rule, and the only place where
// lighting programs and their shaders are deleted.
#include "lighting/LightingProgramBuild.h"

#include <GL/glew.h>

#include <algorithm>
#include <string>
#include <utility>

#include "lighting/GlProgramPlatform.h"
#include "lighting/PhongPrograms.h"
#include "shadermgr/BuildConsole.h"
#include "shadermgr/GlShaderMgr.h"
#include "shadermgr/ShaderBuild.h"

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

// The code blocks of each shader, in the order their text is joined.
struct ProgramBlocks {
    LightingProgram program;
    int numVertexBlocks;
    const char* const* vertexBlocks;
    int numFragmentBlocks;
    const char* const* fragmentBlocks;
};

const char* const kGouraudVertexBlocks[] = {"vertexShader_PhongGouraud", "calcPhongLighting"};
const char* const kGouraudFragmentBlocks[] = {"fragmentShader_PhongGouraud", "applyTextureMap"};
const char* const kPhongVertexBlocks[] = {"vertexShader_PhongPhong"};
const char* const kPhongFragmentBlocks[] = {"fragmentShader_PhongPhong", "calcPhongLighting",
                                            "applyTextureMap"};
const ProgramBlocks kGouraudBlocks = {LightingProgram::gouraud, 2, kGouraudVertexBlocks, 2,
                                      kGouraudFragmentBlocks};
const ProgramBlocks kPhongBlocks = {LightingProgram::phong, 1, kPhongVertexBlocks, 3,
                                    kPhongFragmentBlocks};

// One program's build: the program when it linked (else 0), and every
// object made for it.
struct ProgramBuild {
    unsigned int program = 0;
    ProgramObjects objects;
};

bool Holds(const ProgramObjects& objects, unsigned int shader)
{
    return std::find(objects.shaders.begin(), objects.shaders.end(), shader) !=
           objects.shaders.end();
}

GlShaderMgr::CompiledShader CompileFor(const ProgramBlocks& blocks, int numNames,
                                       const char* const* names, LightingBuildRecords& records)
{
    GlShaderMgr::Diagnostics diagnostics;
    const GlShaderMgr::CompiledShader compiled =
        GlShaderMgr::CompileShader(numNames, names, diagnostics);
    AddBuildRecords(std::move(diagnostics), blocks.program, records);
    return compiled;
}

// A link log is about every block of the program, each named once.
void NameLinkLogBlocks(const ProgramBlocks& blocks, GlShaderMgr::Diagnostics& diagnostics)
{
    for (GlShaderMgr::DriverLog& log : diagnostics.logs) {
        const auto add = [&log](int count, const char* const* names) {
            for (int i = 0; i < count; i++) {
                if (std::find(log.blocks.begin(), log.blocks.end(), names[i]) != log.blocks.end()) {
                    continue;
                }
                const GlShaderMgr::ShdrInfo* info = GlShaderMgr::FindShdrInfo(names[i]);
                log.blocks.push_back(names[i]);
                log.beginLines.push_back(info != nullptr ? info->beginLine : 0);
            }
        };
        add(blocks.numVertexBlocks, blocks.vertexBlocks);
        add(blocks.numFragmentBlocks, blocks.fragmentBlocks);
    }
}

ProgramBuild BuildProgram(const ProgramBlocks& blocks, LightingBuildRecords& records)
{
    ProgramBuild build;
    const GlShaderMgr::CompiledShader vertex =
        CompileFor(blocks, blocks.numVertexBlocks, blocks.vertexBlocks, records);
    const GlShaderMgr::CompiledShader fragment =
        CompileFor(blocks, blocks.numFragmentBlocks, blocks.fragmentBlocks, records);
    for (unsigned int shader : {vertex.shader, fragment.shader}) {
        if (shader != 0 && !Holds(build.objects, shader)) {
            build.objects.shaders.push_back(shader);
        }
    }
    const unsigned int shaders[2] = {vertex.compiled ? vertex.shader : 0,
                                     fragment.compiled ? fragment.shader : 0};
    GlShaderMgr::Diagnostics diagnostics;
    const LinkedProgram linked = LinkShaderProgram(2, shaders, diagnostics);
    NameLinkLogBlocks(blocks, diagnostics);
    AddBuildRecords(std::move(diagnostics), blocks.program, records);
    build.objects.program = linked.program;
    build.program = linked.linked ? linked.program : 0;
    return build;
}

// At the first build every call is made, so that GL reports program 0 and
// missing blocks as errors; later only calls that cannot fail.

PhongProgramLocations LocateAndBindBlocks(unsigned int program, bool firstBuild)
{
    PhongProgramLocations locations;
    if (!PlatformTakesProgramCalls(program)) {
        locations.projectionMatrixLoc = -1;
        locations.modelviewMatrixLoc = -1;
        locations.applyTextureLoc = -1;
        locations.phGlobalIndex = GL_INVALID_INDEX;
        locations.phLightArrayIndex = GL_INVALID_INDEX;
        return locations;
    }
    locations.projectionMatrixLoc = glGetUniformLocation(program, "projectionMatrix");
    locations.modelviewMatrixLoc = glGetUniformLocation(program, "modelviewMatrix");
    locations.applyTextureLoc = glGetUniformLocation(program, "applyTexture");
    locations.phGlobalIndex = glGetUniformBlockIndex(program, "phGlobal");
    locations.phLightArrayIndex = glGetUniformBlockIndex(program, "phLightArray");
    if (firstBuild || locations.phGlobalIndex != GL_INVALID_INDEX) {
        glUniformBlockBinding(program, locations.phGlobalIndex, kGlobalBindingPoint);
    }
    if (firstBuild || locations.phLightArrayIndex != GL_INVALID_INDEX) {
        glUniformBlockBinding(program, locations.phLightArrayIndex, kLightArrayBindingPoint);
    }
    return locations;
}

// A failed query leaves a size as it was.
void QueryBlockSizes(unsigned int program, const PhongProgramLocations& locations, bool firstBuild,
                     UniformLayout& layout)
{
    if (!PlatformTakesProgramCalls(program)) {
        return;
    }
    if (firstBuild || locations.phGlobalIndex != GL_INVALID_INDEX) {
        glGetActiveUniformBlockiv(program, locations.phGlobalIndex, GL_UNIFORM_BLOCK_DATA_SIZE,
                                  &layout.globalBlockSize);
    }
    if (firstBuild || locations.phLightArrayIndex != GL_INVALID_INDEX) {
        glGetActiveUniformBlockiv(program, locations.phLightArrayIndex, GL_UNIFORM_BLOCK_DATA_SIZE,
                                  &layout.lightArraySize);
    }
}

// A block the program lacks keeps the offsets it had; a block with a
// member that is not active gets offsets of 0 (at the first build GL's
// offset query then fails as a whole, which leaves them so).
void QueryMemberOffsets(unsigned int program, unsigned int blockIndex, int count,
                        const char* const* names, int* offsets, bool firstBuild)
{
    if (!PlatformTakesProgramCalls(program) || (!firstBuild && blockIndex == GL_INVALID_INDEX)) {
        return;
    }
    GLuint indices[phNumLightMembers];
    std::fill(indices, indices + phNumLightMembers, GL_INVALID_INDEX);
    glGetUniformIndices(program, count, names, indices);
    const bool allActive = std::find(indices, indices + count, GL_INVALID_INDEX) == indices + count;
    if (!allActive) {
        std::fill(offsets, offsets + count, 0);
    }
    if (allActive || firstBuild) {
        glGetActiveUniformsiv(program, count, indices, GL_UNIFORM_OFFSET, offsets);
    }
}

void QueryAllMemberOffsets(unsigned int program, const PhongProgramLocations& locations,
                           bool firstBuild, UniformLayout& layout)
{
    QueryMemberOffsets(program, locations.phGlobalIndex, phNumGlobalMembers, kGlobalMemberNames,
                       layout.globalOffsets, firstBuild);
    QueryMemberOffsets(program, locations.phLightArrayIndex, phNumLightMembers, kLightMemberNames,
                       layout.lightOffsets, firstBuild);
    layout.lightStride =
        layout.lightOffsets[phNextLightIsEnabledMember] - layout.lightOffsets[phIsEnabledMember];
}

// The layout a linked program gives its blocks, over `base` for a block it
// lacks (a program without a block reads nothing of it).
UniformLayout LayoutOfProgram(unsigned int program, const PhongProgramLocations& locations,
                              const UniformLayout& base)
{
    UniformLayout layout = base;
    QueryBlockSizes(program, locations, false, layout);
    QueryAllMemberOffsets(program, locations, false, layout);
    return layout;
}

// Binds the whole buffer to both points for `layout`, setting its light
// array offset. Its contents are undefined until the records are uploaded.
void GiveUniformBufferStorage(UniformLayout& layout, bool firstBuild)
{
    glBindBuffer(GL_UNIFORM_BUFFER, PhongPrograms.uniformBuffer);
    GLint alignment = 1;
    glGetIntegerv(GL_UNIFORM_BUFFER_OFFSET_ALIGNMENT, &alignment);
    layout.lightArrayOffset = LightArrayOffsetFor(layout.globalBlockSize, alignment);
    glBufferData(GL_UNIFORM_BUFFER, layout.lightArrayOffset + layout.lightArraySize, nullptr,
                 GL_STATIC_DRAW);
    if (firstBuild || layout.globalBlockSize > 0) {
        glBindBufferRange(GL_UNIFORM_BUFFER, kGlobalBindingPoint, PhongPrograms.uniformBuffer, 0,
                          layout.globalBlockSize);
    }
    if (firstBuild || layout.lightArraySize > 0) {
        glBindBufferRange(GL_UNIFORM_BUFFER, kLightArrayBindingPoint, PhongPrograms.uniformBuffer,
                          layout.lightArrayOffset, layout.lightArraySize);
    }
}

// The light array must be exactly eight elements of `lightStride` bytes; a
// shader file that breaks this makes the light uploads land in wrong places.
bool LightArrayIsConsistent(const UniformLayout& layout)
{
    return layout.lightStride * phMaxNumLights == layout.lightArraySize;
}

void ReportLayoutMessage(LightingBuildRecords& records)
{
    const std::string message = "Vantrel: Likely error in layout with shaders.";
    GlShaderMgr::Diagnostics diagnostics;
    GlShaderMgr::Diagnostic record;
    record.stage = GlShaderMgr::BuildStage::layout;
    record.message = message;
    record.stream = GlShaderMgr::ConsoleStream::standardError;
    GlShaderMgr::ReportRecord(diagnostics, record, message + "\n");
    AddBuildRecords(std::move(diagnostics), LightingProgram::none, records);
}

void SetNoTexture(unsigned int program, int applyTextureLoc)
{
    if (!PlatformTakesProgramCalls(program)) {
        return;
    }
    glUseProgram(program);
    glUniform1i(applyTextureLoc, 0);
}

// Deletes every program, then every shader (so none stays alive attached to
// a deleted program), except shaders a program that draws still holds. A
// deleted shader is forgotten by the registry, which must not hand it out.
void DeleteProgramObjects(const std::vector<ProgramObjects>& doomed, LightingRebuild& result)
{
    for (const ProgramObjects& objects : doomed) {
        if (objects.program != 0) {
            glDeleteProgram(objects.program);
            result.deletedPrograms.push_back(objects.program);
        }
    }
    for (const ProgramObjects& objects : doomed) {
        for (unsigned int shader : objects.shaders) {
            const bool stillDrawn = Holds(PhongPrograms.gouraudObjects, shader) ||
                                    Holds(PhongPrograms.phongObjects, shader);
            const bool deletedAlready =
                std::find(result.deletedShaders.begin(), result.deletedShaders.end(), shader) !=
                result.deletedShaders.end();
            if (stillDrawn || deletedAlready) {
                continue;
            }
            GlShaderMgr::ForgetShaderObject(shader);
            glDeleteShader(shader);
            result.deletedShaders.push_back(shader);
        }
    }
}

}  // namespace

LightingRebuild BuildLightingProgramSet(LightingBuildRecords& records)
{
    const bool firstBuild = PhongPrograms.uniformBuffer == 0;
    ProgramBuild gouraud = BuildProgram(kGouraudBlocks, records);
    ProgramBuild phong = BuildProgram(kPhongBlocks, records);

    // A new Gouraud program draws whenever it linked; at the first build
    // there is nothing else to draw with, so it is taken even as 0.
    const bool gouraudTaken = firstBuild || gouraud.program != 0;
    const bool phongMayDraw = firstBuild || phong.program != 0;
    PhongProgramLocations gouraudLocations;
    PhongProgramLocations phongLocations;
    if (gouraudTaken) {
        gouraudLocations = LocateAndBindBlocks(gouraud.program, firstBuild);
    }
    if (phongMayDraw) {
        phongLocations = LocateAndBindBlocks(phong.program, firstBuild);
    }

    // The buffer holds the layout of the Gouraud program that draws: the
    // Phong program declares the blocks from the same code block, so it
    // holds for both. With no Gouraud program the Phong program's own
    // layout is the one it needs: sizes of 0 would leave the buffer
    // unbound and every Phong pixel black.
    const unsigned int drawingGouraud =
        gouraudTaken ? gouraud.program : PhongPrograms.gouraudProgram;
    unsigned int layoutProgram = 0;
    const PhongProgramLocations* layoutLocations = nullptr;
    if (gouraudTaken && (gouraud.program != 0 || phong.program == 0)) {
        layoutProgram = gouraud.program;
        layoutLocations = &gouraudLocations;
    } else if (drawingGouraud == 0 && phong.program != 0) {
        layoutProgram = phong.program;
        layoutLocations = &phongLocations;
    }

    const UniformLayout kept = PhongPrograms.layout;
    UniformLayout layout = kept;
    if (layoutLocations != nullptr) {
        QueryBlockSizes(layoutProgram, *layoutLocations, firstBuild, layout);
    }
    if (firstBuild) {
        glGenBuffers(1, &PhongPrograms.uniformBuffer);
    }
    if (firstBuild || layout.globalBlockSize != kept.globalBlockSize ||
        layout.lightArraySize != kept.lightArraySize) {
        GiveUniformBufferStorage(layout, firstBuild);
    }
    bool layoutMessage = false;
    if (layoutLocations != nullptr) {
        QueryAllMemberOffsets(layoutProgram, *layoutLocations, firstBuild, layout);
        layoutMessage = !LightArrayIsConsistent(layout);
    }

    // At the first build the Phong program is taken to lay the blocks out
    // as the Gouraud program does. Later a new one must (a block it lacks
    // cannot disagree), and a kept one that does not is said so at every
    // build that keeps it.
    bool phongTaken = firstBuild;
    if (!firstBuild && phong.program != 0) {
        phongTaken = LayoutOfProgram(phong.program, phongLocations, layout) == layout;
        layoutMessage = layoutMessage || !phongTaken;
    }
    if (!firstBuild && !phongTaken && PhongPrograms.phongProgram != 0 &&
        LayoutOfProgram(PhongPrograms.phongProgram, PhongPrograms.phong, layout) != layout) {
        layoutMessage = true;
    }
    if (layoutMessage) {
        ReportLayoutMessage(records);
    }

    LightingRebuild result;
    result.layoutChanged = !firstBuild && layout != kept;
    PhongPrograms.layout = layout;
    std::vector<ProgramObjects> doomed;
    if (gouraudTaken) {
        doomed.push_back(std::move(PhongPrograms.gouraudObjects));
        PhongPrograms.gouraudProgram = gouraud.program;
        PhongPrograms.gouraud = gouraudLocations;
        PhongPrograms.gouraudObjects = std::move(gouraud.objects);
        result.gouraudRebuilt = gouraud.program != 0;
    } else {
        doomed.push_back(std::move(gouraud.objects));
    }
    if (phongTaken) {
        doomed.push_back(std::move(PhongPrograms.phongObjects));
        PhongPrograms.phongProgram = phong.program;
        PhongPrograms.phong = phongLocations;
        PhongPrograms.phongObjects = std::move(phong.objects);
        result.phongRebuilt = phong.program != 0;
    } else {
        doomed.push_back(std::move(phong.objects));
    }

    // Phong first, so the Gouraud program is left current; a program still
    // current would only be flagged by glDeleteProgram.
    if (phongTaken) {
        SetNoTexture(PhongPrograms.phongProgram, PhongPrograms.phong.applyTextureLoc);
    }
    if (gouraudTaken) {
        SetNoTexture(PhongPrograms.gouraudProgram, PhongPrograms.gouraud.applyTextureLoc);
    } else {
        glUseProgram(PhongPrograms.gouraudProgram);
    }
    DeleteProgramObjects(doomed, result);

    records.gouraudDraws = PhongPrograms.gouraudProgram != 0;
    records.phongDraws = PhongPrograms.phongProgram != 0;
    records.gouraudRebuilt = result.gouraudRebuilt;
    records.phongRebuilt = result.phongRebuilt;
    return result;
}

const char* const* GlobalMemberNames()
{
    return kGlobalMemberNames;
}

const char* const* LightMemberNames()
{
    return kLightMemberNames;
}
