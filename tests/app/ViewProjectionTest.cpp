// The camera and the projection: the near-plane window and matrix for
// each framebuffer shape, the eye point for a few camera angles, and the
// projection as both lighting programs hold it after a resize.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cmath>

#include "app/AppState.h"
#include "app/ViewProjection.h"
#include "lighting/PhongPrograms.h"
#include "math/Angles.h"
#include "tests/app/SceneTestSetup.h"

namespace {

// Pi / 2 less 0.05 radians. Straight above, the line of sight would be parallel to world up, which
// would leave the camera's sideways direction undefined.
constexpr double kElevationLimit = 1.5207963267948965;

// A framebuffer size with the half extents expected for the near-plane window: 8 and 6 stand for a
// window 16 wide and 12 high.
struct ProjectionCase {
    int width;
    int height;
    double X;
    double Y;
};

// One extent keeps its base value and the other grows with the shape: 600x800 gives 8 * 800 / 600
// = 32 / 3. A side of 0 counts as 1, so 1000x0 gives 6 * 1000 = 6000 across and 0x1000 gives 8 *
// 1000 = 8000 upward.
const ProjectionCase projectionCases[] = {
    {800, 600, 8.0, 6.0},
    {1600, 600, 16.0, 6.0},       // wider: only the horizontal extent grows
    {600, 800, 8.0, 32.0 / 3.0},  // taller: only the vertical extent grows
    {0, 0, 8.0, 8.0},             // minimised: both sides taken as 1
    {1000, 0, 8.0 * 1000 * 6 / 8, 6.0},
    {0, 1000, 8.0, 6.0 * 1000 * 8 / 6},
};

// Checks all sixteen elements in GL's column-major order, for a near plane at 20 and a far plane
// at 38. The window is centred on the axis, so elements 8 and 9 are 0 like the rest of the default
// cases.
void ExpectPerspectiveFor(const Mat4d& m, double X, double Y)
{
    for (int i = 0; i < 16; i++) {
        double expected = 0.0;
        switch (i) {
            case 0:
                expected = 20.0 / X;
                break;
            case 5:
                expected = 20.0 / Y;
                break;
            case 10:
                // -(38 + 20) / (38 - 20) = -58 / 18.
                expected = -29.0 / 9.0;
                break;
            case 11:
                // Puts the negated eye-space z into w, which makes the later division a
                // perspective one.
                expected = -1.0;
                break;
            case 14:
                // -2 * 38 * 20 / (38 - 20) = -1520 / 18.
                expected = -760.0 / 9.0;
                break;
            default:
                break;
        }
        EXPECT_DOUBLE_EQ(m.m[i], expected) << "m[" << i << "]";
    }
}

TEST(ProjectionTest, NearPlaneWindowAndMatrixForEachShape)
{
    for (const ProjectionCase& c : projectionCases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        const FrustumExtents extents = FrustumExtentsFor(c.width, c.height);
        EXPECT_DOUBLE_EQ(extents.X, c.X);
        EXPECT_DOUBLE_EQ(extents.Y, c.Y);
        ExpectPerspectiveFor(ProjectionFor(c.width, c.height), c.X, c.Y);
    }
    // Plain numbers for the start size, which do not depend on the table: 20 / 8 and 20 / 6.
    EXPECT_DOUBLE_EQ(ProjectionFor(800, 600).m[0], 2.5);
    EXPECT_DOUBLE_EQ(ProjectionFor(800, 600).m[5], 20.0 / 6.0);
}

TEST(ProjectionTest, TheSixteenByTwelveWindowAlwaysFits)
{
    // The sizes lie on both sides of the 4:3 shape, one pixel off it and far from it, so each
    // extent gets its turn to grow.
    for (int width : {1, 3, 799, 800, 801, 4000}) {
        for (int height : {1, 2, 599, 600, 601, 3000}) {
            const FrustumExtents e = FrustumExtentsFor(width, height);
            EXPECT_GE(e.X, 8.0);
            EXPECT_GE(e.Y, 6.0);
            // At least one extent must be exactly its base value; otherwise the window would be
            // larger than it needs to be. At 800x600 both are.
            EXPECT_TRUE(e.X == 8.0 || e.Y == 6.0) << width << "x" << height;
            // The near-plane window has the framebuffer's shape.
            EXPECT_NEAR(e.X / e.Y, static_cast<double>(width) / height, 1e-12 * e.X / e.Y);
        }
    }
}

void ExpectNear(const Vec3d& v, const Vec3d& expected, double tolerance)
{
    EXPECT_NEAR(v.x, expected.x, tolerance);
    EXPECT_NEAR(v.y, expected.y, tolerance);
    EXPECT_NEAR(v.z, expected.z, tolerance);
}

struct CameraCase {
    double azimuth;
    double elevation;
};

// Includes both ends of the elevation range, a level view, and azimuths of half a turn in each
// direction.
const CameraCase cameraCases[] = {
    {0.0, 0.25},
    {kPi / 2, 0.25},
    {kPi / 2, 0.0},
    {0.0, kElevationLimit},
    {0.0, -kElevationLimit},
    {-kPi, 0.1},
    {kPi, -0.7},
    {-2.0, kElevationLimit},
};

TEST(ViewMatrixTest, EyeAndPointLookedAtForCameraAngles)
{
    for (const CameraCase& c : cameraCases) {
        SCOPED_TRACE(testing::Message()
                     << "azimuth " << c.azimuth << ", elevation " << c.elevation);
        const Mat4d view = ViewMatrixFor(c.azimuth, c.elevation);
        EXPECT_TRUE(view.IsAffine());
        const double e = c.elevation;
        // The eye moves on a sphere of radius 29 around (0, 3.5, 0). Azimuth 0 with elevation 0.25
        // puts it at about (0, 10.67, 28.10).
        const Vec3d eye(29 * std::cos(e) * std::sin(c.azimuth), 3.5 + 29 * std::sin(e),
                        29 * std::cos(e) * std::cos(c.azimuth));
        ExpectNear(view.TransformPoint(eye), Vec3d(0, 0, 0), 1e-12);
        // The point looked at lies straight ahead at 29, halfway between the near plane at 20 and
        // the far plane at 38.
        ExpectNear(view.TransformPoint(Vec3d(0, 3.5, 0)), Vec3d(0, 0, -29), 1e-12);
        // No roll: world up stays up on the screen, even at the limit.
        const Vec3d up = view.TransformDirection(Vec3d(0, 1, 0));
        EXPECT_NEAR(up.x, 0.0, 1e-15);
        // The value is the cosine of the elevation. At the limit that is sin(0.05), about 0.04998,
        // hence a bound just below it.
        EXPECT_GT(up.y, 0.049);
        // Lengths are kept: the view is a rigid motion.
        EXPECT_NEAR(view.TransformDirection(Vec3d(1, 2, 3)).NormSq(), 14.0, 1e-12);
    }
}

TEST(ViewMatrixTest, AzimuthQuarterTurnPutsTheEyeOnThePlusXSide)
{
    const double e = 0.25;
    const Mat4d view = ViewMatrixFor(kPi / 2, e);
    // The eye is written out without the azimuth formula of the test above, so exchanged sine and
    // cosine terms cannot cancel out here.
    ExpectNear(view.TransformPoint(Vec3d(29 * std::cos(e), 3.5 + 29 * std::sin(e), 0)),
               Vec3d(0, 0, 0), 1e-12);
    // The eye stands on the +x side, so the +x axis points toward it.
    EXPECT_NEAR(view.TransformDirection(Vec3d(1, 0, 0)).z, std::cos(e), 1e-15);
}

TEST(ViewMatrixTest, ElevationLimitStopsShortOfStraightAbove)
{
    const Mat4d view = ViewMatrixFor(0.0, kElevationLimit);
    // The eye's line to the point looked at is 0.05 radians off vertical.
    const Vec3d worldDown = view.TransformDirection(Vec3d(0, -1, 0));
    // The view looks along -z, so the negated z of world down is the cosine of the angle between
    // the line of sight and the vertical.
    EXPECT_NEAR(std::acos(-worldDown.z), 0.05, 1e-12);
}

TEST(ViewMatrixTest, ComputeViewMatrixUsesTheCameraAngles)
{
    // This test has no fixture to restore the application state, so it sets the start state
    // itself, here and again at the end.
    PutAppState(AppStateAtProgramStart());
    camAzimuth = 1.2;
    camElevation = -0.4;
    ComputeViewMatrix();
    const Mat4d expected = ViewMatrixFor(1.2, -0.4);
    for (int i = 0; i < 16; i++) {
        // Exact equality is right here: both matrices come from the same angles, so not even
        // rounding may differ.
        EXPECT_EQ(viewMatrix.m[i], expected.m[i]);
    }
    PutAppState(AppStateAtProgramStart());
}

// ---- Real GL ----

using ResizeTest = SceneStartTest;

// Reads the uniform from the named program, which need not be the current one. The doubles are
// narrowed to float before comparing, as GL holds floats. If the query fails, the zeros in held
// cannot match the projection.
void ExpectProgramProjection(unsigned int program, int location, const Mat4d& proj)
{
    float held[16] = {};
    glGetUniformfv(program, location, held);
    for (int i = 0; i < 16; i++) {
        EXPECT_EQ(held[i], static_cast<float>(proj.m[i]))
            << "program " << program << ", m[" << i << "]";
    }
}

TEST_F(ResizeTest, ViewportAndBothProgramsFollowEachResize)
{
    for (const ProjectionCase& c : projectionCases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        const std::string printed =
            CapturedStdoutOf([&] { OnFramebufferResize(window, c.width, c.height); });
        EXPECT_EQ(printed, "");
        // Starts at -1 so that a query that wrote nothing cannot pass for the 0x0 case.
        GLint viewport[4] = {-1, -1, -1, -1};
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(viewport[0], 0);
        EXPECT_EQ(viewport[1], 0);
        // The viewport gets the real size, zeros included; only the projection counts a zero side
        // as 1.
        EXPECT_EQ(viewport[2], c.width);
        EXPECT_EQ(viewport[3], c.height);
        ExpectPerspectiveFor(projMatrix, c.X, c.Y);
        ExpectProgramProjection(PhongPrograms.gouraudProgram,
                                PhongPrograms.gouraud.projectionMatrixLoc, projMatrix);
        ExpectProgramProjection(PhongPrograms.phongProgram, PhongPrograms.phong.projectionMatrixLoc,
                                projMatrix);
        // A resize ends with the Phong program current, so drawing with the other one has to bind
        // it first.
        GLint current = 0;
        glGetIntegerv(GL_CURRENT_PROGRAM, &current);
        EXPECT_EQ(current, static_cast<GLint>(PhongPrograms.phongProgram));
    }
}

// A lighting program that failed to build is skipped without a GL error,
// and the other one still gets its projection.
TEST_F(ResizeTest, AProgramThatIsNotValidIsSkipped)
{
    const PhongProgramsData saved = PhongPrograms;
    for (int failed = 0; failed < 2; failed++) {
        PhongPrograms = saved;
        // A reference into the global record, so writing to it changes what the resize sees. The
        // copy from saved above comes first, which leaves only one program broken in each pass.
        unsigned int& broken =
            failed == 0 ? PhongPrograms.gouraudProgram : PhongPrograms.phongProgram;
        const unsigned int working = failed == 0 ? saved.phongProgram : saved.gouraudProgram;
        const int workingLoc =
            failed == 0 ? saved.phong.projectionMatrixLoc : saved.gouraud.projectionMatrixLoc;
        // Covers 0, which GL never gives to a program, and a nonzero id, which a plain test
        // against 0 would let through.
        for (unsigned int notAProgram : {0u, 0x7fff0000u}) {
            broken = notAProgram;
            const std::string printed =
                CapturedStdoutOf([&] { OnFramebufferResize(window, 1600, 600); });
            EXPECT_EQ(printed, "") << "failed program " << failed << " as " << notAProgram;
            ExpectProgramProjection(working, workingLoc, ProjectionFor(1600, 600));
            // Puts the working program back to the 800x600 projection, so the next pass cannot
            // succeed on a 1600x600 matrix left over from this one.
            OnFramebufferResize(window, 800, 600);
        }
    }
    // The real ids must be back before TearDown restores the scene with them.
    PhongPrograms = saved;
}

}  // namespace
