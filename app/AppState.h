// The demo's application state: module-level variables shared by the
// frame loop, the keyboard, the view and the scene, with their start values
// in AppState.cpp.
#pragma once

#include "geometry/GlGeomCylinder.h"
#include "geometry/GlGeomSphere.h"
#include "lighting/PhongRecords.h"
#include "math/LinearR4.h"

constexpr int kNumLights = 4;
constexpr int kMinMeshResolution = 3;
constexpr int kMaxMeshResolution = 80;
constexpr double kStartCamAzimuth = 0.0;
constexpr double kStartCamElevation = 0.25;

extern bool gouraudSelected;
extern int activeModelviewLoc;
extern bool fillMode;
extern bool cullingOn;
extern bool animationOn;
extern double orbitPhase;
extern double orbitStep;
extern int meshResolution;
extern bool halfwayOn;
extern bool fresnelOn;
extern double camAzimuth;
extern double camElevation;
// How much larger than at the start the scene shows: the near-plane window
// is the framebuffer's divided by it.
extern double viewZoom;
extern Mat4d viewMatrix;
extern Mat4d projMatrix;
extern PhGlobalData globalSettings;
extern PhLightData lights[kNumLights];
extern PhMaterialData floorMaterial;
extern PhMaterialData surfaceMaterial;
extern PhMaterialData cylinderMaterial;
extern PhMaterialData orbiterMaterial;
extern GlGeomSphere sphereMesh;
extern GlGeomCylinder cylinderMesh;

// Puts every variable above back to its start value (CPU side only; GL
// objects are kept). Tests use it between cases.
void ResetAppStateForTesting();
