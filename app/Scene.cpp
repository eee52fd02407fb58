// The scene: its one-time set-up and its reset, the global settings, the
// four lights and four materials, where each object stands, the one
// animation, the light markers, and the whole frame that draws them.
//
// Lights hold eye coordinates, so every change of the view is followed by
// PlaceLights; the spotlight's direction is taken afresh from its world
// direction each time, so no error builds up over many view changes. The
// start values of the records are written here once (SetGlobalSettings,
// SetLightStartFields, SetMaterials, the world places); a panel changes
// the records themselves afterwards, through the parameter table.
#include "app/Scene.h"

#include <GL/glew.h>

#include <cmath>

#include "app/AppState.h"
#include "app/FloorAndSurface.h"
#include "app/GlErrors.h"
#include "app/ProgramState.h"
#include "app/SceneEffects.h"
#include "app/SceneRecords.h"
#include "app/ViewProjection.h"
#include "geometry/PolygonModePlatform.h"
#include "lighting/PhongPrograms.h"
#include "math/Angles.h"

namespace {

// Gouraud or Phong as selected; 0 when the shader file built no such
// program.
GLuint SelectedProgram()
{
    return gouraudSelected ? PhongPrograms.gouraudProgram : PhongPrograms.phongProgram;
}

// With no program in use a uniform has nowhere to go, and each call would
// only raise a GL error: every draw of every frame would print one and
// scroll the compile log, the one text that says what to fix, away.
void SendModelview(const Mat4d& modelview)
{
    float floats[16];
    modelview.ToFloatsByColumns(floats);
    if (SelectedProgram() != 0) {
        glUniformMatrix4fv(activeModelviewLoc, 1, GL_FALSE, floats);
    }
    NoteOutlineModelview(floats);
}

void AdvanceAnimation()
{
    if (!animationOn) {
        return;
    }
    orbitPhase += orbitStep;
    if (orbitPhase >= 1.0) {
        // The integer part, not just 1: the step may exceed 1.
        orbitPhase -= std::floor(orbitPhase);
    }
}

}  // namespace

void SetupScene()
{
    InitFloorAndSurfaceArrays();
    RebuildMeshes();
    sphereMesh.InitializeAttribLocations(phPositionLocation, phNormalLocation, phTexCoordsLocation);
    cylinderMesh.InitializeAttribLocations(phPositionLocation, phNormalLocation,
                                           phTexCoordsLocation);
    ReportGlErrors();
    ComputeViewMatrix();
    ReportGlErrors();
    BuildLightingPrograms();
    SelectActiveModelviewLoc();
    SetStartGlobalSettings();
    globalSettings.Upload();
    SetLightStartFields();
    PlaceLights();
    SetMaterials();
    ReportGlErrors();
}

void ResetSceneToStart()
{
    DiscardSceneChanges();
    PutSceneStateToStart();
    RebuildMeshes();
    SelectActiveModelviewLoc();
    globalSettings.Upload();
    PlaceLights();
    ApplyCulling();
    ApplyFillMode();
    // The projection at zoom 1 for the framebuffer's size.
    ApplyZoom();
}

void DrawFloor()
{
    glBindVertexArray(sceneVao[kFloorMesh]);
    // The floor's vertex array has no normals: the constant one is up.
    glVertexAttrib3f(phNormalLocation, 0.0f, 1.0f, 0.0f);
    floorMaterial.Upload();
    SendModelview(viewMatrix);
    DrawFloorStrips();
}

void DrawWavySurface()
{
    glBindVertexArray(sceneVao[kSurfaceMesh]);
    Mat4d modelview = viewMatrix;
    modelview.Translate(2.5, 0.65, 2.5);
    modelview.Scale(0.4, 0.5, 0.4);
    surfaceMaterial.Upload();
    SendModelview(modelview);
    DrawSurfaceStrips();
}

void DrawAnimatedObjects()
{
    AdvanceAnimation();

    Mat4d base = viewMatrix;
    base.Translate(-2.5, 2.0, -2.5);

    cylinderMaterial.Upload();
    Mat4d first = base;
    first.Translate(0.0, 0.0, 0.3);
    first.Rotate(-kPi / 6.0, 0.0, 0.0, 1.0);
    first.Scale(0.4, 2.0, 0.2);
    SendModelview(first);
    cylinderMesh.Render();

    Mat4d second = base;
    second.Translate(0.0, 0.0, -0.3);
    second.Rotate(kPi / 6.0, 0.0, 0.0, 1.0);
    second.Scale(0.4, 2.0, 0.2);
    SendModelview(second);
    cylinderMesh.Render();

    orbiterMaterial.Upload();
    Mat4d orbiter = base;
    orbiter.Rotate(2.0 * kPi * orbitPhase, 0.0, 1.0, 0.0);
    orbiter.Translate(0.0, 0.0, 1.8);
    orbiter.Scale(0.5, 0.2, 1.0);
    SendModelview(orbiter);
    sphereMesh.Render();
}

void DrawLightMarkers()
{
    for (int k = 0; k < 3; k++) {
        if (!lights[k].IsEnabled) {
            continue;
        }
        Mat4d marker = viewMatrix;
        marker.Translate(lightWorldPositions[k]);
        marker.Scale(0.2, 0.2, 0.2);
        SendModelview(marker);
        // The marker glows in the light's diffuse colour and takes no
        // light itself.
        const Vec3d& glow = lights[k].DiffuseColor;
        glVertexAttrib3f(phEmissiveColorLocation, static_cast<float>(glow.x),
                         static_cast<float>(glow.y), static_cast<float>(glow.z));
        glVertexAttrib3f(phAmbientColorLocation, 0.0f, 0.0f, 0.0f);
        glVertexAttrib3f(phDiffuseColorLocation, 0.0f, 0.0f, 0.0f);
        glVertexAttrib3f(phSpecularColorLocation, 0.0f, 0.0f, 0.0f);
        glVertexAttrib1f(phSpecularExponentLocation, 0.0f);
        glVertexAttrib1f(phUseFresnelLocation, 0.0f);
        sphereMesh.Render();
    }
}

void BeginFrame()
{
    const float clearColor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    const float clearDepth = 1.0f;
    glClearBufferfv(GL_COLOR, 0, clearColor);
    glClearBufferfv(GL_DEPTH, 0, &clearDepth);
    glUseProgram(SelectedProgram());
}

namespace {

// Set while a view (split, probe) draws the frame instead; null otherwise,
// so the frame without a view is exactly the plain one.
void (*frameView)() = nullptr;

}  // namespace

void SetFrameView(void (*view)())
{
    frameView = view;
}

void DrawSceneFrame()
{
    ApplyMarkedSceneChanges();
    if (frameView != nullptr) {
        frameView();
        return;
    }
    DrawSelectedProgramFrame();
}

void DrawSelectedProgramFrame()
{
    BeginFrame();
    if (SelectedProgram() == 0) {
        // Nothing to draw with: WebGL refuses every such draw, and a
        // desktop compatibility context would draw the meshes untransformed
        // with its fixed function, a picture of nothing in the scene. The
        // frame is the clear, and the animation goes on as if it were drawn.
        AdvanceAnimation();
        ReportGlErrors();
        return;
    }
    DrawFloor();
    DrawWavySurface();
    ReportGlErrors();
    DrawAnimatedObjects();
    DrawLightMarkers();
    ReportGlErrors();
}
