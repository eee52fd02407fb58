// What the user sees of the scene, read back from the real frame: the
// filled floor lit across the whole square it projects to, and the two
// cylinders, the ellipsoid and the wavy surface, drawn by the scene's own
// draws in a flat colour, covering the footprints that their sizes and
// places in the world give (the cylinders cross in an X, tilted 30
// degrees either side of vertical). The expectations come from the scene's geometry in world
// coordinates, projected by the camera; they do not repeat the draw code's
// matrix calls. Pixels within a pixel and a half of a silhouette's edge are
// left out: drivers may rasterise edges differently.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/AppState.h"
#include "app/FloorAndSurface.h"
#include "app/Scene.h"
#include "lighting/PhongPrograms.h"
#include "math/Angles.h"
#include "tests/app/SceneTestSetup.h"
#include "tests/support/GlTestProgram.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr double kEdgeMargin = 1.5;  // pixels

struct Pixel {
    unsigned char r, g, b;
    bool IsBlack() const { return (r | g | b) == 0; }
};

struct Picture {
    std::vector<unsigned char> rgba;
    Pixel At(int x, int y) const
    {
        const unsigned char* p = &rgba[static_cast<std::size_t>((y * kWidth + x) * 4)];
        return {p[0], p[1], p[2]};
    }
};

Picture ReadPicture()
{
    Picture picture{std::vector<unsigned char>(kWidth * kHeight * 4)};
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, picture.rgba.data());
    return picture;
}

// Window coordinates of a world point under the current camera, origin at
// the bottom left as glReadPixels has it.
struct ScreenPoint {
    double x, y;
};

ScreenPoint Project(const Vec3d& world)
{
    const Vec3d eye = viewMatrix.TransformPoint(world);
    const double* m = projMatrix.m;
    const double w = m[3] * eye.x + m[7] * eye.y + m[11] * eye.z + m[15];
    const double ndcX = (m[0] * eye.x + m[4] * eye.y + m[8] * eye.z + m[12]) / w;
    const double ndcY = (m[1] * eye.x + m[5] * eye.y + m[9] * eye.z + m[13]) / w;
    return {(ndcX + 1.0) * 0.5 * kWidth, (ndcY + 1.0) * 0.5 * kHeight};
}

// The pixel whose centre is nearest to the point; false off screen.
bool PixelAt(const Picture& picture, ScreenPoint p, Pixel* pixel)
{
    const int x = static_cast<int>(std::floor(p.x));
    const int y = static_cast<int>(std::floor(p.y));
    if (x < 0 || x >= kWidth || y < 0 || y >= kHeight) {
        return false;
    }
    *pixel = picture.At(x, y);
    return true;
}

// Signed distance in pixels of a pixel centre from each edge of a convex
// quadrilateral, positive inside; the smallest of the four.
double InsetFromEdges(const ScreenPoint (&quad)[4], double x, double y)
{
    double area = 0.0;
    for (int k = 0; k < 4; k++) {
        const ScreenPoint& a = quad[k];
        const ScreenPoint& b = quad[(k + 1) % 4];
        area += a.x * b.y - b.x * a.y;
    }
    const double orientation = area > 0.0 ? 1.0 : -1.0;
    double inset = 1e300;
    for (int k = 0; k < 4; k++) {
        const ScreenPoint& a = quad[k];
        const ScreenPoint& b = quad[(k + 1) % 4];
        const double ex = b.x - a.x;
        const double ey = b.y - a.y;
        const double d = orientation * (ex * (y - a.y) - ey * (x - a.x)) / std::hypot(ex, ey);
        inset = std::min(inset, d);
    }
    return inset;
}

void SelectProgram(bool gouraud)
{
    gouraudSelected = gouraud;
    activeModelviewLoc =
        gouraud ? PhongPrograms.gouraud.modelviewMatrixLoc : PhongPrograms.phong.modelviewMatrixLoc;
}

using ScenePictureTest = SceneStartTest;

