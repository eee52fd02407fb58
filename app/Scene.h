// The scene: set-up, global settings, four lights, four materials, the
// placing of the objects, the animation and the light markers.
#pragma once

void SetupScene();
void PlaceLights();
void SetMaterials();
void ApplyMeshResolution();
// Draws the floor with the identity model transform and its material.
void DrawFloor();
void DrawAnimatedObjects();
void DrawLightMarkers();
// One whole frame without the swap: clear, select program, draw all,
// check errors.
void DrawSceneFrame();
