// The probe: for one pixel of the drawing buffer, what was drawn there and
// why. The surface comes from the picking pass (ProbePick.h); the lighting
// model's terms at its point (lighting/LightingModel.h) with the current
// records; the colour the frame holds there, read back; and their
// difference.
#pragma once

#include <string>

#include "app/views/ProbePick.h"
#include "lighting/LightingModel.h"
#include "lighting/PhongRecords.h"
#include "math/LinearR4.h"

enum class ProbeObject {
    kNone,  // "no surface at this pixel": the background, or off every outline
    kFloor,
    kWavySurface,
    kCylinders,
    kEllipsoid,
    kLightMarker,
};

struct ProbeResult {
    bool answered = false;  // false: `problem` says why there is no answer
    std::string problem;
    int x = 0;  // the pixel, from the drawing buffer's top left
    int y = 0;
    int width = 0;  // the drawing buffer's size
    int height = 0;
    bool gouraud = false;  // which program drew the pixel
    ProbeObject object = ProbeObject::kNone;
    int marker = 0;  // the light whose marker it is, for kLightMarker
    Vec3d clearColor;
    // Of a surface only:
    Vec3d eyePosition;
    Vec3d normal;  // of unit length, or zero when degenerateNormal
    bool degenerateNormal = false;
    PhMaterialData material;
    LightingTerms terms;
    // Of every answer: the colour the frame holds at the pixel (0..1), and
    // drawn minus model per channel in units of 1/255 (for no surface, the
    // clear colour is the model).
    Vec3d drawn;
    Vec3d difference;
    // With the difference view on: its count of differing pixels, the
    // pixels compared and the reference's state ("built", ...).
    bool differenceView = false;
    long differingPixels = 0;
    long comparedPixels = 0;
    std::string reference;
};

// The name of the object as the probe says it: "floor", "light marker 1".
std::string ProbeObjectName(const ProbeResult& result);

// Probes pixel (x, y) of the frame drawn last, before its swap (the back
// buffer still holds it). Needs both lighting programs built. With the
// split view on, `splitColumn` is the divider's column: pixels left of it
// were drawn by the Gouraud program. Pass -1 without the split.
ProbeResult ProbePixel(int x, int y, int splitColumn);

// The answer for the surface the picking pass found at `result`'s pixel,
// whose drawn colour is already read: which object it is, the model's
// terms at its point and the difference. ProbePixel's last step, apart so
// that a sample the scene hardly ever gives (a normal of zero length) can
// be handed to it directly.
void AnswerPickedSurface(const PickedSurface& picked, ProbeResult& result);

// The drawn colour taken from another picture of the same frame (the
// difference view's learner picture, while the drawing buffer holds the
// heat map), the difference recomputed from it.
void ReplaceDrawnColour(ProbeResult& result, const Vec3d& drawn);