// In filled mode the floor alone covers exactly the square from -5 to 5 in
// x and z at height 0, and every pixel of it is lit: its material has an
// ambient colour, so no lighting leaves it black. Strips drawn from wrong
// places leave a band of missing (or back-facing, culled) triangles.
TEST_F(ScenePictureTest, FilledFloorIsLitAcrossTheWholeSquareItProjectsTo)
{
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    for (int n : {3, 4, 7, 80}) {
        for (bool gouraud : {true, false}) {
            SCOPED_TRACE(testing::Message() << "n = " << n << (gouraud ? ", Gouraud" : ", Phong"));
            meshResolution = n;
            BuildFloorMesh();
            SelectProgram(gouraud);
            BeginFrame();
            DrawFloor();
            const Picture picture = ReadPicture();

            const ScreenPoint square[4] = {Project(Vec3d(-5, 0, -5)), Project(Vec3d(5, 0, -5)),
                                           Project(Vec3d(5, 0, 5)), Project(Vec3d(-5, 0, 5))};
            int inside = 0;
            int unlit = 0;
            int outsideDrawn = 0;
            std::string firstUnlit;
            for (int y = 0; y < kHeight; y++) {
                for (int x = 0; x < kWidth; x++) {
                    const double inset = InsetFromEdges(square, x + 0.5, y + 0.5);
                    const bool black = picture.At(x, y).IsBlack();
                    if (inset > kEdgeMargin) {
                        inside++;
                        if (black && unlit++ == 0) {
                            firstUnlit = std::to_string(x) + ", " + std::to_string(y);
                        }
                    } else if (inset < -kEdgeMargin && !black) {
                        outsideDrawn++;
                    }
                }
            }
            EXPECT_GT(inside, kWidth * kHeight / 20) << "the floor should fill much of the view";
            EXPECT_EQ(unlit, 0) << "black pixels inside the floor's square, the first at "
                                << firstUnlit;
            EXPECT_EQ(outsideDrawn, 0) << "floor pixels outside its square";
        }
    }
}

// A program that colours every fragment with the draw's diffuse colour,
// unlit, so each object's footprint shows in its material's colour.
const char* const kFlatVertexShaderTail =
    "uniform mat4 projectionMatrix;\n"
    "uniform mat4 modelviewMatrix;\n"
    "out vec3 colour;\n"
    "void main() {\n"
    "    colour = diffuse;\n"
    "    gl_Position = projectionMatrix * modelviewMatrix * vec4(position, 1.0);\n"
    "}\n";
const char* const kFlatFragmentShader =
    "#version 330 core\n"
    "in vec3 colour;\n"
    "out vec4 fragColour;\n"
    "void main() { fragColour = vec4(colour, 1.0); }\n";

GLuint BuildFlatColourProgram()
{
    const std::string vertexSource =
        "#version 330 core\n"
        "layout(location = " +
        std::to_string(phPositionLocation) +
        ") in vec3 position;\n"
        "layout(location = " +
        std::to_string(phDiffuseColorLocation) + ") in vec3 diffuse;\n" + kFlatVertexShaderTail;
    return LinkTestProgram(vertexSource, kFlatFragmentShader);
}

