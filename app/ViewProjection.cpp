// The view matrix from the camera's two angles, and the projection made
// anew at every framebuffer resize and sent to both lighting programs.
//
// The projection keeps a 16 by 12 window at the near plane in view: the
// side that is relatively too long for 4:3 grows, the other stays.
#include "app/ViewProjection.h"

#include <GL/glew.h>

#include "app/AppState.h"
#include "app/GlErrors.h"
#include "app/ProgramState.h"
#include "lighting/PhongPrograms.h"

namespace {

constexpr double kEyeDistance = 29.0;
constexpr double kLookAtHeight = 3.5;
constexpr double kNear = 20.0;
constexpr double kFar = 38.0;
constexpr double kBaseHalfWidth = 8.0;
constexpr double kBaseHalfHeight = 6.0;

}  // namespace

FrustumExtents FrustumExtentsFor(int width, int height)
{
    // A minimised window reports a zero side; take it as 1.
    const double W = width == 0 ? 1.0 : static_cast<double>(width);
    const double H = height == 0 ? 1.0 : static_cast<double>(height);
    const double f = (W * kBaseHalfHeight) / (H * kBaseHalfWidth);
    if (f > 1.0) {
        return FrustumExtents{kBaseHalfWidth * f, kBaseHalfHeight};
    }
    return FrustumExtents{kBaseHalfWidth, kBaseHalfHeight / f};
}

Mat4d ProjectionFor(int width, int height)
{
    const FrustumExtents extents = FrustumExtentsFor(width, height);
    Mat4d proj;
    // 2 near / (right - left) with right = -left = X, and so for Y.
    proj.m[0] = kNear / extents.X;
    proj.m[5] = kNear / extents.Y;
    proj.m[10] = -(kFar + kNear) / (kFar - kNear);
    proj.m[11] = -1.0;
    proj.m[14] = -2.0 * kFar * kNear / (kFar - kNear);
    return proj;
}

Mat4d ViewMatrixFor(double azimuth, double elevation)
{
    Mat4d view;
    view.SetIdentity();
    view.Translate(0.0, 0.0, -kEyeDistance);
    view.Rotate(elevation, 1.0, 0.0, 0.0);
    view.Rotate(-azimuth, 0.0, 1.0, 0.0);
    view.Translate(0.0, -kLookAtHeight, 0.0);
    return view;
}

void ComputeViewMatrix()
{
    viewMatrix = ViewMatrixFor(camAzimuth, camElevation);
}

void OnFramebufferResize(GLFWwindow* /*window*/, int width, int height)
{
    glViewport(0, 0, width, height);
    projMatrix = ProjectionFor(width, height);
    // Phong last, so it is the one left in use; the frame loop selects its
    // program anew anyway.
    SendProjection(PhongPrograms.gouraudProgram, PhongPrograms.gouraud.projectionMatrixLoc);
    SendProjection(PhongPrograms.phongProgram, PhongPrograms.phong.projectionMatrixLoc);
    ReportGlErrors();
}
