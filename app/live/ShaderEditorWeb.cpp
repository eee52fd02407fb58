// The web page's shader editor hands the demo the whole text of
// Vantrel.glsl: the same rebuild as a saved file on the desktop (the same
// loader, compile, link and layout messages and the one reload line), called
// from the page's script between two frames. The page reads what each build
// reported as the JSON of its records, never from the console's wording.
//
// Part of the web build only, linked straight into the demo (not through a
// library) so that nothing needs to refer to these entry points.
#include <emscripten.h>

#include <string>

#include "app/live/ShaderReload.h"
#include "lighting/BuildRecords.h"
#include "lighting/BuildRecordsJson.h"
#include "lighting/PhongPrograms.h"
#include "lighting/ShaderFileName.h"

namespace {

// The bits the page reads: 1 for the Gouraud program, 2 for the Phong one.
int ProgramBits(bool gouraud, bool phong)
{
    return (gouraud ? 1 : 0) | (phong ? 2 : 0);
}

// The JSON of the latest build, written when first asked for after it.
std::string latestJson;
int latestJsonBuild = 0;

}  // namespace

extern "C" {

// Rebuilds both programs from `length` bytes at `text` (NUL bytes and all),
// and returns the bits of the programs that were rebuilt, so that the page
// can tell which program a link message belongs to. A program is rebuilt
// when a new one took its place; a kept one has the same name as before.
EMSCRIPTEN_KEEPALIVE int glintara_rebuild_shaders(const char* text, int length)
{
    const unsigned int gouraudBefore = PhongPrograms.gouraudProgram;
    const unsigned int phongBefore = PhongPrograms.phongProgram;
    ReloadShaderText(std::string(text, length > 0 ? static_cast<std::size_t>(length) : 0));
    return ProgramBits(PhongPrograms.gouraudProgram != gouraudBefore,
                       PhongPrograms.phongProgram != phongBefore);
}

// The bits of the programs that exist now: after the start-up build, the
// programs that linked.
EMSCRIPTEN_KEEPALIVE int glintara_lighting_programs()
{
    return ProgramBits(PhongPrograms.gouraudProgram != 0, PhongPrograms.phongProgram != 0);
}

// The records of the latest build (the start-up's is build 1) as JSON;
// valid until the next build.
EMSCRIPTEN_KEEPALIVE const char* glintara_build_records()
{
    const LightingBuildRecords& latest = LatestBuildRecords();
    if (latestJson.empty() || latestJsonBuild != latest.build) {
        latestJson = BuildRecordsJson(latest, kShaderFileName);
        latestJsonBuild = latest.build;
    }
    return latestJson.c_str();
}

// The number of builds so far.
EMSCRIPTEN_KEEPALIVE int glintara_build_count()
{
    return LatestBuildRecords().build;
}
}
