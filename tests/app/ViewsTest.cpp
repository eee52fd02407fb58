// The views in the scene as the demo sets it up, on real GL: the split
// frame against the two single-program frames, and the probe against the
// lighting model computed here independently: the floor's point from the
// pixel's ray cut with the floor's plane (not from the picking pass), the
// other objects' drawn colour against the model at the probed point.
//
// Tolerances: 1/255 for a Phong pixel against the model (8-bit rounding
// of a float computation of the same formulas; the picked point is the
// one the fragment shader saw); 1e-5 for each term, float positions
// against double ones (the floor lies about ten units away, where a float
// holds about six digits). Split sides: 1/255, the two pictures come from
// the same draws and differ only by the scissor box.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/AppState.h"
#include "app/Scene.h"
#include "app/params/Parameters.h"
#include "app/views/Probe.h"
#include "app/views/ProbeJson.h"
#include "app/views/SplitView.h"
#include "app/views/Views.h"
#include "lighting/LightingModel.h"
#include "tests/app/SceneTestSetup.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr double kTermTolerance = 1e-5;

void Set(const std::string& name, const ParamValue& value)
{
    std::string reason;
    ASSERT_TRUE(SetParameter(name, value, reason)) << name << ": " << reason;
}

std::vector<unsigned char> ReadPicture()
{
    std::vector<unsigned char> rgba(kWidth * kHeight * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

// The pixel (from the top left) that a world point projects to.
void PixelOf(const Vec3d& world, int& x, int& y)
{
    const Vec3d eye = viewMatrix.TransformPoint(world);
    const double* p = projMatrix.m;
    const double cx = p[0] * eye.x + p[8] * eye.z + p[12];
    const double cy = p[5] * eye.y + p[9] * eye.z + p[13];
    const double cw = p[3] * eye.x + p[7] * eye.y + p[11] * eye.z + p[15];
    x = static_cast<int>(std::floor((cx / cw + 1.0) * 0.5 * kWidth));
    y = kHeight - 1 - static_cast<int>(std::floor((cy / cw + 1.0) * 0.5 * kHeight));
}

// The eye-space point of the floor's plane seen through the centre of
// pixel (x, y) from the top left.
Vec3d FloorPointAt(int x, int y)
{
    const double ndcX = (x + 0.5) * 2.0 / kWidth - 1.0;
    const double ndcY = (kHeight - 1 - y + 0.5) * 2.0 / kHeight - 1.0;
    const Vec3d ray(ndcX / projMatrix.m[0], ndcY / projMatrix.m[5], -1.0);
    const Vec3d origin = viewMatrix.TransformPoint(Vec3d(0, 0, 0));
    const Vec3d up = viewMatrix.TransformDirection(Vec3d(0, 1, 0));
    const double t = (up.x * origin.x + up.y * origin.y + up.z * origin.z) /
                     (up.x * ray.x + up.y * ray.y + up.z * ray.z);
    return Vec3d(t * ray.x, t * ray.y, t * ray.z);
}

// Whether an eye-space point of the floor's plane lies on the floor, away
// from the wavy surface (whose rim reaches about 3 from its axis).
bool OnFloor(const Vec3d& eye)
{
    const double* m = viewMatrix.m;
    const Vec3d d(eye.x - m[12], eye.y - m[13], eye.z - m[14]);
    const double worldX = m[0] * d.x + m[1] * d.y + m[2] * d.z;
    const double worldZ = m[8] * d.x + m[9] * d.y + m[10] * d.z;
    const double fromSurfaceSq = (worldX - 2.5) * (worldX - 2.5) + (worldZ - 2.5) * (worldZ - 2.5);
    return std::fabs(worldX) < 4.9 && std::fabs(worldZ) < 4.9 && fromSurfaceSq > 3.4 * 3.4;
}

LightingTerms ModelAt(const PhMaterialData& material, const Vec3d& p, const Vec3d& n)
{
    PhLightData all[phMaxNumLights];
    std::copy(lights, lights + kNumLights, all);
    return EvaluateLightingModel(globalSettings, all, material, p, n);
}

void ExpectNear(const Vec3d& got, const Vec3d& want, double tolerance, const std::string& what)
{
    EXPECT_NEAR(got.x, want.x, tolerance) << what;
    EXPECT_NEAR(got.y, want.y, tolerance) << what;
    EXPECT_NEAR(got.z, want.z, tolerance) << what;
}

double LargestDifference(const ProbeResult& r)
{
    return std::max(
        {std::fabs(r.difference.x), std::fabs(r.difference.y), std::fabs(r.difference.z)});
}

void ExpectTermsMatch(const LightingTerms& got, const LightingTerms& want)
{
    ASSERT_EQ(got.numLights, want.numLights);
    for (int i = 0; i < want.numLights; i++) {
        const LightTerms& g = got.lights[i];
        const LightTerms& w = want.lights[i];
        const std::string light = "light " + std::to_string(w.light);
        EXPECT_EQ(g.light, w.light);
        ExpectNear(g.toLight, w.toLight, kTermTolerance, light + " l");
        EXPECT_NEAR(g.nDotL, w.nDotL, kTermTolerance) << light;
        EXPECT_NEAR(g.attenuation, w.attenuation, kTermTolerance) << light;
        EXPECT_NEAR(g.spot, w.spot, kTermTolerance) << light;
        EXPECT_NEAR(g.specularBase, w.specularBase, kTermTolerance) << light;
        ExpectNear(g.fresnel, w.fresnel, kTermTolerance, light + " fresnel");
        ExpectNear(g.ambient, w.ambient, kTermTolerance, light + " ambient");
        ExpectNear(g.diffuse, w.diffuse, kTermTolerance, light + " diffuse");
        ExpectNear(g.specular, w.specular, kTermTolerance, light + " specular");
        ExpectNear(g.sum, w.sum, kTermTolerance, light + " sum");
    }
    ExpectNear(got.emissive, want.emissive, kTermTolerance, "emissive");
    ExpectNear(got.globalAmbient, want.globalAmbient, kTermTolerance, "global ambient");
    ExpectNear(got.sum, want.sum, kTermTolerance, "sum");
    ExpectNear(got.clamped, want.clamped, kTermTolerance, "clamped");
}

class ViewsTest : public SceneStartTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(SceneStartTest::SetUp());
        Set("shading.fill", ParamValue::Flag(true));
        Set("view.animation", ParamValue::Flag(false));
    }

    void TearDown() override
    {
        SetSplitView(false);
        SetSplitDivider(0.5);
        SceneStartTest::TearDown();
    }

    void OnlyLight(int k)
    {
        for (int j = 0; j < kNumLights; j++) {
            Set("lights[" + std::to_string(j) + "].enabled", ParamValue::Flag(j == k));
        }
    }

    void UsePhong(bool phong) { Set("shading.gouraud", ParamValue::Flag(!phong)); }

    // One frame as the demo draws it, left in the back buffer.
    static void DrawFrame() { DrawSceneFrame(); }
};

