// The two lighting programs (per-vertex Gouraud, per-fragment Phong) and
// the one uniform buffer behind their blocks "phGlobal" and "phLightArray".
//
// Every member offset is asked of GL rather than assumed, so the shader
// file may lay its blocks out as std140 or shared.
#pragma once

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

struct PhongProgramsData {
    unsigned int gouraudProgram = 0;
    unsigned int phongProgram = 0;
    PhongProgramLocations gouraud;  // locations in gouraudProgram
    PhongProgramLocations phong;    // locations in phongProgram
    unsigned int uniformBuffer = 0;
    int globalBlockSize = 0;
    int lightArraySize = 0;
    int lightArrayOffset = 0;
    int globalOffsets[phNumGlobalMembers] = {};
    int lightOffsets[phNumLightMembers] = {};
    int lightStride = 0;
};

// Module-level state, filled once by BuildLightingPrograms.
extern PhongProgramsData PhongPrograms;

// Loads "Vantrel.glsl" from the working directory, builds both programs,
// binds their blocks to points 0 and 1 and creates the uniform buffer.
void BuildLightingPrograms();

// The first multiple of `alignment` that is not below `globalBlockSize`
// (one alignment unit for a block size of 0).
int LightArrayOffsetFor(int globalBlockSize, int alignment);
