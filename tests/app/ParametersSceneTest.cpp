// The parameter table in the scene as the demo sets it up: a change made
// through the table reaches the picture at the next frame, and the keys,
// a reload of the shader text and a reset treat it as the demo's own value.
//
// The floor pictures are checked pixel by pixel against the lighting
// C++ lighting model (lighting/LightingModel): each pixel's ray is cut with the floor's
// plane, and the model lights that eye-space point with the records
// the table changed. The Phong program lights per pixel, and the floor is
// flat, so the shader sees the very point and normal the model does.
// Tolerance 2/255 per channel, as in the lighting render tests (8-bit
// rounding and float against double); pixels within 0.05 of the floor's
// edge, or within a hair of a jump of the model (spot rim, n.l = 0), are
// left out.
#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "app/AppState.h"
#include "app/Keyboard.h"
#include "app/Scene.h"
#include "app/SceneEffects.h"
#include "app/live/ShaderReload.h"
#include "app/params/Parameters.h"
#include "lighting/LightingModel.h"
#include "lighting/PhongPrograms.h"
#include "tests/app/SceneTestSetup.h"
#include "tests/support/ConsoleCapture.h"
#include "tests/support/ShaderTextEdits.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr double kTolerance = 2.0 / 255.0;
constexpr double kEdgeMargin = 0.05;  // world units inside the floor's edge

void Set(const std::string& name, const ParamValue& value)
{
    std::string reason;
    ASSERT_TRUE(SetParameter(name, value, reason)) << name << ": " << reason;
}

