// The scene: set-up and reset, the placing of the objects, the animation,
// the light markers and the frame. Its records and their start values are
// app/SceneRecords.h, the effects of changes app/SceneEffects.h; both are
// included here, so this header is the whole of the scene's interface.
#pragma once

#include "app/SceneEffects.h"
#include "app/SceneRecords.h"

void SetupScene();
// The scene's reset: every variable of the application state, the
// lights' world places, the lighting records and the materials back to
// how set-up leaves them, and with them the view matrix, the meshes, the
// uniform buffer, culling, polygon mode and the projection (for the last
// framebuffer size). No GL object is made; marked changes are dropped.
void ResetSceneToStart();
// Draws the floor with the identity model transform and its material.
void DrawFloor();
// Binds the surface's vertex array, sets its material and model-view
// matrix and draws its strips; the vertex array stays bound.
void DrawWavySurface();
void DrawAnimatedObjects();
void DrawLightMarkers();
// The start of every frame: clear colour and depth, make the selected
// lighting program current (0 when it failed to build).
void BeginFrame();
// One whole frame without the swap: the marked changes applied, clear,
// select program, draw all, check errors. With no program (the shader file
// broken at start-up) the frame is the clear and the animation step only.
void DrawSceneFrame();
