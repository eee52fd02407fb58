// The C++ lighting model without GL: a worked example computed by hand,
// and a table of configurations checked term by term against a second
// computation written here from the shader file's comments. The second
// one uses the shader's own shortcuts (r.v = 2 (n.l)(n.v) - l.v, n.h =
// (n.l + n.v) / |l + v|, l.h = (1 + l.v) / |l + v|) where the model builds
// r and h, so a slip in either shows.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "lighting/LightingModel.h"

namespace {

// Absolute tolerance for values of about size 1. Double rounding there is near 1e-16, so 1e-12
// leaves room for two routes that order their operations differently, while a wrong term still
// fails.
constexpr double kExact = 1e-12;

// Checks the components one by one with non-fatal expectations, so one bad term does not hide the
// later ones. A NaN in either vector fails, because no comparison with NaN holds.
void ExpectNear(const Vec3d& got, const Vec3d& want, double tolerance, const std::string& what)
{
    EXPECT_NEAR(got.x, want.x, tolerance) << what;
    EXPECT_NEAR(got.y, want.y, tolerance) << what;
    EXPECT_NEAR(got.z, want.z, tolerance) << what;
}

// For terms that must be numbers but whose exact value the test does not fix.
bool Finite(const Vec3d& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Equal channels let one number describe each expected colour. Callers that need to tell the
// channels apart overwrite a colour, and fields not set here keep their defaults.
PhMaterialData GreyMaterial()
{
    PhMaterialData m;
    m.EmissiveColor = Vec3d(0.05, 0.05, 0.05);
    m.AmbientColor = Vec3d(0.2, 0.2, 0.2);
    m.DiffuseColor = Vec3d(0.5, 0.5, 0.5);
    m.SpecularColor = Vec3d(0.5, 0.5, 0.5);
    m.SpecularExponent = 10.0f;
    return m;
}

// Leaves the enable flags and viewer settings at their defaults, which the worked example counts
// on for its ambient, diffuse, specular and emissive terms. NumLights must not exceed the number
// of light records passed along with it.
PhGlobalData OneLightGlobal()
{
    PhGlobalData g;
    g.GlobalAmbientColor = Vec3d(0.1, 0.1, 0.1);
    g.NumLights = 1;
    return g;
}

// Light straight above a point of a surface facing +z, attenuated to 0.4,
// seen by the infinite viewer: every factor is a round number.
TEST(LightingModelTest, WorkedExampleUnderAnAttenuatedLight)
{
    PhLightData light;
    light.IsEnabled = true;
    light.IsAttenuated = true;
    light.Position = Vec3d(0, 0, -2);
    light.AmbientColor = Vec3d(0.5, 0.5, 0.5);
    light.DiffuseColor = Vec3d(1, 1, 1);
    light.SpecularColor = Vec3d(1, 1, 1);
    light.ConstantAttenuation = 1.0f;
    light.LinearAttenuation = 0.5f;  // d = 3: 1 / (1 + 1.5) = 0.4

    // The normal is passed with length 2, so the expected (0, 0, 1) shows that the model
    // normalises it itself.
    const LightingTerms t = EvaluateLightingModel(OneLightGlobal(), &light, GreyMaterial(),
                                                  Vec3d(0, 0, -5), Vec3d(0, 0, 2));
    ASSERT_EQ(t.numLights, 1);
    const LightTerms& l = t.lights[0];
    ExpectNear(t.normal, Vec3d(0, 0, 1), kExact, "normal normalised");
    ExpectNear(l.toLight, Vec3d(0, 0, 1), kExact, "l");
    EXPECT_NEAR(l.nDotL, 1.0, kExact);
    EXPECT_NEAR(l.attenuation, 0.4, kExact);
    EXPECT_NEAR(l.spot, 1.0, kExact);
    // With l, n and v all along +z the reflected light meets the viewer exactly, so the base is 1
    // and the exponent of 10 changes nothing.
    EXPECT_NEAR(l.specularBase, 1.0, kExact);
    ExpectNear(l.ambient, Vec3d(0.1, 0.1, 0.1), kExact, "ambient");
    ExpectNear(l.diffuse, Vec3d(0.5, 0.5, 0.5), kExact, "diffuse");
    ExpectNear(l.specular, Vec3d(0.5, 0.5, 0.5), kExact, "specular");
    // The three terms above are stored before attenuation; only the sum carries it: 0.4 * (0.1 +
    // 0.5 + 0.5) = 0.44.
    ExpectNear(l.sum, Vec3d(0.44, 0.44, 0.44), kExact, "light sum");
    ExpectNear(t.emissive, Vec3d(0.05, 0.05, 0.05), kExact, "emissive");
    ExpectNear(t.globalAmbient, Vec3d(0.02, 0.02, 0.02), kExact, "global ambient");
    // Emissive and global ambient are added outside the attenuation: 0.05 + 0.02 + 0.44 = 0.51.
    ExpectNear(t.sum, Vec3d(0.51, 0.51, 0.51), kExact, "sum");
    ExpectNear(t.clamped, Vec3d(0.51, 0.51, 0.51), kExact, "clamped");
    EXPECT_FALSE(t.degenerateNormal);
}

// ---- The second computation ----

struct Second {
    // The colour terms are stored unscaled, and only sum includes attenuation and spot. Specular
    // is assigned only when n.l > 0, so otherwise it must keep a zero default for the sum to hold.
    Vec3d ambient, diffuse, specular, sum;
    // The defaults are what an unused feature must give: factors of 1, and a specular base of 0
    // when no highlight is computed.
    double nDotL = 0, attenuation = 1, spot = 1, base = 0;
};

double Dot3(const Vec3d& a, const Vec3d& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// An exponent of 0 gives 1 even for base 0, so that test comes first. Otherwise a base at or below
// 0 gives 0, where pow could return NaN for a negative one, and the cap at 1 stops rounding from
// pushing the result above 1.
double Power(double base, double e)
{
    if (e <= 0.0) {
        return 1.0;
    }
    return base <= 0.0 ? 0.0 : std::pow(std::min(base, 1.0), e);
}

// Gives the contribution of one light and does not look at IsEnabled or NumLights, so the caller
// picks a light that counts. It needs a unit normal, a light away from p, l not opposite to v and,
// for a local viewer, p away from the eye, since each of those lengths is divided by.
Second SecondComputation(const PhGlobalData& g, const PhLightData& L, const PhMaterialData& m,
                         const Vec3d& p, const Vec3d& unitN)
{
    Second s;
    Vec3d v(0, 0, 1);
    // The eye is the origin of eye space, so the direction from the point to a local viewer is -p
    // made unit length.
    if (g.LocalViewer) {
        const double len = std::sqrt(Dot3(p, p));
        v = Vec3d(-p.x / len, -p.y / len, -p.z / len);
    }
    // For a directional light Position already is the direction towards the light, so p is not
    // subtracted.
    Vec3d toL = L.Position;
    if (!L.IsDirectional) {
        toL = Vec3d(L.Position.x - p.x, L.Position.y - p.y, L.Position.z - p.z);
    }
    const double d = std::sqrt(Dot3(toL, toL));
    const Vec3d l(toL.x / d, toL.y / d, toL.z / d);
    if (L.IsAttenuated && !L.IsDirectional) {
        // Nested form of constant + linear * d + quadratic * d^2. In the Attenuated case d is
        // about 4.66, giving 1 / (0.5 + 0.466 + 0.435), about 0.71.
        s.attenuation =
            1.0 / (L.ConstantAttenuation + d * (L.LinearAttenuation + d * L.QuadraticAttenuation));
    }
    if (L.IsSpotLight && !L.IsDirectional) {
        const double axis = std::sqrt(Dot3(L.SpotDirection, L.SpotDirection));
        // l points to the light and SpotDirection away from it, hence the minus sign; dividing by
        // the axis length allows a direction that is not of unit length. SpotInside gives c of
        // about 0.984, and cubed about 0.95; SpotOutside gives about 0.72, below the 0.8 cutoff,
        // so 0.
        const double c = -Dot3(l, L.SpotDirection) / axis;
        s.spot = c >= L.SpotCosCutoff ? Power(c, L.SpotExponent) : 0.0;
    }
    s.nDotL = Dot3(unitN, l);
    const double nDotV = Dot3(unitN, v);
    const double lDotV = Dot3(l, v);
    const Vec3d lv(l.x + v.x, l.y + v.y, l.z + v.z);
    const double toHalfway = 1.0 / std::sqrt(Dot3(lv, lv));
    auto product = [](const Vec3d& a, const Vec3d& b, double k) {
        return Vec3d(k * a.x * b.x, k * a.y * b.y, k * a.z * b.z);
    };
    if (g.EnableAmbient) {
        s.ambient = product(m.AmbientColor, L.AmbientColor, 1.0);
    }
    if (g.EnableDiffuse) {
        // Only the diffuse factor is clamped. nDotL itself stays signed, because the test compares
        // it with the model's value even when the light is behind the surface.
        s.diffuse = product(m.DiffuseColor, L.DiffuseColor, std::max(s.nDotL, 0.0));
    }
    // Without the n.l test a light behind the surface could still produce a highlight, and an
    // exponent of 0 would turn even a base of 0 into full specular.
    if (g.EnableSpecular && s.nDotL > 0.0) {
        s.base = g.UseHalfwayVector ? (s.nDotL + nDotV) * toHalfway : 2 * s.nDotL * nDotV - lDotV;
        s.base = std::max(s.base, 0.0);
        Vec3d f = m.SpecularColor;
        if (m.UseFresnel) {
            // As l has unit length, l.(l + v) is 1 + l.v. With l equal to v this gives l.h = 1 and
            // k = 0, leaving the colour as it is; as l and v approach opposite directions k nears
            // 1 and the colour nears white.
            const double k = std::pow(1.0 - (1.0 + lDotV) * toHalfway, 5.0);
            f = Vec3d(f.x + (1 - f.x) * k, f.y + (1 - f.y) * k, f.z + (1 - f.z) * k);
        }
        s.specular = product(f, L.SpecularColor, Power(s.base, m.SpecularExponent));
    }
    // Attenuation and spot scale the ambient term too, so a point outside the cone gets nothing at
    // all from the light.
    const double k = s.attenuation * s.spot;
    s.sum = Vec3d(k * (s.ambient.x + s.diffuse.x + s.specular.x),
                  k * (s.ambient.y + s.diffuse.y + s.specular.y),
                  k * (s.ambient.z + s.diffuse.z + s.specular.z));
    return s;
}

// The table fills this by position, so reordering the flags silently changes what every row means.
struct ModelCase {
    const char* name;
    bool localViewer, halfway, fresnel, attenuated, spot, directional;
    Vec3d lightPosition;
    Vec3d normal;
};

class LightingModelAgreementTest : public testing::TestWithParam<ModelCase> {};

TEST_P(LightingModelAgreementTest, EveryTermMatchesTheSecondComputation)
{
    const ModelCase& c = GetParam();
    PhGlobalData g = OneLightGlobal();
    g.NumLights = 2;
    g.LocalViewer = c.localViewer;
    g.UseHalfwayVector = c.halfway;
    PhMaterialData m = GreyMaterial();
    m.UseFresnel = c.fresnel;
    // Unequal channels here and in the light colours make a swapped channel or a mixed-up colour
    // visible, which grey would hide.
    m.SpecularColor = Vec3d(0.3, 0.5, 0.7);
    PhLightData lights[2];
    lights[0].IsEnabled = false;  // skipped: the terms name light 1
    lights[1].IsEnabled = true;
    // The spot and attenuation values below are set in every case, so a model that ignores a
    // switched-off flag gives a different result.
    lights[1].IsAttenuated = c.attenuated;
    lights[1].IsSpotLight = c.spot;
    lights[1].IsDirectional = c.directional;
    lights[1].Position = c.lightPosition;
    lights[1].AmbientColor = Vec3d(0.1, 0.2, 0.3);
    lights[1].DiffuseColor = Vec3d(0.9, 0.6, 0.3);
    lights[1].SpecularColor = Vec3d(1.0, 0.8, 0.6);
    lights[1].SpotDirection = Vec3d(0.2, -2.0, -0.4);
    lights[1].SpotCosCutoff = 0.8f;
    lights[1].SpotExponent = 3.0f;
    lights[1].ConstantAttenuation = 0.5f;
    lights[1].LinearAttenuation = 0.1f;
    lights[1].QuadraticAttenuation = 0.02f;
    const Vec3d p(0.7, -1.2, -6.0);

    const LightingTerms t = EvaluateLightingModel(g, lights, m, p, c.normal);
    ASSERT_EQ(t.numLights, 1);
    const LightTerms& got = t.lights[0];
    // Results are packed: entry 0 of the terms belongs to light 1 of the input array.
    EXPECT_EQ(got.light, 1);
    // The model gets the normal as the table has it, while the second computation needs it
    // normalised first.
    Vec3d unitN = c.normal;
    unitN.Normalize();
    const Second want = SecondComputation(g, lights[1], m, p, unitN);
    EXPECT_NEAR(got.nDotL, want.nDotL, kExact);
    EXPECT_NEAR(got.attenuation, want.attenuation, kExact);
    EXPECT_NEAR(got.spot, want.spot, kExact);
    EXPECT_NEAR(got.specularBase, want.base, kExact);
    ExpectNear(got.ambient, want.ambient, kExact, "ambient");
    ExpectNear(got.diffuse, want.diffuse, kExact, "diffuse");
    ExpectNear(got.specular, want.specular, kExact, "specular");
    ExpectNear(got.sum, want.sum, kExact, "light sum");
    // 0.05 is the emissive colour and 0.02 the global ambient, 0.1 * 0.2; neither depends on the
    // light.
    const Vec3d total(0.05 + 0.02 + want.sum.x, 0.05 + 0.02 + want.sum.y, 0.05 + 0.02 + want.sum.z);
    ExpectNear(t.sum, total, kExact, "sum");
}

// Each case makes the light reach the point (spot inside its cone) unless
// its name says otherwise; the normal need not be of unit length.
const ModelCase kModelCases[] = {
    {"Plain", false, false, false, false, false, false, {1, 3, -4}, {0, 1, 0.2}},
    {"LocalViewer", true, false, false, false, false, false, {1, 3, -4}, {0, 1, 0.2}},
    {"Halfway", false, true, false, false, false, false, {1, 3, -4}, {0, 1, 0.2}},
    {"HalfwayLocalViewer", true, true, false, false, false, false, {1, 3, -4}, {0, 1, 0.2}},
    {"FresnelGrazing", true, false, true, false, false, false, {6, -1, -6}, {0.3, 1, 0.6}},
    {"FresnelHalfway", false, true, true, false, false, false, {1, 3, -4}, {0, 2, 0.4}},
    {"Attenuated", false, false, false, true, false, false, {1, 3, -4}, {0, 1, 0.2}},
    {"SpotInside", true, false, false, false, true, false, {0.9, 3, -5.6}, {0, 1, 0.2}},
    {"SpotOutside", true, false, false, false, true, false, {4, 3, -5.6}, {0, 1, 0.2}},
    {"Directional", false, false, true, true, true, false, {0.3, 1, 0.5}, {0, 1, 0.2}},
    {"LightBehind", true, false, true, false, false, false, {1, -5, -4}, {0, 1, 0.2}},
};

INSTANTIATE_TEST_SUITE_P(Configurations, LightingModelAgreementTest, testing::ValuesIn(kModelCases),
                         [](const testing::TestParamInfo<ModelCase>& caseInfo) {
                             // The name becomes part of the test's name, so it must be unique and
                             // use only letters, digits and underscores.
                             return std::string(caseInfo.param.name);
                         });

// A zero normal (a degenerate triangle, a collapsed scale) is reported as
// such, and every term stays a number: only what needs no direction lights.
TEST(LightingModelTest, DegenerateNormalGivesNumbersAndSaysSo)
{
    PhLightData light;
    light.IsEnabled = true;
    light.Position = Vec3d(0, 0, 0);  // at the eye: a local viewer's v is zero too
    light.AmbientColor = Vec3d(0.5, 0.5, 0.5);
    light.DiffuseColor = Vec3d(1, 1, 1);
    light.SpecularColor = Vec3d(1, 1, 1);
    PhGlobalData g = OneLightGlobal();
    // Local viewer, halfway vector and Fresnel together bring in the most normalisations, each of
    // which could divide by zero here.
    g.LocalViewer = true;
    g.UseHalfwayVector = true;
    PhMaterialData m = GreyMaterial();
    m.UseFresnel = true;
    // Besides the zero vector, a NaN component and an infinite length must count as no normal,
    // since dividing by either length gives no usable direction.
    const std::vector<Vec3d> normals = {Vec3d(0, 0, 0), Vec3d(NAN, 0, 1), Vec3d(INFINITY, 0, 0)};
    for (const Vec3d& n : normals) {
        // The second point coincides with both the light and the eye, so the vectors to each have
        // length 0.
        for (const Vec3d& p : {Vec3d(0, 0, -3), Vec3d(0, 0, 0)}) {
            const LightingTerms t = EvaluateLightingModel(g, &light, m, p, n);
            EXPECT_TRUE(t.degenerateNormal);
            ExpectNear(t.normal, Vec3d(0, 0, 0), 0.0, "no normal");
            ASSERT_EQ(t.numLights, 1);
            const LightTerms& l = t.lights[0];
            EXPECT_TRUE(Finite(l.toLight) && Finite(l.specular) && Finite(l.sum));
            EXPECT_EQ(l.nDotL, 0.0);
            ExpectNear(l.diffuse, Vec3d(0, 0, 0), 0.0, "diffuse");
            // The light's own ambient term, 0.2 * 0.5 = 0.1, needs no direction and remains: 0.17
            // in all.
            ExpectNear(t.sum, Vec3d(0.05 + 0.02 + 0.1, 0.05 + 0.02 + 0.1, 0.05 + 0.02 + 0.1),
                       kExact, "emissive and ambients only");
        }
    }
}

// Lights past NumLights and disabled lights add nothing; a sum over 1 is
// kept unclamped beside the clamped colour.
TEST(LightingModelTest, CountsOnlyEnabledLightsBelowNumLightsAndClamps)
{
    PhLightData lights[3];
    for (PhLightData& l : lights) {
        l.IsEnabled = true;
        l.Position = Vec3d(0, 0, 0);
        l.DiffuseColor = Vec3d(3, 0.5, 0);
    }
    // Light 1 is disabled and light 2 is enabled but lies past NumLights = 2, so each way of being
    // left out is covered once. Counting either would double the sum.
    lights[1].IsEnabled = false;
    PhGlobalData g = OneLightGlobal();
    g.NumLights = 2;
    g.EnableSpecular = false;
    // This must drop the global ambient as well as the light's, or the expected sum would be 0.02
    // higher.
    g.EnableAmbient = false;
    g.EnableEmissive = false;
    const LightingTerms t =
        EvaluateLightingModel(g, lights, GreyMaterial(), Vec3d(0, 0, -1), Vec3d(0, 0, 1));
    ASSERT_EQ(t.numLights, 1);
    EXPECT_EQ(t.lights[0].light, 0);
    // n.l is 1, so the sum is 0.5 * (3, 0.5, 0); only the first channel exceeds 1 and is cut in
    // the clamped colour.
    ExpectNear(t.sum, Vec3d(1.5, 0.25, 0), kExact, "sum");
    ExpectNear(t.clamped, Vec3d(1.0, 0.25, 0), kExact, "clamped");
}

}  // namespace
