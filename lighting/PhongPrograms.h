// The two lighting programs (per-vertex Gouraud, per-fragment Phong) and
// the one uniform buffer behind their blocks "phGlobal" and "phLightArray".
//
// Every member offset is asked of GL rather than assumed, so the shader
// file may lay its blocks out as std140 or shared. Each program comes with
// the record of every GL object its build made: whoever replaces the
// program deletes exactly those (LightingProgramBuild.cpp).
#pragma once

#include <vector>

constexpr int phMaxNumLights = 8;

// The generic vertex attribute locations of both programs, the same for
// every mesh. The shader file's vertex shaders declare these numbers in
// their layout lines: moving one means changing it here and there.
enum PhAttribLocation : int {
    phPositionLocation = 0,
    phNormalLocation = 1,
    phTexCoordsLocation = 2,
    phEmissiveColorLocation = 3,
    phAmbientColorLocation = 4,
    phDiffuseColorLocation = 5,
    phSpecularColorLocation = 6,
    phSpecularExponentLocation = 7,
    phUseFresnelLocation = 8,
};

// Members of block "phGlobal", in the order of the member-name table:
// indices of PhongProgramsData::globalOffsets.
enum PhGlobalMember : int {
    phGlobalAmbientColorMember,
    phNumLightsMember,
    phLocalViewerMember,
    phEnableEmissiveMember,
    phEnableDiffuseMember,
    phEnableAmbientMember,
    phEnableSpecularMember,
    phUseHalfwayVectorMember,
};
constexpr int phNumGlobalMembers = phUseHalfwayVectorMember + 1;

// Members of element 0 of "Lights", in the order of the member-name table:
// indices of PhongProgramsData::lightOffsets. The last one, element 1's
// first member, is never written: it measures the distance between two
// light elements.
enum PhLightMember : int {
    phIsEnabledMember,
    phIsAttenuatedMember,
    phIsSpotLightMember,
    phIsDirectionalMember,
    phPositionMember,
    phAmbientColorMember,
    phDiffuseColorMember,
    phSpecularColorMember,
    phSpotDirectionMember,
    phSpotCosCutoffMember,
    phSpotExponentMember,
    phConstantAttenuationMember,
    phLinearAttenuationMember,
    phQuadraticAttenuationMember,
    phNextLightIsEnabledMember,
};
constexpr int phNumLightMembers = phNextLightIsEnabledMember + 1;

struct PhongProgramLocations {
    int projectionMatrixLoc = 0;
    int modelviewMatrixLoc = 0;
    int applyTextureLoc = 0;
    unsigned int phGlobalIndex = 0;
    unsigned int phLightArrayIndex = 0;
};

// Where the two blocks lie in the uniform buffer, as GL reports them for
// the program the layout is taken from.
struct UniformLayout {
    int globalBlockSize = 0;   // data size of "phGlobal"
    int lightArraySize = 0;    // data size of "phLightArray"
    int lightArrayOffset = 0;  // where the "phLightArray" range starts in the buffer
    int globalOffsets[phNumGlobalMembers] = {};
    int lightOffsets[phNumLightMembers] = {};
    int lightStride = 0;  // from one light element to the next
};
// The same sizes and member offsets (the offset and stride follow from them).
bool operator==(const UniformLayout& a, const UniformLayout& b);
bool operator!=(const UniformLayout& a, const UniformLayout& b);

// Every GL object the build of one program made or was handed: the program
// object (also one that did not link) and each shader object, failed ones
// and the registry's single-block shaders included. The registry only
// refers to its shaders; this record owns them.
struct ProgramObjects {
    unsigned int program = 0;  // 0 when the build made none
    std::vector<unsigned int> shaders;
};

struct PhongProgramsData {
    unsigned int gouraudProgram = 0;
    unsigned int phongProgram = 0;
    PhongProgramLocations gouraud;  // locations in gouraudProgram
    PhongProgramLocations phong;    // locations in phongProgram
    unsigned int uniformBuffer = 0;
    UniformLayout layout;
    ProgramObjects gouraudObjects;  // what the build of gouraudProgram made
    ProgramObjects phongObjects;    // what the build of phongProgram made
};

// Module-level state, filled by BuildLightingPrograms and changed only by a
// rebuild (LightingRebuild.h).
extern PhongProgramsData PhongPrograms;

// Loads "Vantrel.glsl" from the working directory, builds both programs,
// binds their blocks to points 0 and 1 and creates the uniform buffer
// (defined in LightingRebuild.cpp, beside the rebuild from a new text).
void BuildLightingPrograms();

// The first multiple of `alignment` that is not below `globalBlockSize`
// (one alignment unit for a block size of 0).
int LightArrayOffsetFor(int globalBlockSize, int alignment);
