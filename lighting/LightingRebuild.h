// Rebuilding both lighting programs from a new text of the shader file
// while the demo runs: the same program-set build as the start-up's
// (LightingProgramBuild.h), from a registry that holds only the new text.
//
// The uniform buffer holds one layout at a time: that of the Gouraud
// program that draws, or of the Phong program when there is no Gouraud
// program. A new program whose blocks are laid out otherwise is refused.
// When the layout changes the caller uploads every record again.
#pragma once

#include <string>

#include "lighting/LightingProgramBuild.h"

// Loads `fileText` (the whole file) into an emptied code-block registry
// with the loader's rules and messages, then builds both programs; the
// records of this build become the latest. Needs the GL context current.
LightingRebuild RebuildLightingProgramsFromText(const std::string& fileText);
