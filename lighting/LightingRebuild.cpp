// RebuildLightingProgramsFromText: a fresh registry for the new text, then
// the one program-set build.
#include "lighting/LightingRebuild.h"

#include <utility>

#include "lighting/BuildRecords.h"
#include "shadermgr/GlShaderMgr.h"
#include "shadermgr/RegistryReload.h"

LightingRebuild RebuildLightingProgramsFromText(const std::string& fileText)
{
    // The new text's names meet only each other. The old records' shader
    // objects belong to the programs built from them, which the build keeps
    // or deletes.
    GlShaderMgr::ClearRegistry();
    LightingBuildRecords records;
    GlShaderMgr::Diagnostics loaded;
    GlShaderMgr::LoadShaderSourceText(fileText, "Vantrel.glsl", loaded);
    AddBuildRecords(std::move(loaded), LightingProgram::none, records);
    LightingRebuild result = BuildLightingProgramSet(records);
    KeepLatestBuildRecords(std::move(records));
    return result;
}
