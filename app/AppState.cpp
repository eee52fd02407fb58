// Start values of the application state.
#include "app/AppState.h"

// Each start value stands twice, in these definitions and in the reset below, so a change to one
// must be made in both, or tests begin from a different state than the demo.
bool gouraudSelected = true;
int activeModelviewLoc = 0;
bool fillMode = false;
bool cullingOn = true;
bool animationOn = true;
double orbitPhase = 0.0;
double orbitStep = 0.001;
int meshResolution = 4;
bool halfwayOn = false;
bool fresnelOn = false;
double camAzimuth = kStartCamAzimuth;
double camElevation = kStartCamElevation;
double viewZoom = 1.0;
Mat4d viewMatrix;
Mat4d projMatrix;
PhGlobalData globalSettings;
PhLightData lights[kNumLights];
PhMaterialData floorMaterial;
PhMaterialData surfaceMaterial;
PhMaterialData cylinderMaterial;
PhMaterialData orbiterMaterial;
// Both meshes are constructed before main, when no GL context exists, and destroyed after it,
// hence RunGlintara's ForgetGlObjects calls.
GlGeomSphere sphereMesh(6, 6);
GlGeomCylinder cylinderMesh(1, 1, 1);

void ResetAppStateForTesting()
{
    gouraudSelected = true;
    activeModelviewLoc = 0;
    fillMode = false;
    cullingOn = true;
    animationOn = true;
    orbitPhase = 0.0;
    orbitStep = 0.001;
    // Only the number changes: floor and surface buffers keep the n they were built for until the
    // next build.
    meshResolution = 4;
    halfwayOn = false;
    fresnelOn = false;
    camAzimuth = kStartCamAzimuth;
    camElevation = kStartCamElevation;
    viewZoom = 1.0;
    viewMatrix = Mat4d();
    projMatrix = Mat4d();
    globalSettings = PhGlobalData();
    for (PhLightData& light : lights) {
        light = PhLightData();
    }
    floorMaterial = PhMaterialData();
    surfaceMaterial = PhMaterialData();
    cylinderMaterial = PhMaterialData();
    orbiterMaterial = PhMaterialData();
}