// ---- Split view ----

TEST_F(ViewsTest, SplitSidesEqualTheSingleProgramPicturesOnTheirSides)
{
    UsePhong(false);
    DrawFrame();
    const std::vector<unsigned char> gouraud = ReadPicture();
    UsePhong(true);
    DrawFrame();
    const std::vector<unsigned char> phong = ReadPicture();
    ASSERT_NE(gouraud, phong) << "the two programs must draw different pictures to tell apart";

    for (double divider : {0.3, 0.5, 0.8}) {
        SetSplitDivider(divider);
        SetSplitView(true);
        DrawFrame();
        const std::vector<unsigned char> split = ReadPicture();
        SetSplitView(false);
        const int column = DividerColumn(kWidth, divider);
        int worst = 0;
        int fromGouraud = 0;
        for (int y = 0; y < kHeight; y++) {
            for (int x = 0; x < kWidth; x++) {
                if (std::abs(x - column) < 2) {
                    continue;  // the band at the divider
                }
                const std::vector<unsigned char>& want = x < column ? gouraud : phong;
                for (int c = 0; c < 3; c++) {
                    const std::size_t i = static_cast<std::size_t>((y * kWidth + x) * 4 + c);
                    worst = std::max(worst, std::abs(split[i] - want[i]));
                    fromGouraud += (x < column && split[i] != phong[i]) ? 1 : 0;
                }
            }
        }
        EXPECT_LE(worst, 1) << "divider " << divider;
        EXPECT_GT(fromGouraud, 100) << "the left side must show the Gouraud picture";
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    // The split borrowed the selection and gave it back.
    EXPECT_FALSE(gouraudSelected);
}

TEST_F(ViewsTest, DividerColumnsAreClampedToTheWidth)
{
    const struct {
        int width;
        double fraction;
        int column;
    } cases[] = {{800, 0.5, 400}, {800, 0.0, 0},   {800, 1.0, 800},
                 {800, -3.0, 0},  {800, 7.0, 800}, {801, 0.5, 401}};
    for (const auto& c : cases) {
        EXPECT_EQ(DividerColumn(c.width, c.fraction), c.column) << c.width << " " << c.fraction;
    }
}

// ---- Probe ----

// A floor pixel under one light: the probe's point lies on the pixel's ray,
// every term is the model's at the ray's point, and Phong drew the model.
struct FloorProbeCase {
    const char* name;
    int light;
    Vec3d world;  // where on the floor to probe
};

class FloorProbeTest : public ViewsTest, public testing::WithParamInterface<FloorProbeCase> {};

TEST_P(FloorProbeTest, TermsAreTheModelsAtThePixelsRayAndPhongDrewThem)
{
    const FloorProbeCase& c = GetParam();
    OnlyLight(c.light);
    UsePhong(true);
    ApplyMarkedSceneChanges();
    int x = 0;
    int y = 0;
    PixelOf(c.world, x, y);
    DrawFrame();
    const ProbeResult r = ProbePixel(x, y, -1);
    ASSERT_TRUE(r.answered) << r.problem;
    ASSERT_EQ(r.object, ProbeObject::kFloor) << x << "," << y << " " << ProbeJsonText(r);
    EXPECT_FALSE(r.gouraud);

    const Vec3d eye = FloorPointAt(x, y);
    const Vec3d normal = viewMatrix.TransformDirection(Vec3d(0, 1, 0));
    ExpectNear(r.eyePosition, eye, 1e-4, "the point on the pixel's ray");
    ExpectNear(r.normal, normal, kTermTolerance, "the floor's normal");
    const LightingTerms want = ModelAt(floorMaterial, eye, normal);
    ASSERT_FALSE(want.nearJump) << "choose a floor point away from the model's jumps";
    ExpectTermsMatch(r.terms, want);
    EXPECT_LE(LargestDifference(r), 1.0) << "Phong draws the model within 1/255";
    ASSERT_EQ(r.terms.numLights, 1);
    EXPECT_EQ(r.terms.lights[0].light, c.light);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

INSTANTIATE_TEST_SUITE_P(Floor, FloorProbeTest,
                         testing::Values(FloorProbeCase{"UnderLight1", 1, Vec3d(-1.2, 0.0, 2.0)},
                                         FloorProbeCase{"UnderLight0", 0, Vec3d(-3.1, 0.0, -1.4)},
                                         // From the spot at (0, 6, 4) the direction to this
                                         // point is at cos 0.958 to the axis: the rim is 0.95.
                                         FloorProbeCase{"SpotlightNearItsCutOff", 3,
                                                        Vec3d(-2.0, 0.0, 1.0)}),
                         [](const testing::TestParamInfo<FloorProbeCase>& caseInfo) {
                             return std::string(caseInfo.param.name);
                         });

TEST_F(ViewsTest, SpotlightProbeLiesJustInsideTheCone)
{
    OnlyLight(3);
    UsePhong(true);
    ApplyMarkedSceneChanges();
    int x = 0;
    int y = 0;
    PixelOf(Vec3d(-2.0, 0.0, 1.0), x, y);
    DrawFrame();
    const ProbeResult r = ProbePixel(x, y, -1);
    ASSERT_TRUE(r.answered) << r.problem;
    ASSERT_EQ(r.terms.numLights, 1);
    const LightTerms& spot = r.terms.lights[0];
    EXPECT_GT(spot.spot, 0.95);
    EXPECT_LT(spot.spot, 0.97) << "the case should probe near the rim of the cone";
}

// Objects whose points the test cannot cast by itself: the drawn colour
// against the model at the probed point, and the object named.
struct ObjectProbeCase {
    const char* name;
    Vec3d world;
    ProbeObject object;
    bool fresnel;
};

class ObjectProbeTest : public ViewsTest, public testing::WithParamInterface<ObjectProbeCase> {};

TEST_P(ObjectProbeTest, PhongDrewTheModelAtTheProbedPoint)
{
    const ObjectProbeCase& c = GetParam();
    Set("shading.fresnel", ParamValue::Flag(c.fresnel));
    UsePhong(true);
    ApplyMarkedSceneChanges();
    int x = 0;
    int y = 0;
    PixelOf(c.world, x, y);
    DrawFrame();
    const ProbeResult r = ProbePixel(x, y, -1);
    ASSERT_TRUE(r.answered) << r.problem;
    ASSERT_EQ(r.object, c.object) << ProbeObjectName(r);
    EXPECT_FALSE(r.degenerateNormal);
    EXPECT_NEAR(r.normal.NormSq(), 1.0, 1e-9);
    EXPECT_EQ(r.material.UseFresnel, c.fresnel);
    const LightingTerms want = ModelAt(r.material, r.eyePosition, r.normal);
    ExpectTermsMatch(r.terms, want);
    EXPECT_LE(LargestDifference(r), 1.0) << "Phong draws the model within 1/255";
}

INSTANTIATE_TEST_SUITE_P(Objects, ObjectProbeTest,
                         testing::Values(ObjectProbeCase{"WavySurfaceWithFresnel",
                                                         Vec3d(2.5, 0.65, 2.5),
                                                         ProbeObject::kWavySurface, true},
                                         ObjectProbeCase{"Cylinder", Vec3d(-2.5, 2.0, -2.5),
                                                         ProbeObject::kCylinders, false}),
                         [](const testing::TestParamInfo<ObjectProbeCase>& caseInfo) {
                             return std::string(caseInfo.param.name);
                         });

TEST_F(ViewsTest, LightMarkerPixelNamesTheMarkerAndItsGlow)
{
    UsePhong(true);
    ApplyMarkedSceneChanges();
    for (int k = 0; k < 3; k++) {
        int x = 0;
        int y = 0;
        PixelOf(lightWorldPositions[k], x, y);
        DrawFrame();
        const ProbeResult r = ProbePixel(x, y, -1);
        ASSERT_TRUE(r.answered) << r.problem;
        ASSERT_EQ(r.object, ProbeObject::kLightMarker);
        EXPECT_EQ(r.marker, k);
        EXPECT_EQ(ProbeObjectName(r), "light marker " + std::to_string(k));
        ExpectNear(r.material.EmissiveColor, lights[k].DiffuseColor, 0.0, "glow");
        ExpectNear(r.terms.clamped, lights[k].DiffuseColor, kTermTolerance, "model");
        EXPECT_LE(LargestDifference(r), 1.0);
        const nlohmann::json j = nlohmann::json::parse(ProbeJsonText(r), nullptr, false);
        ASSERT_FALSE(j.is_discarded());
        EXPECT_EQ(j["surface"]["object"], "light marker " + std::to_string(k));
        EXPECT_EQ(j["surface"]["marker"], k);
    }
}

TEST_F(ViewsTest, BackgroundAndOffOutlinePixelsHaveNoSurface)
{
    for (bool fill : {true, false}) {
        Set("shading.fill", ParamValue::Flag(fill));
        ApplyMarkedSceneChanges();
        int x = 0;
        int y = 0;
        // The middle of a floor cell: filled it is floor; outlined it is
        // off every line.
        PixelOf(Vec3d(-1.45, 0.0, 1.55), x, y);
        DrawFrame();
        const ProbeResult floor = ProbePixel(x, y, -1);
        ASSERT_TRUE(floor.answered) << floor.problem;
        EXPECT_EQ(floor.object, fill ? ProbeObject::kFloor : ProbeObject::kNone) << fill;
        const ProbeResult sky = ProbePixel(3, 3, -1);
        ASSERT_TRUE(sky.answered) << sky.problem;
        EXPECT_EQ(sky.object, ProbeObject::kNone);
        ExpectNear(sky.drawn, sky.clearColor, 0.0, "the clear colour");
        const nlohmann::json j = nlohmann::json::parse(ProbeJsonText(sky), nullptr, false);
        ASSERT_FALSE(j.is_discarded());
        EXPECT_EQ(j["message"], "no surface at this pixel");
        EXPECT_TRUE(j["surface"].is_null());
        EXPECT_EQ(j["clearColor"], nlohmann::json::array({0.0, 0.0, 0.0}));
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ViewsTest, PixelOutsideTheDrawingBufferIsRefused)
{
    DrawFrame();
    for (const auto& pixel : {std::pair<int, int>{800, 10}, {10, 600}, {-1, 0}}) {
        const ProbeResult r = ProbePixel(pixel.first, pixel.second, -1);
        EXPECT_FALSE(r.answered);
        EXPECT_NE(r.problem.find("outside the 800x600 drawing buffer"), std::string::npos)
            << r.problem;
    }
}

// In the split frame the probe says which side's program drew the pixel,
// and the Gouraud side explains itself.
TEST_F(ViewsTest, SplitProbeNamesTheProgramOfTheSide)
{
    OnlyLight(1);
    SetSplitView(true);
    ApplyMarkedSceneChanges();
    int x = 0;
    int y = 0;
    PixelOf(Vec3d(-1.2, 0.0, 2.0), x, y);
    DrawFrame();
    const int column = DividerColumn(kWidth, SplitDivider());
    ASSERT_LT(x, column - 2);
    const ProbeResult left = ProbePixel(x, y, column);
    ASSERT_TRUE(left.answered) << left.problem;
    EXPECT_TRUE(left.gouraud);
    const nlohmann::json j = nlohmann::json::parse(ProbeJsonText(left), nullptr, false);
    ASSERT_FALSE(j.is_discarded());
    EXPECT_EQ(j["program"], "Gouraud");
    EXPECT_NE(j["note"].get<std::string>().find("lit the vertices and interpolated"),
              std::string::npos);
    const ProbeResult right = ProbePixel(kWidth - 1 - x, y, column);
    ASSERT_TRUE(right.answered) << right.problem;
    EXPECT_FALSE(right.gouraud);
}

// The Gouraud floor at light 1's highlight: a coarse mesh misses the
// highlight between its vertices, a fine one comes close to the model.
// Seen from the start view the highlight of a light 7 above the floor
// falls beyond the floor's near edge; from 60 degrees up it falls on it.
TEST_F(ViewsTest, GouraudHighlightDifferenceShrinksWithTheMesh)
{
    OnlyLight(1);
    UsePhong(false);
    Set("view.elevation", ParamValue::Scalar(60.0));
    ApplyMarkedSceneChanges();
    // The highlight: the floor pixel where the model's specular term peaks.
    const Vec3d normal = viewMatrix.TransformDirection(Vec3d(0, 1, 0));
    int bestX = 0;
    int bestY = 0;
    double best = -1.0;
    for (int y = 0; y < kHeight; y += 2) {
        for (int x = 0; x < kWidth; x += 2) {
            const Vec3d eye = FloorPointAt(x, y);
            const LightingTerms t = ModelAt(floorMaterial, eye, normal);
            if (eye.z < 0.0 && OnFloor(eye) && t.numLights == 1 && t.lights[0].specular.x > best) {
                best = t.lights[0].specular.x;
                bestX = x;
                bestY = y;
            }
        }
    }
    ASSERT_GT(best, 0.1) << "the floor should show light 1's highlight";
    double differences[2] = {0.0, 0.0};
    const int meshes[2] = {4, 40};
    for (int i = 0; i < 2; i++) {
        Set("shading.meshResolution", ParamValue::Scalar(meshes[i]));
        ApplyMarkedSceneChanges();
        DrawFrame();
        const ProbeResult r = ProbePixel(bestX, bestY, -1);
        ASSERT_TRUE(r.answered) << r.problem;
        ASSERT_EQ(r.object, ProbeObject::kFloor);
        EXPECT_TRUE(r.gouraud);
        differences[i] = LargestDifference(r);
    }
    EXPECT_GT(differences[0], 4.0) << "mesh 4 should miss the highlight clearly";
    EXPECT_LT(differences[1], differences[0] / 2.0)
        << "mesh 4: " << differences[0] << "/255, mesh 40: " << differences[1] << "/255";
}

// A picked sample whose normal has no direction (vertex normals that
// cancel, or a normal that is not a number) is answered as such: the
// terms that need a normal are 0 and nothing in the answer is NaN.
void ExpectNoNullIn(const nlohmann::json& j, const std::string& where)
{
    if (j.is_structured()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            ExpectNoNullIn(it.value(), j.is_object() ? where + "." + it.key() : where + "[]");
        }
        return;
    }
    EXPECT_FALSE(j.is_null()) << where << " is not a number";
}

TEST_F(ViewsTest, SampleWithADegenerateNormalIsSaidSoAndHasNoNaN)
{
    const double nan = std::nan("");
    const double inf = HUGE_VAL;
    const struct {
        const char* name;
        Vec3d normal;
    } cases[] = {
        {"zero", Vec3d(0.0, 0.0, 0.0)},
        {"NaN", Vec3d(nan, 1.0, 0.0)},
        {"infinite", Vec3d(0.0, inf, 0.0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PickedSurface picked;
        picked.group = kPickFloor;
        picked.eyePosition = FloorPointAt(400, 450);
        picked.eyeNormal = c.normal;
        ProbeResult r;
        r.x = 400;
        r.y = 450;
        r.width = kWidth;
        r.height = kHeight;
        r.drawn = Vec3d(0.2, 0.3, 0.4);
        AnswerPickedSurface(picked, r);
        ASSERT_TRUE(r.answered);
        EXPECT_EQ(r.object, ProbeObject::kFloor);
        EXPECT_TRUE(r.degenerateNormal);
        ExpectNear(r.normal, Vec3d(0, 0, 0), 0.0, "normal");
        ASSERT_EQ(r.terms.numLights, 4);
        Vec3d ambient(0, 0, 0);
        for (int i = 0; i < r.terms.numLights; i++) {
            const LightTerms& t = r.terms.lights[i];
            ExpectNear(t.diffuse, Vec3d(0, 0, 0), 0.0, "diffuse of light " + std::to_string(i));
            ExpectNear(t.specular, Vec3d(0, 0, 0), 0.0, "specular of light " + std::to_string(i));
            ambient = Vec3d(ambient.x + t.sum.x, ambient.y + t.sum.y, ambient.z + t.sum.z);
        }
        // What is left is the light that needs no normal.
        const LightingTerms& m = r.terms;
        ExpectNear(m.sum,
                   Vec3d(m.emissive.x + m.globalAmbient.x + ambient.x,
                         m.emissive.y + m.globalAmbient.y + ambient.y,
                         m.emissive.z + m.globalAmbient.z + ambient.z),
                   1e-12, "sum");
        EXPECT_GT(m.clamped.x + m.clamped.y + m.clamped.z, 0.0) << "ambient light still lights it";
        const nlohmann::json j = nlohmann::json::parse(ProbeJsonText(r), nullptr, false);
        ASSERT_FALSE(j.is_discarded());
        EXPECT_EQ(j["surface"]["degenerateNormal"], true);
        EXPECT_EQ(j["surface"]["normal"], nlohmann::json::array({0.0, 0.0, 0.0}));
        ExpectNoNullIn(j, "probe");
    }
}

}  // namespace
