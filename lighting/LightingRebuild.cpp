// The loads that run the one program-set build: BuildLightingPrograms
// (declared with the programs' state in PhongPrograms.h) from the file at
// start-up, and RebuildLightingProgramsFromText from a fresh registry
// holding a new text.
#include "lighting/LightingRebuild.h"

#include <utility>

#include "lighting/BuildRecords.h"
#include "lighting/PhongPrograms.h"
#include "lighting/ShaderFileName.h"
#include "shadermgr/GlShaderMgr.h"
#include "shadermgr/RegistryReload.h"

void BuildLightingPrograms()
{
    LightingBuildRecords records;
    GlShaderMgr::Diagnostics loaded;
    // A missing or faulty file shows up as the compile errors that follow.
    GlShaderMgr::LoadShaderSource(kShaderFileName, loaded);
    AddBuildRecords(std::move(loaded), LightingProgram::none, records);
    BuildLightingProgramSet(records);
    KeepLatestBuildRecords(std::move(records));
}

LightingRebuild RebuildLightingProgramsFromText(const std::string& fileText)
{
    // The new text's names meet only each other. The old records' shader
    // objects belong to the programs built from them, which the build keeps
    // or deletes.
    GlShaderMgr::ClearRegistry();
    LightingBuildRecords records;
    GlShaderMgr::Diagnostics loaded;
    GlShaderMgr::LoadShaderSourceText(fileText, kShaderFileName, loaded);
    AddBuildRecords(std::move(loaded), LightingProgram::none, records);
    LightingRebuild result = BuildLightingProgramSet(records);
    KeepLatestBuildRecords(std::move(records));
    return result;
}
