// ReloadShaderText: the rebuild of the lighting programs, then what the
// application must hand the new programs (projection, model-view location,
// records after a change of layout), then the one reload line.
//
// When the environment names a file in GLINTARA_RELOAD_AUDIT, every
// object a reload deletes is appended to it with glIsProgram or glIsShader
// asked right after the deletion: the end-to-end tests read it to check
// that nothing replaced stays alive. Nothing else changes with it.
#include "app/ShaderReload.h"

#include <GL/glew.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/AppState.h"
#include "lighting/LightingRebuild.h"
#include "lighting/PhongPrograms.h"

namespace {

const char* ReloadLine(const LightingRebuild& rebuild)
{
    if (rebuild.gouraudRebuilt && rebuild.phongRebuilt) {
        return "Vantrel.glsl reloaded: Gouraud and Phong programs rebuilt.\n";
    }
    if (rebuild.gouraudRebuilt) {
        return "Vantrel.glsl reloaded: Gouraud program rebuilt, Phong program kept.\n";
    }
    if (rebuild.phongRebuilt) {
        return "Vantrel.glsl reloaded: Phong program rebuilt, Gouraud program kept.\n";
    }
    return "Vantrel.glsl reloaded: no program rebuilt, both kept.\n";
}

void SendProjection(unsigned int program, int projectionMatrixLoc)
{
    glUseProgram(program);
    float floats[16];
    glUniformMatrix4fv(projectionMatrixLoc, 1, GL_FALSE, projMatrix.ToFloatsByColumns(floats));
}

void UploadAllRecords()
{
    globalSettings.Upload();
    for (int k = 0; k < kNumLights; k++) {
        lights[k].Upload(k);
    }
}

void AppendToAudit(const LightingRebuild& rebuild)
{
    const char* path = std::getenv("GLINTARA_RELOAD_AUDIT");
    if (path == nullptr || *path == '\0') {
        return;
    }
    FILE* audit = std::fopen(path, "a");
    if (audit == nullptr) {
        return;
    }
    for (unsigned int program : rebuild.deletedPrograms) {
        std::fprintf(audit, "program %u %d\n", program, glIsProgram(program) ? 1 : 0);
    }
    for (unsigned int shader : rebuild.deletedShaders) {
        std::fprintf(audit, "shader %u %d\n", shader, glIsShader(shader) ? 1 : 0);
    }
    std::fclose(audit);
}

}  // namespace

void ReloadShaderText(const std::string& fileText)
{
    const LightingRebuild rebuild = RebuildLightingProgramsFromText(fileText);
    AppendToAudit(rebuild);
    if (rebuild.gouraudRebuilt) {
        SendProjection(PhongPrograms.gouraudProgram, PhongPrograms.gouraud.projectionMatrixLoc);
    }
    if (rebuild.phongRebuilt) {
        SendProjection(PhongPrograms.phongProgram, PhongPrograms.phong.projectionMatrixLoc);
    }
    activeModelviewLoc = gouraudSelected ? PhongPrograms.gouraud.modelviewMatrixLoc
                                         : PhongPrograms.phong.modelviewMatrixLoc;
    if (rebuild.layoutChanged) {
        UploadAllRecords();
    }
    fflush(stderr);
    fputs(ReloadLine(rebuild), stdout);
    fflush(stdout);
}

void ReportShaderFileUnreadable()
{
    fflush(stderr);
    fputs("Vantrel.glsl cannot be read: the current programs are kept.\n", stdout);
    fflush(stdout);
}
