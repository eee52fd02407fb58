// The scene's lighting records and where their values come from: the
// start values of the global settings, the lights and the materials
// (written here once), the lights' world places, and PlaceLights, which
// maps those places into the records' eye coordinates.
#include "app/SceneRecords.h"

#include "app/AppState.h"
#include "app/ViewProjection.h"

namespace {

// The lights' world places, as one value for the reset.
struct WorldPlaces {
    Vec3d points[3];
    Vec3d spotPosition;
    Vec3d spotDirection;
};

const WorldPlaces startPlaces = {
    {Vec3d(-5.0, 7.0, 0.0), Vec3d(0.0, 7.0, 0.0), Vec3d(5.0, 7.0, 0.0)},
    Vec3d(0.0, 6.0, 4.0),
    Vec3d(0.0, -1.0, -0.5),
};

}  // namespace

Vec3d lightWorldPositions[3] = {startPlaces.points[0], startPlaces.points[1],
                                startPlaces.points[2]};
Vec3d spotWorldPosition = startPlaces.spotPosition;
Vec3d spotWorldDirection = startPlaces.spotDirection;

namespace {

WorldPlaces CurrentWorldPlaces()
{
    return {{lightWorldPositions[0], lightWorldPositions[1], lightWorldPositions[2]},
            spotWorldPosition,
            spotWorldDirection};
}

void PutWorldPlaces(const WorldPlaces& places)
{
    for (int k = 0; k < 3; k++) {
        lightWorldPositions[k] = places.points[k];
    }
    spotWorldPosition = places.spotPosition;
    spotWorldDirection = places.spotDirection;
}

void SetLightColours(PhLightData& light, const Vec3d& ambient, const Vec3d& diffuse,
                     const Vec3d& specular)
{
    light.IsEnabled = true;
    light.AmbientColor = ambient;
    light.DiffuseColor = diffuse;
    light.SpecularColor = specular;
}

void SetMaterial(PhMaterialData& material, const Vec3d& ambient, const Vec3d& diffuse,
                 const Vec3d& specular, float exponent)
{
    material.AmbientColor = ambient;
    material.DiffuseColor = diffuse;
    material.SpecularColor = specular;
    material.SpecularExponent = exponent;
}

}  // namespace

// The fields set-up gives the global settings; the rest keep the record's
// defaults.
void SetStartGlobalSettings()
{
    globalSettings.GlobalAmbientColor = Vec3d(0.1, 0.1, 0.1);
    globalSettings.NumLights = kNumLights;
    globalSettings.UseHalfwayVector = halfwayOn;
}

// The lights' flags, colours and spot settings; the places come from
// PlaceLights.
void SetLightStartFields()
{
    SetLightColours(lights[0], Vec3d(0.1, 0.1, 0.1), Vec3d(0.4, 0.4, 0.4), Vec3d(0.9, 0.9, 0.9));
    SetLightColours(lights[1], Vec3d(0.05, 0.05, 0.0), Vec3d(0.2, 0.2, 0.0), Vec3d(0.7, 0.7, 0.0));
    SetLightColours(lights[2], Vec3d(0.0, 0.1, 0.1), Vec3d(0.0, 0.4, 0.4), Vec3d(0.0, 0.7, 0.7));
    SetLightColours(lights[3], Vec3d(0.0, 0.0, 0.0), Vec3d(0.6, 0.6, 0.6), Vec3d(0.0, 0.0, 0.0));
    lights[3].IsSpotLight = true;
    lights[3].SpotCosCutoff = 0.95f;
    lights[3].SpotExponent = 1.0f;
}

// The CPU side of a freshly started demo: the application state's
// initial values, then what set-up fills in.
void PutSceneStateToStart()
{
    PutAppState(AppStateAtProgramStart());
    PutWorldPlaces(startPlaces);
    ComputeViewMatrix();
    SetStartGlobalSettings();
    SetLightStartFields();
    SetMaterials();
}

void PlaceLights()
{
    for (int k = 0; k < kNumLights; k++) {
        if (k < 3) {
            lights[k].SetPositionFromWorld(viewMatrix, lightWorldPositions[k]);
        } else {
            lights[3].SetPositionFromWorld(viewMatrix, spotWorldPosition);
            lights[3].SpotDirection = viewMatrix.TransformDirection(spotWorldDirection);
            lights[3].SpotDirection.Normalize();
        }
        lights[k].Upload(k);
    }
}

void SetMaterials()
{
    SetMaterial(floorMaterial, Vec3d(0.5, 0.2, 0.2), Vec3d(1.0, 0.4, 0.4), Vec3d(0.8, 0.8, 0.8),
                75.0f);
    SetMaterial(surfaceMaterial, Vec3d(0.5, 0.4, 0.2), Vec3d(1.0, 0.8, 0.4), Vec3d(0.8, 0.8, 0.8),
                50.0f);
    surfaceMaterial.UseFresnel = fresnelOn;
    SetMaterial(cylinderMaterial, Vec3d(0.2, 0.45, 0.2), Vec3d(0.4, 0.9, 0.4), Vec3d(1.0, 1.0, 1.0),
                50.0f);
    SetMaterial(orbiterMaterial, Vec3d(0.3, 0.2, 0.5), Vec3d(0.6, 0.4, 1.0), Vec3d(1.0, 1.0, 1.0),
                100.0f);
}

void ReadInStartState(const std::function<void()>& read)
{
    const AppStateValues running = CurrentAppState();
    const WorldPlaces places = CurrentWorldPlaces();
    PutSceneStateToStart();
    read();
    PutAppState(running);
    PutWorldPlaces(places);
}
