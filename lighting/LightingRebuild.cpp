// RebuildLightingProgramsFromText: a new build of both lighting programs
// from the text of the shader file, the choice of what to take up, the
// buffer's new storage when the layout changes, and the deletion of what
// no program uses any more.
#include "lighting/LightingRebuild.h"

#include <GL/glew.h>

#include <algorithm>
#include <set>

#include "lighting/PhongProgramSteps.h"
#include "shadermgr/RegistryReload.h"

namespace {

constexpr GLuint kGlobalBindingPoint = 0;
constexpr GLuint kLightArrayBindingPoint = 1;

// A block the program has: its size, and the offsets of its members, all
// 0 when one of them is not active (as at start-up, where the failed query
// leaves them 0). A block the program lacks leaves both as they are.
void QueryBlockIfPresent(unsigned int program, const char* blockName, int& size, int count,
                         const char* const* names, int* offsets)
{
    const GLuint block = glGetUniformBlockIndex(program, blockName);
    if (block == GL_INVALID_INDEX) {
        return;
    }
    glGetActiveUniformBlockiv(program, block, GL_UNIFORM_BLOCK_DATA_SIZE, &size);
    std::fill(offsets, offsets + count, 0);
    GLuint indices[phNumLightMembers];
    std::fill(indices, indices + phNumLightMembers, GL_INVALID_INDEX);
    glGetUniformIndices(program, count, names, indices);
    if (std::find(indices, indices + count, GL_INVALID_INDEX) == indices + count) {
        glGetActiveUniformsiv(program, count, indices, GL_UNIFORM_OFFSET, offsets);
    }
}

// The start-up's locations and block bindings, without binding a block the
// program does not have.
PhongProgramLocations LocateAndBindBlocks(unsigned int program)
{
    PhongProgramLocations locations;
    locations.projectionMatrixLoc = glGetUniformLocation(program, "projectionMatrix");
    locations.modelviewMatrixLoc = glGetUniformLocation(program, "modelviewMatrix");
    locations.applyTextureLoc = glGetUniformLocation(program, "applyTexture");
    locations.phGlobalIndex = glGetUniformBlockIndex(program, "phGlobal");
    locations.phLightArrayIndex = glGetUniformBlockIndex(program, "phLightArray");
    if (locations.phGlobalIndex != GL_INVALID_INDEX) {
        glUniformBlockBinding(program, locations.phGlobalIndex, kGlobalBindingPoint);
    }
    if (locations.phLightArrayIndex != GL_INVALID_INDEX) {
        glUniformBlockBinding(program, locations.phLightArrayIndex, kLightArrayBindingPoint);
    }
    glUseProgram(program);
    glUniform1i(locations.applyTextureLoc, 0);
    return locations;
}

bool LightArrayIsConsistent(const UniformLayout& layout)
{
    const int stride =
        layout.lightOffsets[phNextLightIsEnabledMember] - layout.lightOffsets[phIsEnabledMember];
    return stride * phMaxNumLights == layout.lightArraySize;
}

void StoreLayout(const UniformLayout& layout)
{
    PhongPrograms.globalBlockSize = layout.globalBlockSize;
    PhongPrograms.lightArraySize = layout.lightArraySize;
    std::copy(layout.globalOffsets, layout.globalOffsets + phNumGlobalMembers,
              PhongPrograms.globalOffsets);
    std::copy(layout.lightOffsets, layout.lightOffsets + phNumLightMembers,
              PhongPrograms.lightOffsets);
    PhongPrograms.lightStride =
        layout.lightOffsets[phNextLightIsEnabledMember] - layout.lightOffsets[phIsEnabledMember];
}

void AddAttachedShaders(unsigned int program, std::set<unsigned int>& shaders)
{
    if (program == 0 || !glIsProgram(program)) {
        return;
    }
    GLint count = 0;
    glGetProgramiv(program, GL_ATTACHED_SHADERS, &count);
    std::vector<GLuint> attached(static_cast<std::size_t>(std::max(count, 0)));
    GLsizei got = 0;
    if (!attached.empty()) {
        glGetAttachedShaders(program, count, &got, attached.data());
    }
    shaders.insert(attached.begin(), attached.begin() + std::max(got, 0));
}

// What the two programs that draw after the rebuild hold on to.
struct InUse {
    std::set<unsigned int> programs;
    std::set<unsigned int> shaders;
};

InUse ObjectsInUse()
{
    InUse inUse;
    for (unsigned int program : {PhongPrograms.gouraudProgram, PhongPrograms.phongProgram}) {
        if (program != 0) {
            inUse.programs.insert(program);
            AddAttachedShaders(program, inUse.shaders);
        }
    }
    return inUse;
}

// The candidates that nothing in use holds, programs first.
void DeleteUnused(const std::set<unsigned int>& programs, const std::set<unsigned int>& shaders,
                  LightingRebuild& result)
{
    const InUse inUse = ObjectsInUse();
    for (unsigned int program : programs) {
        if (program != 0 && inUse.programs.count(program) == 0) {
            result.deletedPrograms.push_back(program);
        }
    }
    for (unsigned int shader : shaders) {
        if (shader != 0 && inUse.shaders.count(shader) == 0) {
            result.deletedShaders.push_back(shader);
        }
    }
    GlShaderMgr::DeleteGlObjects(result.deletedPrograms, result.deletedShaders);
}

}  // namespace

