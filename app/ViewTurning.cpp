// One angle step of the camera, as the arrow keys take it.
#include "app/ViewTurning.h"

#include <algorithm>

#include "app/AppState.h"
#include "app/Scene.h"
#include "app/ViewProjection.h"
#include "math/Angles.h"

namespace {

constexpr double kAngleStep = 0.01;

// The lights' eye coordinates depend on the view.
void TurnView()
{
    ComputeViewMatrix();
    PlaceLights();
}

}  // namespace

void TurnRight()
{
    camAzimuth += kAngleStep;
    if (camAzimuth > kPi) {
        camAzimuth -= kTwoPi;
    }
    TurnView();
}

void TurnLeft()
{
    camAzimuth -= kAngleStep;
    if (camAzimuth < -kPi) {
        camAzimuth += kTwoPi;
    }
    TurnView();
}

void TiltDown()
{
    camElevation = std::max(camElevation - kAngleStep, -kViewElevationLimit);
    TurnView();
}

void TiltUp()
{
    camElevation = std::min(camElevation + kAngleStep, kViewElevationLimit);
    TurnView();
}
