// The one build of the lighting program set from the code-block registry,
// which the start-up and every rebuild run: compile and link both
// programs, locate the uniforms and bind the blocks of each program that
// may draw, query the uniform layout once, check it, put in place what
// built, and delete exactly what that replaces.
#pragma once

#include <vector>

#include "lighting/BuildRecords.h"

struct LightingRebuild {
    bool gouraudRebuilt = false;  // a new Gouraud program draws
    bool phongRebuilt = false;    // a new Phong program draws
    bool layoutChanged = false;   // the layout moved: upload all records again
    // Deleted by the build: replaced programs and shaders, and what the
    // new build made that does not draw.
    std::vector<unsigned int> deletedPrograms;
    std::vector<unsigned int> deletedShaders;
};

// Builds both programs from the registry against what draws now.
//
// The first build (nothing drawing yet: no uniform buffer) takes both
// programs up, failed ones as 0, and makes the start-up's GL calls on them,
// program 0 and missing blocks included: GL's errors are its report, which
// the scene set-up's error check prints. It creates the uniform buffer.
//
// A later build takes up a program only when it linked (and, for the
// Phong program, lays the blocks out as the buffer holds them); a program
// whose new build fails goes on drawing. It names only programs that
// linked and blocks they have, so it raises no GL error; the buffer gets
// new storage under the same name when the block sizes change.
//
// Either way the Gouraud program is current afterwards, and the records of
// the build, with the program each belongs to, are added to `records`.
LightingRebuild BuildLightingProgramSet(LightingBuildRecords& records);

// The block member names whose offsets the build asks GL for, in the order
// of PhGlobalMember (phNumGlobalMembers) and PhLightMember
// (phNumLightMembers): the parameter table's coverage is checked on them.
const char* const* GlobalMemberNames();
const char* const* LightMemberNames();
