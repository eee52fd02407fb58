// The effects of state changes, and the marks of the changes that wait
// for the next frame.
#include "app/SceneEffects.h"

#include <GL/glew.h>

#include <cfloat>

#include "app/AppState.h"
#include "app/FloorAndSurface.h"
#include "app/GlErrors.h"
#include "app/ProgramState.h"
#include "app/SceneRecords.h"
#include "app/ViewProjection.h"
#include "geometry/PolygonModePlatform.h"

namespace {

// One flag per kind of change, so a change marked many times between frames still runs its effect
// once. A new kind needs its flag, a term in Any, a case in MarkSceneChange and a branch in
// ApplyMarkedSceneChanges; without the term in Any, that change marked alone would be passed over
// by the early return.
struct Marks {
    bool culling = false;
    bool fillMode = false;
    bool mesh = false;
    bool halfway = false;
    bool fresnel = false;
    bool global = false;
    bool lights = false;
    bool view = false;
    bool program = false;
    bool zoom = false;

    bool Any() const
    {
        return culling || fillMode || mesh || halfway || fresnel || global || lights || view ||
               program || zoom;
    }
};
Marks marks;

}  // namespace

void ApplyCulling()
{
    if (cullingOn) {
        glEnable(GL_CULL_FACE);
    } else {
        glDisable(GL_CULL_FACE);
    }
}

void ApplyFillMode()
{
    // The call asks for outlines, the opposite sense of fillMode, hence the negation.
    SetPolygonOutlines(!fillMode);
}

void ApplyMeshResolution()
{
    const int n = meshResolution;
    sphereMesh.SetResolution(n, n);
    cylinderMesh.SetResolution(n, n, n);
}

void RebuildMeshes()
{
    BuildFloorMesh();
    BuildSurfaceMesh();
    ReportGlErrors();
    ApplyMeshResolution();
}

void ApplyHalfway()
{
    // The record holds its own copy of halfwayOn, so the copy must come before the upload or the
    // old choice would be sent.
    globalSettings.UseHalfwayVector = halfwayOn;
    globalSettings.Upload();
}

void ApplyFresnel()
{
    surfaceMaterial.UseFresnel = fresnelOn;
}

void ApplyGlobalSettings()
{
    globalSettings.Upload();
}

void ApplyLights()
{
    PlaceLights();
}

void ApplyView()
{
    // PlaceLights maps the world places through viewMatrix, so the matrix must be new before the
    // lights are placed; otherwise they would stay lit for the previous view.
    ComputeViewMatrix();
    PlaceLights();
}

void ApplyProgramChoice()
{
    SelectActiveModelviewLoc();
}

void ApplyZoom()
{
    RefreshProjection();
}

void ScaleOrbitStep(double factor)
{
    const double next = orbitStep * factor;
    // A NaN product fails both comparisons, so the old step stays. With orbitStep at DBL_MIN, a
    // factor of 0.5 is refused too, while 2.0 is accepted.
    if (next >= DBL_MIN && next <= DBL_MAX) {
        orbitStep = next;
    }
}

void MarkSceneChange(SceneChange change)
{
    switch (change) {
        case SceneChange::Nothing:
            break;
        case SceneChange::Culling:
            marks.culling = true;
            break;
        case SceneChange::FillMode:
            marks.fillMode = true;
            break;
        case SceneChange::Mesh:
            marks.mesh = true;
            break;
        case SceneChange::Halfway:
            marks.halfway = true;
            break;
        case SceneChange::Fresnel:
            marks.fresnel = true;
            break;
        case SceneChange::Global:
            marks.global = true;
            break;
        case SceneChange::Lights:
            marks.lights = true;
            break;
        case SceneChange::View:
            marks.view = true;
            break;
        case SceneChange::Program:
            marks.program = true;
            break;
        case SceneChange::Zoom:
            marks.zoom = true;
            break;
    }
}

bool SceneChangesPending()
{
    return marks.Any();
}

void ApplyMarkedSceneChanges()
{
    if (!marks.Any()) {
        return;
    }
    // Taken first: an effect that marked again would be lost otherwise.
    const Marks now = marks;
    // Cleared before the first effect runs, so a mark made by an effect survives for the next
    // frame.
    marks = Marks();
    if (now.program) {
        ApplyProgramChoice();
    }
    if (now.culling) {
        ApplyCulling();
    }
    if (now.fillMode) {
        ApplyFillMode();
    }
    if (now.mesh) {
        RebuildMeshes();
    }
    // The halfway copy uploads the block, which carries the other changes.
    if (now.halfway) {
        ApplyHalfway();
    } else if (now.global) {
        ApplyGlobalSettings();
    }
    // A new view places every light anyway.
    if (now.view) {
        ApplyView();
    } else if (now.lights) {
        ApplyLights();
    }
    if (now.zoom) {
        ApplyZoom();
    }
    if (now.fresnel) {
        ApplyFresnel();
    }
}

void DiscardSceneChanges()
{
    // No effect runs here, so the caller must itself bring GL and the records in line with the
    // state.
    marks = Marks();
}
