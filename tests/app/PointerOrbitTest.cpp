// Orbit and zoom by pointer in the scene's real GL context: a drag leaves
// the view, the lights and the uniform buffer exactly as the same arrow
// presses do (the remainder of a step carried from move to move, the
// keys' wrapping and clamping); the zoom's limits, and the zoom kept
// through resizes and shader reloads; the reset to the start view.
#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "app/AppState.h"
#include "app/Keyboard.h"
#include "app/ViewProjection.h"
#include "app/live/ShaderReload.h"
#include "app/pointer/PointerOrbit.h"
#include "lighting/PhongPrograms.h"
#include "math/Angles.h"
#include "tests/app/SceneTestSetup.h"
#include "tests/support/ConsoleCapture.h"
#include "tests/support/GlBufferReadback.h"
#include "tests/support/ShaderTextEdits.h"

namespace {

constexpr double kElevationLimit = 1.5207963267948965;

// Everything a turn of the view reaches: the angles, the view matrix and
// the uniform buffer (the lights' eye coordinates), bit for bit.
struct ViewSnapshot {
    double azimuth = 0.0;
    double elevation = 0.0;
    double view[16] = {};
    std::vector<unsigned char> uniforms;

    bool operator==(const ViewSnapshot& other) const
    {
        return std::memcmp(&azimuth, &other.azimuth, sizeof azimuth) == 0 &&
               std::memcmp(&elevation, &other.elevation, sizeof elevation) == 0 &&
               std::memcmp(view, other.view, sizeof view) == 0 && uniforms == other.uniforms;
    }
};

ViewSnapshot TakeSnapshot()
{
    ViewSnapshot s;
    s.azimuth = camAzimuth;
    s.elevation = camElevation;
    std::memcpy(s.view, viewMatrix.m, sizeof s.view);
    s.uniforms = ReadBufferBytes(PhongPrograms.uniformBuffer);
    return s;
}

std::string Describe(const ViewSnapshot& s)
{
    char text[96];
    snprintf(text, sizeof text, "azimuth %.17g elevation %.17g", s.azimuth, s.elevation);
    return text;
}

struct Move {
    double dx;
    double dy;
};

// Moves of one drag, and the arrow keys that must give the same view, in
// the order the drag takes them.
struct DragCase {
    const char* name;
    std::vector<Move> moves;
    std::vector<int> keys;
};

std::vector<int> Times(int count, int key)
{
    return std::vector<int>(static_cast<std::size_t>(count), key);
}

std::vector<int> Joined(std::vector<int> a, const std::vector<int>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<Move> ManyMoves(int count, Move move)
{
    return std::vector<Move>(static_cast<std::size_t>(count), move);
}

const DragCase kDragCases[] = {
    {"OneStepRight", {{4, 0}}, {GLFW_KEY_LEFT}},
    {"ShortOfAStep", {{3.99, 0}, {0, -3.99}}, {}},
    {"RemainderCarried", {{3, 0}, {3, 0}, {3, 0}}, Times(2, GLFW_KEY_LEFT)},
    {"HalfPixelsOfAHighDensityScreen", ManyMoves(41, {0.5, 0}), Times(5, GLFW_KEY_LEFT)},
    {"LeftIsRightArrow", {{-10, 0}, {1, 0}, {-3, 0}}, Times(3, GLFW_KEY_RIGHT)},
    {"BackAndForthCancels", {{3, 0}, {-3, 0}, {3, 0}, {-3, 0}}, {}},
    {"DownIsUpArrow", {{0, 13}}, Times(3, GLFW_KEY_UP)},
    {"UpIsDownArrow", {{0, -8}, {0, -1}}, Times(2, GLFW_KEY_DOWN)},
    {"Diagonal", {{9, -9}}, Joined(Times(2, GLFW_KEY_LEFT), Times(2, GLFW_KEY_DOWN))},
    // One move far beyond π: the azimuth wraps as 700 presses wrap it.
    {"WrapsAsTheKeys", {{-4 * 700, 0}}, Times(700, GLFW_KEY_RIGHT)},
    {"WrapsLeftAsTheKeys", ManyMoves(1400, {2, 0}), Times(700, GLFW_KEY_LEFT)},
    // The elevation stops at its limit; steps past it change nothing.
    {"ClampsAsTheKeys", {{0, 4 * 200}}, Times(200, GLFW_KEY_UP)},
    {"ClampsDownAsTheKeys", ManyMoves(250, {0, -4}), Times(250, GLFW_KEY_DOWN)},
    {"NotANumberMovesNothing", {{NAN, INFINITY}, {4, 0}}, {GLFW_KEY_LEFT}},
};

class PointerDragTest : public SceneStartTest, public testing::WithParamInterface<DragCase> {};

TEST_P(PointerDragTest, GivesTheViewOfTheSameArrowPresses)
{
    const DragCase& c = GetParam();
    ResetView();
    for (const Move& move : c.moves) {
        DragView(move.dx, move.dy);
    }
    const ViewSnapshot dragged = TakeSnapshot();

    RestoreSceneStart(window);
    ResetView();
    for (int key : c.keys) {
        OnKey(window, key, 0, GLFW_PRESS, 0);
    }
    const ViewSnapshot pressed = TakeSnapshot();
    EXPECT_TRUE(dragged == pressed)
        << "dragged: " << Describe(dragged) << "\npressed: " << Describe(pressed);
    EXPECT_GE(dragged.azimuth, -kPi);
    EXPECT_LE(dragged.azimuth, kPi);
    EXPECT_LE(std::fabs(dragged.elevation), kElevationLimit);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

INSTANTIATE_TEST_SUITE_P(Drags, PointerDragTest, testing::ValuesIn(kDragCases),
                         [](const testing::TestParamInfo<DragCase>& param) {
                             return std::string(param.param.name);
                         });

// ---- zoom -----------------------------------------------------------------

class ZoomTest : public SceneStartTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(SceneStartTest::SetUp());
        ResetView();
    }

    // The projection as each program holds it equals projMatrix, and
    // projMatrix is the frustum of half extents (x, y).
    void ExpectProjectionOfExtents(double x, double y)
    {
        EXPECT_DOUBLE_EQ(projMatrix.m[0], 20.0 / x);
        EXPECT_DOUBLE_EQ(projMatrix.m[5], 20.0 / y);
        ExpectProgramsHoldTheProjection();
    }
};

TEST_F(ZoomTest, WheelForwardNarrowsBothExtentsUntilTheLimit)
{
    ZoomView(1.0);
    EXPECT_DOUBLE_EQ(viewZoom, kZoomPerWheelStep);
    ExpectProjectionOfExtents(8.0 / kZoomPerWheelStep, 6.0 / kZoomPerWheelStep);

    double previous = viewZoom;
    int stepsToLimit = 1;
    while (viewZoom < kMaxViewZoom && stepsToLimit < 100) {
        ZoomView(1.0);
        EXPECT_GT(viewZoom, previous);
        previous = viewZoom;
        stepsToLimit++;
    }
    EXPECT_EQ(viewZoom, kMaxViewZoom);
    EXPECT_LT(stepsToLimit, 30) << "the limit is some wheel turns away, not hundreds";
    ExpectProjectionOfExtents(8.0 / kMaxViewZoom, 6.0 / kMaxViewZoom);
    const Mat4d atLimit = projMatrix;
    ZoomView(1.0);
    ZoomView(25.0);
    EXPECT_EQ(viewZoom, kMaxViewZoom);
    EXPECT_EQ(std::memcmp(projMatrix.m, atLimit.m, sizeof atLimit.m), 0);
}

TEST_F(ZoomTest, WheelBackWidensUntilTheLowerLimit)
{
    ZoomView(-2.0);
    EXPECT_DOUBLE_EQ(viewZoom, 1.0 / (kZoomPerWheelStep * kZoomPerWheelStep));
    ZoomView(-1000.0);
    EXPECT_EQ(viewZoom, kMinViewZoom);
    ExpectProjectionOfExtents(8.0 / kMinViewZoom, 6.0 / kMinViewZoom);
    // Fractions of a step (a pinch, a touchpad) and nonsense.
    ZoomView(0.5);
    EXPECT_DOUBLE_EQ(viewZoom, kMinViewZoom * std::sqrt(kZoomPerWheelStep));
    const double before = viewZoom;
    ZoomView(NAN);
    ZoomView(INFINITY);
    ZoomView(-INFINITY);
    EXPECT_EQ(viewZoom, before);
}

TEST_F(ZoomTest, ZoomSurvivesResizes)
{
    ZoomView(3.0);
    const double zoom = viewZoom;
    OnFramebufferResize(window, 1600, 600);
    ExpectProjectionOfExtents(16.0 / zoom, 6.0 / zoom);
    OnFramebufferResize(window, 600, 800);
    ExpectProjectionOfExtents(8.0 / zoom, 32.0 / 3.0 / zoom);
    // A zoom made after a resize keeps that resize's shape.
    ZoomView(-3.0);
    EXPECT_NEAR(viewZoom, 1.0, 1e-12);
    ExpectProjectionOfExtents(8.0 / viewZoom, 32.0 / 3.0 / viewZoom);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ZoomTest, ZoomSurvivesAShaderReload)
{
    ZoomView(5.0);
    const ConsoleOutput printed = ConsoleOutputOf([] { ReloadShaderText(ShippedShaderText()); });
    ASSERT_EQ(printed.out, "Vantrel.glsl reloaded: Gouraud and Phong programs rebuilt.\n");
    ExpectProjectionOfExtents(8.0 / viewZoom, 6.0 / viewZoom);
}

// ---- the start view and set views -----------------------------------------

TEST_F(ZoomTest, ResetGivesTheStartViewAndDropsTheCarriedDrag)
{
    const ViewSnapshot start = TakeSnapshot();
    const Mat4d startProjection = projMatrix;
    DragView(42, -17);
    DragView(3, 3);
    ZoomView(4.0);
    ResetView();
    EXPECT_TRUE(TakeSnapshot() == start) << Describe(TakeSnapshot());
    EXPECT_EQ(viewZoom, 1.0);
    EXPECT_EQ(std::memcmp(projMatrix.m, startProjection.m, sizeof startProjection.m), 0);
    // The 3 px carried before the reset are gone: 1 px more is no step.
    DragView(1, 1);
    EXPECT_TRUE(TakeSnapshot() == start);
}

TEST_F(ZoomTest, SetViewWrapsAndClampsAsTheKeysKeepTheAngles)
{
    const struct {
        double azimuth, elevation, zoom;
        double wantAzimuth, wantElevation, wantZoom;
    } cases[] = {
        {0.3, -0.2, 2.0, 0.3, -0.2, 2.0},
        {4.0, 2.0, 10.0, 4.0 - 2 * kPi, kElevationLimit, kMaxViewZoom},
        {-4.0, -2.0, 0.0, -4.0 + 2 * kPi, -kElevationLimit, kMinViewZoom},
        {NAN, INFINITY, NAN, -4.0 + 2 * kPi, -kElevationLimit, kMinViewZoom},
    };
    for (const auto& c : cases) {
        SetView(c.azimuth, c.elevation, c.zoom);
        EXPECT_DOUBLE_EQ(camAzimuth, c.wantAzimuth);
        EXPECT_DOUBLE_EQ(camElevation, c.wantElevation);
        EXPECT_DOUBLE_EQ(viewZoom, c.wantZoom);
        const Mat4d expected = ViewMatrixFor(camAzimuth, camElevation);
        EXPECT_EQ(std::memcmp(viewMatrix.m, expected.m, sizeof expected.m), 0);
    }
    // A view read back is set again bit for bit (a shared link's round trip).
    for (int i = 0; i < 37; i++) {
        DragView(4, 3);
    }
    ZoomView(1.7);
    const ViewSnapshot dragged = TakeSnapshot();
    const double zoom = viewZoom;
    ResetView();
    SetView(dragged.azimuth, dragged.elevation, zoom);
    EXPECT_TRUE(TakeSnapshot() == dragged);
    EXPECT_EQ(viewZoom, zoom);
}

}  // namespace