bool operator==(const UniformLayout& a, const UniformLayout& b)
{
    return a.globalBlockSize == b.globalBlockSize && a.lightArraySize == b.lightArraySize &&
           std::equal(a.globalOffsets, a.globalOffsets + phNumGlobalMembers, b.globalOffsets) &&
           std::equal(a.lightOffsets, a.lightOffsets + phNumLightMembers, b.lightOffsets);
}

bool operator!=(const UniformLayout& a, const UniformLayout& b)
{
    return !(a == b);
}

UniformLayout LayoutOfProgram(unsigned int program, const UniformLayout& base)
{
    UniformLayout layout = base;
    QueryBlockIfPresent(program, "phGlobal", layout.globalBlockSize, phNumGlobalMembers,
                        GlobalMemberNames(), layout.globalOffsets);
    QueryBlockIfPresent(program, "phLightArray", layout.lightArraySize, phNumLightMembers,
                        LightMemberNames(), layout.lightOffsets);
    return layout;
}

UniformLayout CurrentLayout()
{
    UniformLayout layout;
    layout.globalBlockSize = PhongPrograms.globalBlockSize;
    layout.lightArraySize = PhongPrograms.lightArraySize;
    std::copy(PhongPrograms.globalOffsets, PhongPrograms.globalOffsets + phNumGlobalMembers,
              layout.globalOffsets);
    std::copy(PhongPrograms.lightOffsets, PhongPrograms.lightOffsets + phNumLightMembers,
              layout.lightOffsets);
    return layout;
}

LightingRebuild RebuildLightingProgramsFromText(const std::string& fileText)
{
    std::set<unsigned int> candidateShaders;
    for (unsigned int shader : GlShaderMgr::StartFreshRegistry()) {
        candidateShaders.insert(shader);
    }
    GlShaderMgr::StartRecordingCreatedObjects();
    GlShaderMgr::LoadShaderSourceText(fileText, "Vantrel.glsl");
    const unsigned int newGouraud = BuildGouraudLightingProgram();
    const unsigned int newPhong = BuildPhongLightingProgram();
    const GlShaderMgr::CreatedGlObjects created = GlShaderMgr::StopRecordingCreatedObjects();
    std::set<unsigned int> candidatePrograms(created.programs.begin(), created.programs.end());
    candidateShaders.insert(created.shaders.begin(), created.shaders.end());

    // The layout the buffer will hold: the drawing Gouraud program's, or
    // the Phong program's when no Gouraud program draws.
    const UniformLayout current = CurrentLayout();
    UniformLayout target = current;
    bool targetIsNew = false;
    if (newGouraud != 0) {
        target = LayoutOfProgram(newGouraud, current);
        targetIsNew = true;
    } else if (PhongPrograms.gouraudProgram == 0 && newPhong != 0) {
        target = LayoutOfProgram(newPhong, current);
        targetIsNew = true;
    }
    // A block the Phong program does not have cannot disagree.
    const bool takePhong = newPhong != 0 && LayoutOfProgram(newPhong, target) == target;
    // A kept Phong program goes on reading the buffer: say so while the
    // buffer's layout is not the one it was built for.
    const bool keptPhongDisagrees = !takePhong && PhongPrograms.phongProgram != 0 &&
                                    LayoutOfProgram(PhongPrograms.phongProgram, target) != target;
    if ((targetIsNew && !LightArrayIsConsistent(target)) || (newPhong != 0 && !takePhong) ||
        keptPhongDisagrees) {
        PrintLayoutMessage();
    }

    LightingRebuild result;
    if (newGouraud != 0) {
        candidatePrograms.insert(PhongPrograms.gouraudProgram);
        AddAttachedShaders(PhongPrograms.gouraudProgram, candidateShaders);
        PhongPrograms.gouraudProgram = newGouraud;
        PhongPrograms.gouraud = LocateAndBindBlocks(newGouraud);
        result.gouraudRebuilt = true;
    }
    if (takePhong) {
        candidatePrograms.insert(PhongPrograms.phongProgram);
        AddAttachedShaders(PhongPrograms.phongProgram, candidateShaders);
        PhongPrograms.phongProgram = newPhong;
        PhongPrograms.phong = LocateAndBindBlocks(newPhong);
        result.phongRebuilt = true;
    }
    if (target != current) {
        StoreLayout(target);
        GiveUniformBufferStorage();
        result.layoutChanged = true;
    }
    // A program still current is only flagged by glDeleteProgram, not
    // deleted: leave the Gouraud program current, as the start-up does.
    glUseProgram(PhongPrograms.gouraudProgram);
    DeleteUnused(candidatePrograms, candidateShaders, result);
    return result;
}
