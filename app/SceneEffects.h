// One function per effect of a change of the application state: what GL
// (or a copy kept in a lighting record) must do so the next frame shows
// the new value. The keys, the pointer, the parameter table, the panels
// and the page all change the state and then call these, so an effect is
// written once however the value was changed.
//
// A key acts at once, inside its callback. The parameter table, whose
// values a panel may drag many times a frame, marks its changes instead
// and the frame applies each marked effect once at its start
// (ApplyMarkedSceneChanges, called by DrawSceneFrame).
#pragma once

// With n = meshResolution: SetResolution(n, n) on the sphere and
// SetResolution(n, n, n) on the cylinder, which rebuild at their next draw.
void ApplyMeshResolution();
// Culling on or off as cullingOn says.
void ApplyCulling();
// Outlines or filled polygons as fillMode says.
void ApplyFillMode();
// The floor and the surface rebuilt for meshResolution, the GL errors
// checked, then the sphere's and cylinder's resolution (ApplyMeshResolution).
void RebuildMeshes();
// halfwayOn copied into globalSettings, which are uploaded.
void ApplyHalfway();
// fresnelOn copied into surfaceMaterial; it reaches the shaders when the
// surface is next drawn. No other field of the material changes.
void ApplyFresnel();
// The whole global-settings block uploaded (keys S, E, A, D, V and any
// unlisted key).
void ApplyGlobalSettings();
// Every light placed for the view and uploaded: a light switched on or
// off, moved or recoloured (the markers follow IsEnabled when drawn).
void ApplyLights();
// The view matrix for camAzimuth and camElevation, then every light
// re-placed for it.
void ApplyView();
// activeModelviewLoc for gouraudSelected; the frame uses the program.
void ApplyProgramChoice();
// The projection for viewZoom at the last framebuffer size.
void ApplyZoom();

// orbitStep times `factor`, unless the product would leave the normal,
// finite, positive doubles: the phase never becomes NaN (an infinite step)
// and the animation can always be sped up again (a zero step could not).
void ScaleOrbitStep(double factor);

// Which effect a marked change waits for.
enum class SceneChange {
    Nothing,  // read as it is by the next frame
    Culling,
    FillMode,
    Mesh,
    Halfway,
    Fresnel,
    Global,
    Lights,
    View,
    Program,
    Zoom,
};

void MarkSceneChange(SceneChange change);
// True while a marked change waits for the next frame.
bool SceneChangesPending();
// Every marked effect once, in a fixed order; nothing when none is marked.
void ApplyMarkedSceneChanges();
// Forgets the marks without applying them (the scene's reset does all).
void DiscardSceneChanges();