std::vector<unsigned char> ReadPixels()
{
    std::vector<unsigned char> rgba(kWidth * kHeight * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

// One compared floor pixel: what the model says and what GL drew.
struct FloorPixel {
    Vec3d expected;  // clamped to [0, 1]
    Vec3d got;
};

// The eye-space point of the floor (y = 0 in the world) seen through the
// centre of pixel (x, y); false where the ray misses the floor or lands
// near its edge.
bool FloorPointAt(int x, int y, Vec3d& eye)
{
    const double ndcX = (x + 0.5) * 2.0 / kWidth - 1.0;
    const double ndcY = (y + 0.5) * 2.0 / kHeight - 1.0;
    const Vec3d ray(ndcX / projMatrix.m[0], ndcY / projMatrix.m[5], -1.0);
    const Vec3d origin = viewMatrix.TransformPoint(Vec3d(0, 0, 0));
    const Vec3d up = viewMatrix.TransformDirection(Vec3d(0, 1, 0));
    const double along = up.x * ray.x + up.y * ray.y + up.z * ray.z;
    if (std::fabs(along) < 1e-9) {
        return false;
    }
    const double t = (up.x * origin.x + up.y * origin.y + up.z * origin.z) / along;
    if (t <= 0.0) {
        return false;
    }
    eye = Vec3d(t * ray.x, t * ray.y, t * ray.z);
    // Back to the world: the view is a rotation and a translation.
    const double* m = viewMatrix.m;
    const Vec3d d(eye.x - m[12], eye.y - m[13], eye.z - m[14]);
    const double worldX = m[0] * d.x + m[1] * d.y + m[2] * d.z;
    const double worldZ = m[8] * d.x + m[9] * d.y + m[10] * d.z;
    const double reach = 5.0 - kEdgeMargin;
    return std::fabs(worldX) < reach && std::fabs(worldZ) < reach;
}

// Draws the floor alone, filled, through the Phong program, and compares
// every floor pixel with the lighting model; returns the compared pixels.
std::vector<FloorPixel> DrawFloorAndCompare()
{
    Set("shading.fill", ParamValue::Flag(true));
    Set("shading.gouraud", ParamValue::Flag(false));
    ApplyMarkedSceneChanges();
    BeginFrame();
    DrawFloor();
    const std::vector<unsigned char> rgba = ReadPixels();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    const Vec3d normal = viewMatrix.TransformDirection(Vec3d(0, 1, 0));
    std::vector<FloorPixel> pixels;
    int mismatches = 0;
    std::ostringstream report;
    for (int y = 0; y < kHeight; y++) {
        for (int x = 0; x < kWidth; x++) {
            Vec3d eye;
            if (!FloorPointAt(x, y, eye)) {
                continue;
            }
            const LightingTerms r =
                EvaluateLightingModel(globalSettings, lights, floorMaterial, eye, normal);
            if (r.nearJump) {
                continue;
            }
            const unsigned char* p = &rgba[static_cast<std::size_t>((y * kWidth + x) * 4)];
            FloorPixel pixel{Vec3d(std::clamp(r.sum.x, 0.0, 1.0), std::clamp(r.sum.y, 0.0, 1.0),
                                   std::clamp(r.sum.z, 0.0, 1.0)),
                             Vec3d(p[0] / 255.0, p[1] / 255.0, p[2] / 255.0)};
            const double error = std::max({std::fabs(pixel.got.x - pixel.expected.x),
                                           std::fabs(pixel.got.y - pixel.expected.y),
                                           std::fabs(pixel.got.z - pixel.expected.z)});
            if (error > kTolerance && mismatches++ < 5) {
                report << " (" << x << ", " << y << "): got " << pixel.got.x << " " << pixel.got.y
                       << " " << pixel.got.z << ", want " << pixel.expected.x << " "
                       << pixel.expected.y << " " << pixel.expected.z << ";";
            }
            pixels.push_back(pixel);
        }
    }
    EXPECT_GT(pixels.size(), 30000u) << "too few floor pixels could be checked";
    EXPECT_EQ(mismatches, 0) << report.str();
    return pixels;
}

int CountRedAbove(const std::vector<FloorPixel>& pixels, double level)
{
    return static_cast<int>(std::count_if(pixels.begin(), pixels.end(),
                                          [&](const FloorPixel& p) { return p.got.x > level; }));
}

// Only light `k` on, and of the terms only those named.
void OnlyLightAndTerms(int k, bool diffuse, bool specular)
{
    for (int j = 0; j < kNumLights; j++) {
        Set("lights[" + std::to_string(j) + "].enabled", ParamValue::Flag(j == k));
    }
    Set("shading.ambient", ParamValue::Flag(false));
    Set("shading.emissive", ParamValue::Flag(false));
    Set("shading.diffuse", ParamValue::Flag(diffuse));
    Set("shading.specular", ParamValue::Flag(specular));
}

using ParametersSceneTest = SceneStartTest;

TEST_F(ParametersSceneTest, RedDiffuseOfLightZeroMakesTheFloorsDiffuseLightRed)
{
    OnlyLightAndTerms(0, true, false);
    const std::vector<FloorPixel> grey = DrawFloorAndCompare();
    ASSERT_FALSE(HasFailure());
    // The start light is grey: the floor's diffuse light has green in it.
    EXPECT_GT(
        std::count_if(grey.begin(), grey.end(), [](const FloorPixel& p) { return p.got.y > 0.05; }),
        1000);

    Set("lights[0].diffuse", ParamValue::Triple(1.0, 0.0, 0.0));
    const std::vector<FloorPixel> red = DrawFloorAndCompare();
    EXPECT_GT(CountRedAbove(red, 0.2), 10000);
    for (const FloorPixel& p : red) {
        ASSERT_EQ(p.got.y, 0.0);
        ASSERT_EQ(p.got.z, 0.0);
    }
}

TEST_F(ParametersSceneTest, RaisedSpecularExponentNarrowsTheFloorsHighlight)
{
    OnlyLightAndTerms(0, false, true);
    // Light 0 low over the floor's far half, and a local viewer: the
    // light's mirror image seen from the eye lies near the floor's middle,
    // and so does the highlight.
    Set("lights[0].position", ParamValue::Triple(0.0, 2.0, -4.0));
    Set("shading.localViewer", ParamValue::Flag(true));
    Set("materials.floor.exponent", ParamValue::Scalar(10.0));
    const int wide = CountRedAbove(DrawFloorAndCompare(), 0.1);
    Set("materials.floor.exponent", ParamValue::Scalar(200.0));
    const int narrow = CountRedAbove(DrawFloorAndCompare(), 0.1);
    EXPECT_GT(wide, 2000);
    EXPECT_GT(narrow, 20);
    EXPECT_LT(narrow * 3, wide) << "wide " << wide << ", narrow " << narrow;
}

TEST_F(ParametersSceneTest, NarrowedSpotCutoffShrinksItsLitDisc)
{
    OnlyLightAndTerms(3, true, false);
    const int start = CountRedAbove(DrawFloorAndCompare(), 3.0 / 255.0);
    Set("lights[3].cutoff", ParamValue::Scalar(10.0));
    const int narrowed = CountRedAbove(DrawFloorAndCompare(), 3.0 / 255.0);
    EXPECT_GT(start, 2000);
    EXPECT_GT(narrowed, 200);
    // The disc's area goes roughly with tan^2 of the half angle: 0.31 of it.
    EXPECT_LT(narrowed * 2, start) << "start " << start << ", narrowed " << narrowed;
}

TEST_F(ParametersSceneTest, ChangedLightPositionSurvivesAnArrowKey)
{
    OnlyLightAndTerms(0, true, true);
    const Vec3d moved(2.0, 3.0, 2.5);
    Set("lights[0].position", ParamValue::Triple(moved.x, moved.y, moved.z));
    ApplyMarkedSceneChanges();
    OnKey(window, GLFW_KEY_RIGHT, 0, GLFW_PRESS, 0);
    OnKey(window, GLFW_KEY_UP, 0, GLFW_PRESS, 0);

    const Vec3d expected = viewMatrix.TransformPoint(moved);
    EXPECT_NEAR(lights[0].Position.x, expected.x, 1e-12);
    EXPECT_NEAR(lights[0].Position.y, expected.y, 1e-12);
    EXPECT_NEAR(lights[0].Position.z, expected.z, 1e-12);
    const std::vector<FloorPixel> pixels = DrawFloorAndCompare();
    // The start position would light the floor visibly otherwise.
    PhLightData startLights[kNumLights];
    std::copy(lights, lights + kNumLights, startLights);
    startLights[0].SetPositionFromWorld(viewMatrix, Vec3d(-5.0, 7.0, 0.0));
    double largest = 0.0;
    int k = 0;
    for (int y = 0; y < kHeight; y++) {
        for (int x = 0; x < kWidth; x++) {
            Vec3d eye;
            if (FloorPointAt(x, y, eye)) {
                const Vec3d n = viewMatrix.TransformDirection(Vec3d(0, 1, 0));
                const LightingTerms r =
                    EvaluateLightingModel(globalSettings, startLights, floorMaterial, eye, n);
                const double red = std::clamp(r.sum.x, 0.0, 1.0);
                if (k < static_cast<int>(pixels.size())) {
                    largest = std::max(largest, std::fabs(red - pixels[k].got.x));
                }
                k++;
            }
        }
    }
    EXPECT_GT(largest, 0.1) << "the moved light must light the floor differently";
}

TEST_F(ParametersSceneTest, AChangeReachesTheBufferAtTheNextFrameOnlyWithTheLastValue)
{
    const int red = LightMemberOffset(1, phDiffuseColorMember);
    const float before = UniformBufferFloat(red);
    for (int i = 1; i <= 1000; i++) {
        Set("lights[1].diffuse", ParamValue::Triple(i / 1000.0, 0.0, 0.0));
    }
    EXPECT_TRUE(SceneChangesPending());
    EXPECT_EQ(UniformBufferFloat(red), before) << "nothing is uploaded before the frame";
    const std::string printed = CapturedStdoutOf([] { DrawSceneFrame(); });
    EXPECT_EQ(printed, "");
    EXPECT_EQ(UniformBufferFloat(red), 1.0f);
    EXPECT_FALSE(SceneChangesPending());
}

TEST_F(ParametersSceneTest, KeysKeepPanelChangesOfLightsAndMaterials)
{
    Set("lights[1].diffuse", ParamValue::Triple(0.9, 0.1, 0.3));
    Set("materials.surface.diffuse", ParamValue::Triple(0.2, 0.3, 0.4));
    Set("materials.floor.fresnel", ParamValue::Flag(true));
    DrawSceneFrame();
    OnKey(window, GLFW_KEY_2, 0, GLFW_PRESS, 0);
    OnKey(window, GLFW_KEY_2, 0, GLFW_PRESS, 0);
    OnKey(window, GLFW_KEY_F, 0, GLFW_PRESS, 0);
    EXPECT_FLOAT_EQ(UniformBufferFloat(LightMemberOffset(1, phDiffuseColorMember)), 0.9f);
    EXPECT_FLOAT_EQ(UniformBufferFloat(LightMemberOffset(1, phDiffuseColorMember) + 8), 0.3f);
    EXPECT_EQ(surfaceMaterial.DiffuseColor.z, 0.4);
    EXPECT_TRUE(surfaceMaterial.UseFresnel) << "key F";
    EXPECT_TRUE(floorMaterial.UseFresnel);
    // A key shows in the table at once.
    ParamValue fresnel;
    ASSERT_TRUE(GetParameter("shading.fresnel", fresnel));
    EXPECT_TRUE(fresnel.IsOn());
}

TEST_F(ParametersSceneTest, AToggleSetThroughTheTableActsAsItsKey)
{
    // Culling, polygon mode and program: the GL state a key would set.
    Set("shading.culling", ParamValue::Flag(false));
    Set("shading.fill", ParamValue::Flag(true));
    Set("shading.gouraud", ParamValue::Flag(false));
    Set("shading.halfway", ParamValue::Flag(true));
    Set("shading.meshResolution", ParamValue::Scalar(9));
    DrawSceneFrame();
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    GLint mode[2] = {0, 0};
    glGetIntegerv(GL_POLYGON_MODE, mode);
    EXPECT_EQ(mode[0], GL_FILL);
    GLint program = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    EXPECT_EQ(static_cast<unsigned int>(program), PhongPrograms.phongProgram);
    EXPECT_EQ(activeModelviewLoc, PhongPrograms.phong.modelviewMatrixLoc);
    EXPECT_EQ(UniformBufferWord(GlobalMemberOffset(phUseHalfwayVectorMember)), 0xFFFFFFFFu);
    EXPECT_TRUE(globalSettings.UseHalfwayVector);
    EXPECT_EQ(sphereMesh.GetNumSlices(), 9);
}

std::vector<unsigned char> FrameAtPhase(double phase)
{
    orbitPhase = phase;
    DrawSceneFrame();
    return ReadPixels();
}

int LargestChannelDifference(const std::vector<unsigned char>& a,
                             const std::vector<unsigned char>& b)
{
    int largest = 0;
    for (std::size_t i = 0; i < a.size(); i++) {
        largest = std::max(largest, std::abs(int(a[i]) - int(b[i])));
    }
    return largest;
}

TEST_F(ParametersSceneTest, ValuesSurviveAReloadOfTheShaderText)
{
    Set("lights[0].diffuse", ParamValue::Triple(1.0, 0.2, 0.0));
    Set("lights[3].cutoff", ParamValue::Scalar(25.0));
    Set("materials.cylinders.ambient", ParamValue::Triple(0.9, 0.1, 0.1));
    Set("shading.globalAmbient", ParamValue::Triple(0.3, 0.3, 0.0));
    Set("shading.fill", ParamValue::Flag(true));
    const std::vector<unsigned char> before = FrameAtPhase(0.3);
    const ConsoleOutput reload = ConsoleOutputOf([] { ReloadShaderText(ShippedShaderText()); });
    EXPECT_EQ(reload.out, "Vantrel.glsl reloaded: Gouraud and Phong programs rebuilt.\n");
    const std::vector<unsigned char> after = FrameAtPhase(0.3);
    EXPECT_EQ(LargestChannelDifference(before, after), 0);
    ParamValue cutoff;
    ASSERT_TRUE(GetParameter("lights[3].cutoff", cutoff));
    EXPECT_NEAR(cutoff.v[0], 25.0, 1e-4);
}

TEST_F(ParametersSceneTest, ResetAllRestoresTheUntouchedPicture)
{
    const std::vector<unsigned char> untouched = FrameAtPhase(0.4);
    // Every parameter away from its start.
    for (int i = 0; i < NumParameters(); i++) {
        const ParamInfo& p = ParameterAt(i);
        ParamValue other = p.start;
        if (p.kind == ParamKind::Toggle) {
            other = ParamValue::Flag(!p.start.IsOn());
        } else if (p.kind == ParamKind::Direction) {
            other = ParamValue::Triple(0.3, -1.0, 0.2);
        } else {
            for (double& x : other.v) {
                const double third = p.min + (p.max - p.min) / 3.0;
                x = p.kind == ParamKind::Integer ? std::floor(third) : third;
            }
        }
        Set(p.name, other);
    }
    // Lights back on and the animation running, so the picture shows them.
    Set("view.animation", ParamValue::Flag(true));
    const std::vector<unsigned char> changed = FrameAtPhase(0.4);
    EXPECT_GT(LargestChannelDifference(untouched, changed), 50);

    ResetParameters();
    EXPECT_EQ(LargestChannelDifference(untouched, FrameAtPhase(0.4)), 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
