// One angle step of the camera, as the arrow keys take it.
#include "app/ViewTurning.h"

#include <algorithm>

#include "app/AppState.h"
#include "app/SceneEffects.h"
#include "math/Angles.h"

namespace {

constexpr double kAngleStep = 0.01;

}  // namespace

void TurnRight()
{
    camAzimuth += kAngleStep;
    // One correction is enough while the angle starts within ±π: 3.14 steps to 3.15 and wraps to
    // about -3.133, the same direction.
    if (camAzimuth > kPi) {
        camAzimuth -= kTwoPi;
    }
    ApplyView();
}

void TurnLeft()
{
    camAzimuth -= kAngleStep;
    if (camAzimuth < -kPi) {
        camAzimuth += kTwoPi;
    }
    ApplyView();
}

void TiltDown()
{
    // From -1.515 a full step would reach -1.525, so the angle stops at the limit.
    camElevation = std::max(camElevation - kAngleStep, -kViewElevationLimit);
    ApplyView();
}

void TiltUp()
{
    camElevation = std::min(camElevation + kAngleStep, kViewElevationLimit);
    ApplyView();
}
