// The probe joins three readings of one frame: the picking pass for the
// surface, the lighting model at that surface's point with the records the
// frame was drawn with, and the frame's own colour at the pixel. The
// scene's draws hand the picking pass only a group (the cylinders and the
// ellipsoid are drawn together, so are the markers): the material colour
// it read tells the cylinders from the ellipsoid, the nearest marker centre
// tells the markers apart.
#include "app/views/Probe.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>

#include "app/AppState.h"
#include "app/Scene.h"
#include "lighting/PhongPrograms.h"

namespace {

// The scene's clear colour (app/Scene.cpp BeginFrame).
const Vec3d kClearColor(0.0, 0.0, 0.0);

double DistanceSq(const Vec3d& a, const Vec3d& b)
{
    const Vec3d d(a.x - b.x, a.y - b.y, a.z - b.z);
    return d.NormSq();
}

// Whether the material colour the picking pass read is `material`'s, as
// the float GL held it.
bool SameDiffuse(const Vec3d& read, const PhMaterialData& material)
{
    const Vec3d& d = material.DiffuseColor;
    return static_cast<float>(d.x) == static_cast<float>(read.x) &&
           static_cast<float>(d.y) == static_cast<float>(read.y) &&
           static_cast<float>(d.z) == static_cast<float>(read.z);
}

// The enabled point light whose marker centre is nearest the point.
int NearestMarker(const Vec3d& eyePosition)
{
    int nearest = 0;
    double best = -1.0;
    for (int k = 0; k < 3; k++) {
        if (!lights[k].IsEnabled) {
            continue;
        }
        const double d = DistanceSq(viewMatrix.TransformPoint(lightWorldPositions[k]), eyePosition);
        if (best < 0.0 || d < best) {
            best = d;
            nearest = k;
        }
    }
    return nearest;
}

// A marker's material as DrawLightMarkers sets it: it glows in its light's
// diffuse colour and takes no light.
PhMaterialData MarkerMaterial(int k)
{
    PhMaterialData m;
    m.EmissiveColor = lights[k].DiffuseColor;
    return m;
}

void IdentifyObject(const PickedSurface& picked, ProbeResult& result)
{
    switch (picked.group) {
        case kPickFloor:
            result.object = ProbeObject::kFloor;
            result.material = floorMaterial;
            break;
        case kPickWavySurface:
            result.object = ProbeObject::kWavySurface;
            result.material = surfaceMaterial;
            break;
        case kPickAnimatedObjects: {
            const bool ellipsoid = SameDiffuse(picked.diffuse, orbiterMaterial) &&
                                   !SameDiffuse(picked.diffuse, cylinderMaterial);
            result.object = ellipsoid ? ProbeObject::kEllipsoid : ProbeObject::kCylinders;
            result.material = ellipsoid ? orbiterMaterial : cylinderMaterial;
            break;
        }
        case kPickLightMarkers:
            result.object = ProbeObject::kLightMarker;
            result.marker = NearestMarker(picked.eyePosition);
            result.material = MarkerMaterial(result.marker);
            break;
        case kPickNothing:
            result.object = ProbeObject::kNone;
            break;
    }
}

Vec3d DrawnColorAt(int x, int glY)
{
    unsigned char rgba[4] = {0, 0, 0, 0};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, glY, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return Vec3d(rgba[0] / 255.0, rgba[1] / 255.0, rgba[2] / 255.0);
}

// The model's terms at the picked point with the frame's records.
void EvaluateTerms(const PickedSurface& picked, ProbeResult& result)
{
    // The model may read up to phMaxNumLights records; the scene has four.
    PhLightData allLights[phMaxNumLights];
    std::copy(lights, lights + kNumLights, allLights);
    result.eyePosition = picked.eyePosition;
    result.terms = EvaluateLightingModel(globalSettings, allLights, result.material,
                                         picked.eyePosition, picked.eyeNormal);
    result.normal = result.terms.normal;
    result.degenerateNormal = result.terms.degenerateNormal;
}

Vec3d DifferenceIn255ths(const Vec3d& drawn, const Vec3d& model)
{
    return Vec3d((drawn.x - model.x) * 255.0, (drawn.y - model.y) * 255.0,
                 (drawn.z - model.z) * 255.0);
}

}  // namespace

std::string ProbeObjectName(const ProbeResult& result)
{
    switch (result.object) {
        case ProbeObject::kFloor:
            return "floor";
        case ProbeObject::kWavySurface:
            return "wavy surface";
        case ProbeObject::kCylinders:
            return "cylinders";
        case ProbeObject::kEllipsoid:
            return "ellipsoid";
        case ProbeObject::kLightMarker:
            return "light marker " + std::to_string(result.marker);
        case ProbeObject::kNone:
            break;
    }
    return "no surface at this pixel";
}

ProbeResult ProbePixel(int x, int y, int splitColumn)
{
    ProbeResult result;
    result.x = x;
    result.y = y;
    result.clearColor = kClearColor;
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    result.width = viewport[2];
    result.height = viewport[3];
    if (x < 0 || y < 0 || x >= result.width || y >= result.height) {
        result.problem = "pixel " + std::to_string(x) + "," + std::to_string(y) +
                         " lies outside the " + std::to_string(result.width) + "x" +
                         std::to_string(result.height) + " drawing buffer";
        return result;
    }
    if (PhongPrograms.gouraudProgram == 0 || PhongPrograms.phongProgram == 0) {
        result.problem = "the probe needs both lighting programs built";
        return result;
    }
    result.gouraud = splitColumn >= 0 ? x < splitColumn : gouraudSelected;
    const int glY = result.height - 1 - y;
    result.drawn = DrawnColorAt(viewport[0] + x, viewport[1] + glY);

    PickedSurface picked;
    const char* problem = nullptr;
    if (!PickSurfaceAt(x, glY, picked, problem)) {
        result.problem = problem;
        return result;
    }
    AnswerPickedSurface(picked, result);
    return result;
}

void AnswerPickedSurface(const PickedSurface& picked, ProbeResult& result)
{
    result.answered = true;
    IdentifyObject(picked, result);
    if (result.object == ProbeObject::kNone) {
        result.difference = DifferenceIn255ths(result.drawn, result.clearColor);
        return;
    }
    EvaluateTerms(picked, result);
    result.difference = DifferenceIn255ths(result.drawn, result.terms.clamped);
}

void ReplaceDrawnColour(ProbeResult& result, const Vec3d& drawn)
{
    result.drawn = drawn;
    const Vec3d& model =
        result.object == ProbeObject::kNone ? result.clearColor : result.terms.clamped;
    result.difference = DifferenceIn255ths(drawn, model);
}