class AnimatedObjectsPictureTest : public SceneStartTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(SceneStartTest::SetUp());
        program = BuildFlatColourProgram();
        glUseProgram(program);
        float floats[16];
        glUniformMatrix4fv(glGetUniformLocation(program, "projectionMatrix"), 1, GL_FALSE,
                           projMatrix.ToFloatsByColumns(floats));
        activeModelviewLoc = glGetUniformLocation(program, "modelviewMatrix");
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        animationOn = false;
        // At resolution 80 the faceted silhouettes lie within a pixel of
        // the smooth shapes the expectations assume.
        meshResolution = 80;
        ApplyMeshResolution();
    }

    void TearDown() override
    {
        glUseProgram(0);
        glDeleteProgram(program);
        SceneStartTest::TearDown();
    }

    // The cylinders and the ellipsoid as the frame draws them, at `phase`.
    Picture DrawAt(double phase)
    {
        orbitPhase = phase;
        const float clearColour[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        const float clearDepth = 1.0f;
        glClearBufferfv(GL_COLOR, 0, clearColour);
        glClearBufferfv(GL_DEPTH, 0, &clearDepth);
        DrawAnimatedObjects();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        return ReadPicture();
    }

    // The wavy surface alone, as the frame draws it.
    Picture DrawSurfaceAlone()
    {
        const float clearColour[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        const float clearDepth = 1.0f;
        glClearBufferfv(GL_COLOR, 0, clearColour);
        glClearBufferfv(GL_DEPTH, 0, &clearDepth);
        DrawWavySurface();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        return ReadPicture();
    }

    GLuint program = 0;
};

// The materials' diffuse colours: cylinders (0.4, 0.9, 0.4), the
// ellipsoid (0.6, 0.4, 1.0), the wavy surface (1.0, 0.8, 0.4).
bool IsCylinderColour(const Pixel& p)
{
    return p.g > 200 && p.r < 130 && p.b < 130;
}

bool IsSurfaceColour(const Pixel& p)
{
    return p.r > 240 && p.g > 180 && p.g < 230 && p.b > 80 && p.b < 130;
}

bool IsEllipsoidColour(const Pixel& p)
{
    return p.b > 230 && p.r > 130 && p.r < 180 && p.g < 130;
}

// The group stands around (-2.5, 2, -2.5). Each cylinder has radius 1 and
// half-length 1, scaled to 0.4 across (in the x-y plane), 0.2 deep and 2
// along its axis; the first stands 0.3 nearer in z and leans 30 degrees
// towards +x, the second 0.3 further and leans 30 degrees towards -x.
struct CylinderPlace {
    const char* name;
    Vec3d centre;
    Vec3d axis;  // unit length
};

const Vec3d kGroupCentre(-2.5, 2.0, -2.5);
const CylinderPlace kCylinders[2] = {
    {"first cylinder", Vec3d(-2.5, 2.0, -2.2), Vec3d(std::sin(kPi / 6), std::cos(kPi / 6), 0)},
    {"second cylinder", Vec3d(-2.5, 2.0, -2.8), Vec3d(-std::sin(kPi / 6), std::cos(kPi / 6), 0)},
};
constexpr double kCylinderHalfLength = 2.0;
constexpr double kCylinderHalfWidth = 0.4;

Vec3d Along(const Vec3d& from, const Vec3d& direction, double t)
{
    return Vec3d(from.x + t * direction.x, from.y + t * direction.y, from.z + t * direction.z);
}

// The ellipsoid at phase 0.5 stands behind the group, seen from the
// camera, so nothing hides the cylinders' axes.
TEST_F(AnimatedObjectsPictureTest, CylindersCrossInAnXTiltedThirtyDegreesEitherSideOfVertical)
{
    const double phase = 0.5;
    const Vec3d orbiterCentre(-2.5 + 1.8 * std::sin(2 * kPi * phase), 2.0,
                              -2.5 + 1.8 * std::cos(2 * kPi * phase));
    ASSERT_LT(viewMatrix.TransformPoint(orbiterCentre).z + 1.5,
              viewMatrix.TransformPoint(kGroupCentre).z)
        << "the camera should see the ellipsoid behind the group";
    const Picture picture = DrawAt(phase);

    for (const CylinderPlace& c : kCylinders) {
        SCOPED_TRACE(c.name);
        // Every point of the axis lies inside the solid, so its image lies
        // inside the cylinder's footprint.
        for (int step = -19; step <= 19; step++) {
            const double t = 0.05 * step * kCylinderHalfLength;  // to 0.95 of it either way
            Pixel pixel{};
            ASSERT_TRUE(PixelAt(picture, Project(Along(c.centre, c.axis, t)), &pixel));
            EXPECT_TRUE(IsCylinderColour(pixel))
                << "axis point " << t << " from the centre shows " << int(pixel.r) << ", "
                << int(pixel.g) << ", " << int(pixel.b);
        }
        // Beside the outer halves of the axis, 0.25 beyond the side in the
        // x-y plane, there is nothing: a cylinder tilted otherwise, or not
        // tilted, covers some of these points.
        const Vec3d across(c.axis.y, -c.axis.x, 0.0);
        for (double t : {-1.8, -1.5, -1.2, 1.2, 1.5, 1.8}) {
            for (double side : {-1.0, 1.0}) {
                const Vec3d beside =
                    Along(Along(c.centre, c.axis, t), across, side * (kCylinderHalfWidth + 0.25));
                Pixel pixel{};
                ASSERT_TRUE(PixelAt(picture, Project(beside), &pixel));
                EXPECT_TRUE(pixel.IsBlack()) << "beside axis point " << t << " on side " << side;
            }
        }
    }
    // Straight above and below the crossing lies the gap between the arms
    // of the X.
    for (double h : {-1.9, -1.6, -1.3, 1.3, 1.6, 1.9}) {
        Pixel pixel{};
        ASSERT_TRUE(PixelAt(picture, Project(Vec3d(-2.5, 2.0 + h, -2.5)), &pixel));
        EXPECT_TRUE(pixel.IsBlack()) << h << " above the crossing";
    }
}

// The ellipsoid: centre on the circle of radius 1.8 around the group's
// axis at the phase's angle, half-axes 1 pointing away from the axis, 0.5
// across it and 0.2 up. Its image covers its centre and most of its long
// half-axes, and nothing 1.3 times as far out.
TEST_F(AnimatedObjectsPictureTest, EllipsoidCoversItsFootprintOnTheOrbit)
{
    for (double phase : {0.25, 0.75}) {
        SCOPED_TRACE(testing::Message() << "phase " << phase);
        const Picture picture = DrawAt(phase);
        const double a = 2 * kPi * phase;
        const Vec3d outward(std::sin(a), 0.0, std::cos(a));
        const Vec3d centre = Along(kGroupCentre, outward, 1.8);
        for (double t : {-0.8, -0.4, 0.0, 0.4, 0.8}) {
            Pixel pixel{};
            ASSERT_TRUE(PixelAt(picture, Project(Along(centre, outward, t)), &pixel));
            EXPECT_TRUE(IsEllipsoidColour(pixel)) << "long half-axis point " << t;
        }
        for (double t : {-1.3, 1.3}) {
            Pixel pixel{};
            ASSERT_TRUE(PixelAt(picture, Project(Along(centre, outward, t)), &pixel));
            EXPECT_FALSE(IsEllipsoidColour(pixel)) << "beyond the tip, at " << t;
        }
        const Vec3d up(0.0, 1.0, 0.0);
        for (double t : {-0.5, 0.5}) {
            Pixel pixel{};
            ASSERT_TRUE(PixelAt(picture, Project(Along(centre, up, t)), &pixel));
            EXPECT_FALSE(IsEllipsoidColour(pixel)) << "above or below the flat ellipsoid, at " << t;
        }
    }
}

// The wavy surface: a rippled disc of radius 8.482301 and height
// -r sin r / (r + 1) in its own coordinates, scaled by 0.4 across and 0.5
// up and centred on (2.5, 0.65, 2.5). On the half that faces the camera
// (towards +z, where it stands) every slope faces the camera too, so the
// image covers the images of the surface's points out to nine tenths of
// its radius, and nothing a fifth beyond its rim. (On the far half,
// ripples that fall away more steeply than the line of sight are back
// faces, culled as in the demo.)
TEST_F(AnimatedObjectsPictureTest, WavySurfaceCoversTheNearHalfOfItsDisc)
{
    meshResolution = 80;
    BuildSurfaceMesh();
    const Picture picture = DrawSurfaceAlone();
    const double radius = 8.482301;
    const auto world = [](double r, double angle, double height) {
        return Vec3d(2.5 + 0.4 * r * std::cos(angle), 0.65 + 0.5 * height,
                     2.5 + 0.4 * r * std::sin(angle));
    };
    ASSERT_GT(viewMatrix.TransformPoint(Vec3d(2.5, 0.65, 5.0)).z,
              viewMatrix.TransformPoint(Vec3d(2.5, 0.65, 0.0)).z)
        << "the camera should stand on the +z side";
    for (int k = 0; k <= 4; k++) {
        const double angle = k * kPi / 4;  // 0 to 180 degrees: towards +z
        for (double fraction : {0.0, 0.3, 0.6, 0.9}) {
            const double r = fraction * radius;
            Pixel pixel{};
            ASSERT_TRUE(
                PixelAt(picture, Project(world(r, angle, -r * std::sin(r) / (r + 1))), &pixel));
            EXPECT_TRUE(IsSurfaceColour(pixel)) << "radius " << r << " at " << 45 * k << " degrees";
        }
        const double rim = radius;
        const double rimHeight = -rim * std::sin(rim) / (rim + 1);
        Pixel pixel{};
        ASSERT_TRUE(PixelAt(picture, Project(world(1.2 * rim, angle, rimHeight)), &pixel));
        EXPECT_TRUE(pixel.IsBlack()) << "beyond the rim at " << 45 * k << " degrees";
    }
}

}  // namespace
