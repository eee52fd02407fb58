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
// One whole frame without the swap: the marked changes applied, then the
// frame view's frame when one is set, else DrawSelectedProgramFrame.
void DrawSceneFrame();
// Clear, select program, draw all, check errors: the frame of one program.
void DrawSelectedProgramFrame();
// A function that draws the whole frame in place of the plain one (the
// views of app/views/ set it); nullptr for the plain frame.
void SetFrameView(void (*view)());
