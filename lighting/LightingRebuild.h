// Rebuilding both lighting programs from a new text of the shader file
// while the demo runs, keeping the last working version of a program whose
// new build fails, and swapping the new ones into PhongPrograms.
//
// The uniform buffer holds one layout at a time: that of the Gouraud
// program that draws, or of the Phong program when there is no Gouraud
// program. A new program whose blocks are laid out otherwise is refused.
// When the layout changes the buffer gets new storage under the same name;
// the caller then uploads every record again.
#pragma once

#include <string>
#include <vector>

#include "lighting/PhongPrograms.h"

// Sizes and member offsets of the two blocks, as GL reports them.
struct UniformLayout {
    int globalBlockSize = 0;
    int lightArraySize = 0;
    int globalOffsets[phNumGlobalMembers] = {};
    int lightOffsets[phNumLightMembers] = {};
};
bool operator==(const UniformLayout& a, const UniformLayout& b);
bool operator!=(const UniformLayout& a, const UniformLayout& b);

// The layout a linked program gives its blocks, with the values of a block
// it does not have taken from `base` (a program without a block reads
// nothing of it, so any layout of it suits the program). Unlike the
// start-up queries it makes no GL error: a block with a member that is not
// active gets offsets of 0.
UniformLayout LayoutOfProgram(unsigned int program, const UniformLayout& base);
// The layout PhongPrograms holds now.
UniformLayout CurrentLayout();

struct LightingRebuild {
    bool gouraudRebuilt = false;  // a new Gouraud program draws
    bool phongRebuilt = false;    // a new Phong program draws
    bool layoutChanged = false;   // the buffer got new storage: upload all records
    // Deleted by the rebuild: replaced programs and shaders, and whatever
    // the new build made that nothing draws with.
    std::vector<unsigned int> deletedPrograms;
    std::vector<unsigned int> deletedShaders;
};

// Loads `fileText` (the whole file) into a fresh code-block registry with
// the loader's rules, builds both programs with the start-up messages,
// takes up each new program that linked and fits the buffer's layout, and
// deletes every program and shader object nothing draws with any more.
// Leaves the Gouraud program current. Needs the GL context current.
LightingRebuild RebuildLightingProgramsFromText(const std::string& fileText);
