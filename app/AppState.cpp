// Start values of the application state, each written here only.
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

AppStateValues CurrentAppState()
{
    AppStateValues v{gouraudSelected,
                     activeModelviewLoc,
                     fillMode,
                     cullingOn,
                     animationOn,
                     orbitPhase,
                     orbitStep,
                     meshResolution,
                     halfwayOn,
                     fresnelOn,
                     camAzimuth,
                     camElevation,
                     viewZoom,
                     viewMatrix,
                     projMatrix,
                     globalSettings,
                     {},
                     floorMaterial,
                     surfaceMaterial,
                     cylinderMaterial,
                     orbiterMaterial};
    for (int k = 0; k < kNumLights; k++) {
        v.lights[k] = lights[k];
    }
    return v;
}

void PutAppState(const AppStateValues& v)
{
    gouraudSelected = v.gouraudSelected;
    activeModelviewLoc = v.activeModelviewLoc;
    fillMode = v.fillMode;
    cullingOn = v.cullingOn;
    animationOn = v.animationOn;
    orbitPhase = v.orbitPhase;
    orbitStep = v.orbitStep;
    meshResolution = v.meshResolution;
    halfwayOn = v.halfwayOn;
    fresnelOn = v.fresnelOn;
    camAzimuth = v.camAzimuth;
    camElevation = v.camElevation;
    viewZoom = v.viewZoom;
    viewMatrix = v.viewMatrix;
    projMatrix = v.projMatrix;
    globalSettings = v.globalSettings;
    for (int k = 0; k < kNumLights; k++) {
        lights[k] = v.lights[k];
    }
    floorMaterial = v.floorMaterial;
    surfaceMaterial = v.surfaceMaterial;
    cylinderMaterial = v.cylinderMaterial;
    orbiterMaterial = v.orbiterMaterial;
}

const AppStateValues& AppStateAtProgramStart()
{
    // Taken during static initialisation, after the definitions above in
    // this file (so from their initialisers), before main changes any.
    static const AppStateValues start = CurrentAppState();
    return start;
}

namespace {

// Forces the copy before main: a function-local static alone would be taken
// at its first use, after the demo had changed the state.
const AppStateValues& startTaken = AppStateAtProgramStart();

}  // namespace
