// The demo's application state: module-level variables shared by the
// frame loop, the keyboard, the view and the scene. Their initialisers in
// AppState.cpp are the one place their start values are written; the
// scene's reset puts them back from a copy taken at program start.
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

// Every variable above but the two meshes, as one value: what the scene's
// reset puts back and what the parameter table reads its start values
// from without disturbing the running demo.
struct AppStateValues {
    bool gouraudSelected;
    int activeModelviewLoc;
    bool fillMode;
    bool cullingOn;
    bool animationOn;
    double orbitPhase;
    double orbitStep;
    int meshResolution;
    bool halfwayOn;
    bool fresnelOn;
    double camAzimuth;
    double camElevation;
    double viewZoom;
    Mat4d viewMatrix;
    Mat4d projMatrix;
    PhGlobalData globalSettings;
    PhLightData lights[kNumLights];
    PhMaterialData floorMaterial;
    PhMaterialData surfaceMaterial;
    PhMaterialData cylinderMaterial;
    PhMaterialData orbiterMaterial;
};

AppStateValues CurrentAppState();
void PutAppState(const AppStateValues& values);
// The values every variable had when the process started.
const AppStateValues& AppStateAtProgramStart();
