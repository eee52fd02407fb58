// Pointer movements made into arrow-key steps, and the zoom of the
// near-plane window.
#include "app/pointer/PointerOrbit.h"

#include <algorithm>
#include <cmath>

#include "app/AppState.h"
#include "app/SceneEffects.h"
#include "app/ViewTurning.h"
#include "math/Angles.h"

namespace {

// Larger than any real drag: keeps a corrupt movement from looping for
// ages, a step at a time.
constexpr double kLongestMove = 65536.0;

// Movement not yet turned into steps, each within (-4, 4).
double carriedX = 0.0;
double carriedY = 0.0;

// Whole steps in `carried` (towards zero), taken out of it.
long TakeSteps(double& carried)
{
    const double steps = std::trunc(carried / kDragUnitsPerStep);
    carried -= steps * kDragUnitsPerStep;
    return static_cast<long>(steps);
}

void Repeat(long times, void (*turn)())
{
    for (long i = 0; i < times; i++) {
        turn();
    }
}

double ClampedMove(double d)
{
    return std::isfinite(d) ? std::clamp(d, -kLongestMove, kLongestMove) : 0.0;
}

void ZoomTo(double zoom)
{
    const double clamped = std::clamp(zoom, kMinViewZoom, kMaxViewZoom);
    if (clamped == viewZoom) {
        return;
    }
    viewZoom = clamped;
    ApplyZoom();
}

}  // namespace

void DragView(double dx, double dy)
{
    carriedX += ClampedMove(dx);
    carriedY += ClampedMove(dy);
    const long across = TakeSteps(carriedX);
    const long down = TakeSteps(carriedY);
    // Right drags pull the scene's front to the right: the eye goes left.
    Repeat(across > 0 ? across : 0, TurnLeft);
    Repeat(across < 0 ? -across : 0, TurnRight);
    Repeat(down > 0 ? down : 0, TiltUp);
    Repeat(down < 0 ? -down : 0, TiltDown);
}

void ZoomView(double wheelSteps)
{
    if (!std::isfinite(wheelSteps) || wheelSteps == 0.0) {
        return;
    }
    ZoomTo(viewZoom * std::pow(kZoomPerWheelStep, wheelSteps));
}

void ResetView()
{
    carriedX = 0.0;
    carriedY = 0.0;
    SetView(kStartCamAzimuth, kStartCamElevation, 1.0);
}

void SetView(double azimuth, double elevation, double zoom)
{
    if (std::isfinite(azimuth)) {
        camAzimuth = std::remainder(azimuth, kTwoPi);
        // remainder gives [-π, π] already; π itself may come out as -π.
        camAzimuth = std::clamp(camAzimuth, -kPi, kPi);
    }
    if (std::isfinite(elevation)) {
        camElevation = std::clamp(elevation, -kViewElevationLimit, kViewElevationLimit);
    }
    ApplyView();
    if (std::isfinite(zoom)) {
        ZoomTo(zoom);
    }
}
