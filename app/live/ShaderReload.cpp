// ReloadShaderText: the rebuild of the lighting programs, then what the
// application hands the new programs (projection, model-view location,
// records after a change of layout), then the one reload line, printed
// from the build's records.
#include "app/live/ShaderReload.h"

#include <cstdio>

#include "app/AppState.h"
#include "app/ProgramState.h"
#include "lighting/BuildRecords.h"
#include "lighting/LightingRebuild.h"
#include "lighting/PhongPrograms.h"

namespace {

void UploadAllRecords()
{
    globalSettings.Upload();
    for (int k = 0; k < kNumLights; k++) {
        lights[k].Upload(k);
    }
}

}  // namespace

void ReloadShaderText(const std::string& fileText)
{
    const LightingRebuild rebuild = RebuildLightingProgramsFromText(fileText);
    if (rebuild.gouraudRebuilt) {
        SendProjection(PhongPrograms.gouraudProgram, PhongPrograms.gouraud.projectionMatrixLoc);
    }
    if (rebuild.phongRebuilt) {
        SendProjection(PhongPrograms.phongProgram, PhongPrograms.phong.projectionMatrixLoc);
    }
    SelectActiveModelviewLoc();
    if (rebuild.layoutChanged) {
        UploadAllRecords();
    }
    PrintReloadLine();
}

void ReportShaderFileUnreadable()
{
    fflush(stderr);
    fputs("Vantrel.glsl cannot be read: the current programs are kept.\n", stdout);
    fflush(stdout);
}
