// The scene: set-up, global settings, four lights, four materials, the
// placing of the objects, the animation and the light markers.
#pragma once

#include "lighting/PhongRecords.h"
#include "math/LinearR4.h"

// World positions of the point lights 0 to 2, where their markers stand,
// and the spotlight's world position and direction: PlaceLights maps them
// to eye coordinates. Their values come from the parameter table
// (app/params/Parameters.h), which SetSceneStartRecords starts them from.
extern Vec3d lightWorldPositions[3];
extern Vec3d spotWorldPosition;
extern Vec3d spotWorldDirection;

// What SetMaterials copies into the four materials, in the order floor,
// wavy surface, cylinders, ellipsoid; the surface's UseFresnel is
// fresnelOn instead. Held by the parameter table like the positions.
enum SceneMaterial : int { kFloorMaterial, kSurfaceMaterial, kCylinderMaterial, kOrbiterMaterial };
constexpr int kNumMaterials = 4;
extern PhMaterialData materialValues[kNumMaterials];

void SetupScene();
// The part of SetupScene after the lighting programs are built: the
// selected model-view location, the global settings and the four lights
// filled and uploaded, the materials filled. Tests call it again to go back
// to the start state without making new GL objects.
void SetSceneStartRecords();
void PlaceLights();
// PlaceLights for light k alone: its eye-space place, then its upload.
void PlaceLight(int k);
void SetMaterials();
void ApplyMeshResolution();
// Draws the floor with the identity model transform and its material.
void DrawFloor();
// Binds the surface's vertex array, sets its material and model-view
// matrix and draws its strips; the vertex array stays bound.
void DrawWavySurface();
void DrawAnimatedObjects();
void DrawLightMarkers();
// The start of every frame: clear colour and depth, make the selected
// lighting program current.
void BeginFrame();
// One whole frame without the swap: the parameter changes applied, then
// the frame view's frame when one is set, else DrawSelectedProgramFrame.
void DrawSceneFrame();
// Clear, select program, draw all, check errors: the frame of one program.
void DrawSelectedProgramFrame();
// A function that draws the whole frame in place of the plain one (the
// views of app/views/ set it); nullptr for the plain frame.
void SetFrameView(void (*view)());
