// The parameter table without GL: that it covers every block member and
// material attribute the shaders read, that a set writes exactly the value
// the get returns or refuses with a reason and changes nothing, the clamps
// the table allows, that a reset gives the scene's start values bit for
// bit, the cut-off's degrees over its cosine, and the JSON the page reads.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/AppState.h"
#include "app/Scene.h"
#include "app/SceneEffects.h"
#include "app/params/Parameters.h"
#include "app/params/ParametersJson.h"
#include "lighting/LightingProgramBuild.h"
#include "lighting/PhongPrograms.h"
#include "math/Angles.h"
#include "tests/support/ConsoleCapture.h"

namespace {

// Non-finite inputs for the refusal table. NaN compares false with everything, so a plain test
// against min and max written the wrong way round would let it through.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// Radians, about 87.1 degrees. Tests below compare camElevation with it by EXPECT_EQ, so it has to
// be the very double the clamp stores, not a rounded one.
constexpr double kElevationLimit = 1.5207963267948965;

// The parameters live in globals such as orbitStep, lights and floorMaterial, which outlast a
// single test. Resetting before each test keeps the result independent of the order the tests run
// in.
class ParametersTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The table's own reset: this program has no GL context for the
        // scene's.
        ResetParameters();
    }
};

// Compares bytes instead of using ==, so 0.0 and -0.0 count as different and a NaN would equal
// itself. All of v is compared whatever the shape, so components a scalar or flag leaves unused
// must match too.
bool SameBits(const ParamValue& a, const ParamValue& b)
{
    return a.shape == b.shape && std::memcmp(a.v, b.v, sizeof a.v) == 0;
}

// A snapshot in table order: element i belongs to ParameterAt(i), so two snapshots can be compared
// index by index.
std::vector<ParamValue> AllValues()
{
    std::vector<ParamValue> values;
    for (int i = 0; i < NumParameters(); i++) {
        values.push_back(ParameterValueAt(i));
    }
    return values;
}

// What the shaders read: every member of "phGlobal", every member of each
// of the scene's four lights, and attributes 3 to 8 of each material.
std::set<std::string> EverythingTheShadersRead()
{
    // The names are spelled the way the feeds strings of the table spell them: "phGlobal.X" and
    // "Lights[k].X" for block members, "record@location" for material attributes. A new kind of
    // feed needs its spelling added here as well.
    std::set<std::string> names;
    const char* const* global = GlobalMemberNames();
    for (int i = 0; i < phNumGlobalMembers; i++) {
        names.insert(std::string("phGlobal.") + global[i]);
    }
    // The light list names members through element 0. Its prefix is cut off and replaced by that
    // of each light, so a member X listed as "Lights[0].X" yields "Lights[0].X" to "Lights[3].X".
    const std::string element0 = "Lights[0].";
    const char* const* light = LightMemberNames();
    for (int i = 0; i < phNumLightMembers; i++) {
        const std::string name = light[i];
        // The last name, element 1's first member, only measures the stride.
        if (name.compare(0, element0.size(), element0) != 0) {
            continue;
        }
        for (int k = 0; k < kNumLights; k++) {
            names.insert("Lights[" + std::to_string(k) + "]." + name.substr(element0.size()));
        }
    }
    for (const char* record :
         {"floorMaterial", "surfaceMaterial", "cylinderMaterial", "orbiterMaterial"}) {
        // Both ends are included: locations 3 to 8 make six names for each record, from
        // "floorMaterial@3" to "floorMaterial@8" for the floor.
        for (int location = phEmissiveColorLocation; location <= phUseFresnelLocation; location++) {
            names.insert(std::string(record) + "@" + std::to_string(location));
        }
    }
    return names;
}

TEST_F(ParametersTest, EveryMemberAndMaterialAttributeIsInTheTableOrNamedAsNotForThePanel)
{
    // Counts instead of a set, so that two entries feeding the same member show up as 2 and fail.
    std::map<std::string, int> fedBy;
    for (int i = 0; i < NumParameters(); i++) {
        // An empty feeds string marks an entry that sets no shader input directly; it takes no
        // part in the coverage count.
        if (!ParameterAt(i).feeds.empty()) {
            fedBy[ParameterAt(i).feeds]++;
        }
    }
    std::map<std::string, int> excluded;
    for (int i = 0; i < NumNotForPanel(); i++) {
        // Leaving a shader input off the panel is allowed, but it has to be explained in the
        // table.
        EXPECT_NE(std::string(NotForPanelAt(i).reason), "");
        excluded[NotForPanelAt(i).feeds]++;
    }
    const std::set<std::string> read = EverythingTheShadersRead();
    // 8 global members, 14 members for each of 4 lights and 6 attributes for each of 4 materials:
    // 8 + 56 + 24 = 88. Without this total, an empty or shortened list would let the loop below
    // pass while checking too little. Adding a shader member means changing the number here.
    EXPECT_EQ(read.size(), 8u + 14u * 4u + 6u * 4u);
    for (const std::string& name : read) {
        // The sum must be exactly 1: 0 means a forgotten input, 2 means it is fed twice or both
        // fed and excluded. Looking a name up with [] adds it to the maps with count 0, which does
        // not disturb the loops below because such names come from the read set.
        EXPECT_EQ(fedBy[name] + excluded[name], 1)
            << name << ": fed by " << fedBy[name] << " entries, excluded " << excluded[name]
            << " times";
    }
    // Nothing feeds or excludes a name the shaders do not read (a typo
    // would leave the real name uncovered and pass above only by luck).
    for (const auto& [name, count] : fedBy) {
        EXPECT_EQ(read.count(name), 1u) << "entry feeds unknown " << name;
    }
    for (const auto& [name, count] : excluded) {
        EXPECT_EQ(read.count(name), 1u) << "not-for-panel names unknown " << name;
    }
}

TEST_F(ParametersTest, NamesAreUniqueAndEveryEntryIsWellFormed)
{
    std::set<std::string> names;
    const std::set<std::string> folders = {"Shading", "Lights", "Materials", "View", "Views"};
    for (int i = 0; i < NumParameters(); i++) {
        const ParamInfo& p = ParameterAt(i);
        SCOPED_TRACE(p.name);
        // insert reports false in second when the name was already there.
        EXPECT_TRUE(names.insert(p.name).second) << "name used twice";
        EXPECT_EQ(folders.count(p.folder), 1u);
        EXPECT_NE(p.label, "");
        EXPECT_LT(p.min, p.max);
        EXPECT_GT(p.step, 0.0);
        // Looking up by name must lead back to the same index; other tests go from a name to
        // ParameterAt this way.
        EXPECT_EQ(FindParameter(p.name), i);
        // The start value is a value the table accepts.
        std::string reason;
        // Setting the start value also leaves the table in its start state, so the loop does not
        // affect later entries.
        EXPECT_TRUE(SetParameter(p.name, p.start, reason)) << reason;
    }
    EXPECT_EQ(ParameterAt(0).name, "shading.specular") << "S is the panel's first item";
    // Every key toggle of the demo is there.
    for (const char* key :
         {"shading.specular", "shading.emissive", "shading.ambient", "shading.diffuse",
          "shading.fresnel", "shading.localViewer", "shading.halfway", "shading.gouraud",
          "shading.fill", "shading.culling", "view.animation", "lights[0].enabled",
          "lights[1].enabled", "lights[2].enabled", "lights[3].enabled"}) {
        // ASSERT, not EXPECT: a negative index means the name is unknown, and the next line would
        // pass it on to ParameterAt.
        ASSERT_GE(FindParameter(key), 0) << key;
        EXPECT_EQ(ParameterAt(FindParameter(key)).kind, ParamKind::Toggle) << key;
    }
}

// What a panel needs to show the table to a learner: sub-folders named
// for what they hold, the program choice the way round a learner reads it,
// and logarithmic sliders where a value spans decades.
TEST_F(ParametersTest, EntriesCarryWhatAPanelShowsALearner)
{
    const struct {
        const char* prefix;
        const char* group;
    } groups[] = {
        {"shading.", ""},
        {"lights[0].", "Light 1 (white)"},
        {"lights[1].", "Light 2 (yellow)"},
        {"lights[2].", "Light 3 (cyan)"},
        {"lights[3].", "Spotlight"},
        {"materials.floor.", "Floor"},
        {"materials.surface.", "Wavy surface"},
        {"materials.cylinders.", "Cylinders"},
        {"materials.ellipsoid.", "Ellipsoid"},
        {"view.", ""},
        {"views.", ""},
    };
    // The complete list: the loop below also fails for an entry that is logarithmic but not named
    // here.
    const std::set<std::string> logarithmic = {
        "materials.floor.exponent", "materials.surface.exponent", "materials.cylinders.exponent",
        "materials.ellipsoid.exponent", "view.animationSpeed"};
    for (int i = 0; i < NumParameters(); i++) {
        const ParamInfo& p = ParameterAt(i);
        SCOPED_TRACE(p.name);
        // Counts the matching prefixes, so an entry with a new prefix fails with 0. The closing
        // dot keeps prefixes apart: "views.x" does not begin with "view.", since its fifth letter
        // is an s.
        int matched = 0;
        for (const auto& g : groups) {
            // rfind with position 0 can match at the very start only, which makes it a test for a
            // prefix.
            if (p.name.rfind(g.prefix, 0) == 0) {
                EXPECT_EQ(p.group, g.group);
                matched++;
            }
        }
        EXPECT_EQ(matched, 1) << "every entry in one group";
        EXPECT_EQ(p.inverted, p.name == "shading.gouraud");
        EXPECT_EQ(p.logarithmic, logarithmic.count(p.name) == 1);
        // A logarithmic scale cannot begin at 0, so the range shown may be narrower than the range
        // accepted. It must still lie inside it, or the slider could send values the table
        // refuses.
        if (p.logarithmic) {
            EXPECT_GT(p.displayMin, 0.0);
            EXPECT_LT(p.displayMin, p.displayMax);
            EXPECT_GE(p.displayMin, p.min);
            EXPECT_LE(p.displayMax, p.max);
        } else {
            EXPECT_EQ(p.displayMin, p.min);
            EXPECT_EQ(p.displayMax, p.max);
        }
    }
    // The label names Phong while the stored value is true for Gouraud. The inverted flag tells a
    // panel to show the opposite of the value; the value itself is not flipped.
    const ParamInfo& program = ParameterAt(FindParameter("shading.gouraud"));
    EXPECT_EQ(program.label, "Phong (per fragment)");
    EXPECT_TRUE(program.start.IsOn()) << "the value stays Gouraud selected";
    EXPECT_EQ(ParameterAt(FindParameter("lights[3].cutoff")).step, 0.01);
    const ParamInfo& exponent = ParameterAt(FindParameter("materials.floor.exponent"));
    EXPECT_EQ(exponent.displayMin, 1.0);
    EXPECT_EQ(exponent.displayMax, 256.0);
    EXPECT_EQ(exponent.min, 0.0) << "0 stays a value the table takes";
}

// The X keys put no limit on the step but keep it a normal positive
// double: the table takes every step they reach, and shows it as it is.
TEST_F(ParametersTest, AnimationStepTakesEveryStepTheXKeysReach)
{
    // One factor for each direction. Two presses double or halve the step, up to rounding.
    for (const double factor : {std::sqrt(2.0), std::sqrt(0.5)}) {
        SCOPED_TRACE(factor);
        ResetParameters();
        // No positive step equals -1, so the loop runs at least once.
        double last = -1.0;
        int presses = 0;
        // The walk ends when a press no longer changes the step, which is how a limit shows. From
        // 0.001 it takes about 2070 presses up to the largest double and about 2020 down to the
        // smallest normal one, so the cap of 5000 only stops a loop that would not settle.
        while (orbitStep != last && presses < 5000) {
            last = orbitStep;
            ScaleOrbitStep(factor);
            presses++;
            ParamValue shown;
            ASSERT_TRUE(GetParameter("view.animationSpeed", shown));
            // Exact equality: the step is shown without conversion or rounding, even at the far
            // ends of the range.
            ASSERT_EQ(shown.v[0], orbitStep);
            std::string reason;
            // The value shown is sent straight back, as a panel would do it. This also covers the
            // steps at both limits, where a range check is most likely to be off by a rounding.
            ASSERT_TRUE(SetParameter("view.animationSpeed", shown, reason))
                << orbitStep << ": " << reason;
        }
        EXPECT_GT(presses, 1000) << "the keys went all the way";
        // DBL_MIN is the smallest normal positive double, not the most negative one. Below it a
        // step would lose digits and in the end become 0.
        EXPECT_TRUE(orbitStep >= DBL_MIN && orbitStep <= DBL_MAX) << orbitStep;
    }
}

// One value to set and read back. With a tolerance above 0 the shape and the first component alone
// are compared, so such rows must be scalars.
struct RoundTrip {
    const char* name;
    ParamValue value;
    double tolerance;  // 0: bit for bit
};

const RoundTrip kRoundTrips[] = {
    {"shading.specular", ParamValue::Flag(false), 0.0},
    {"shading.gouraud", ParamValue::Flag(false), 0.0},
    {"lights[2].enabled", ParamValue::Flag(false), 0.0},
    {"shading.meshResolution", ParamValue::Scalar(80), 0.0},
    {"shading.meshResolution", ParamValue::Scalar(3), 0.0},
    {"view.animationSpeed", ParamValue::Scalar(0.0123456789012345), 0.0},
    {"view.animationPhase", ParamValue::Scalar(0.75), 0.0},
    // Stored as a float: a value a float holds comes back whole.
    {"materials.floor.exponent", ParamValue::Scalar(12.5), 0.0},
    {"lights[1].linearAttenuation", ParamValue::Scalar(0.25), 0.0},
    {"lights[0].diffuse", ParamValue::Triple(1.0, 0.0, 0.0), 0.0},
    {"lights[3].specular", ParamValue::Triple(3.5, 0.1, 4.0), 0.0},
    {"materials.ellipsoid.emissive", ParamValue::Triple(0.3, 0.2, 0.1), 0.0},
    {"shading.globalAmbient", ParamValue::Triple(0.0, 0.3, 1.0), 0.0},
    {"lights[0].position", ParamValue::Triple(-2.0, 5.5, 3.25), 0.0},
    {"lights[3].direction", ParamValue::Triple(0.5, -1.0, 0.0), 0.0},
    // Degrees over radians: equal up to the conversion's rounding.
    {"view.azimuth", ParamValue::Scalar(-135.0), 1e-12},
    {"view.elevation", ParamValue::Scalar(40.0), 1e-12},
    // Degrees over a float cosine.
    {"lights[3].cutoff", ParamValue::Scalar(30.0), 1e-4},
};

TEST_F(ParametersTest, SetThenGetGivesTheValueBackForEveryKind)
{
    for (const RoundTrip& c : kRoundTrips) {
        SCOPED_TRACE(c.name);
        // Filled beforehand so that the check for "" proves a successful set clears the reason
        // instead of leaving old text in it.
        std::string reason = "unchanged";
        ASSERT_TRUE(SetParameter(c.name, c.value, reason));
        EXPECT_EQ(reason, "");
        ParamValue got;
        ASSERT_TRUE(GetParameter(c.name, got));
        if (c.tolerance == 0.0) {
            EXPECT_TRUE(SameBits(got, c.value)) << got.v[0] << " " << got.v[1] << " " << got.v[2];
        } else {
            EXPECT_EQ(got.shape, c.value.shape);
            EXPECT_NEAR(got.v[0], c.value.v[0], c.tolerance);
        }
    }
    // And the values are where the demo reads them.
    EXPECT_FALSE(globalSettings.EnableSpecular);
    EXPECT_FALSE(gouraudSelected);
    EXPECT_FALSE(lights[2].IsEnabled);
    EXPECT_EQ(meshResolution, 3);
    EXPECT_EQ(orbitStep, 0.0123456789012345);
    EXPECT_EQ(floorMaterial.SpecularExponent, 12.5f);
    EXPECT_EQ(lights[0].DiffuseColor.x, 1.0);
    EXPECT_EQ(lights[0].DiffuseColor.y, 0.0);
    // Positions and the spot direction are set in world space variables, not in the light records.
    EXPECT_EQ(lightWorldPositions[0].z, 3.25);
    EXPECT_EQ(spotWorldDirection.x, 0.5);
    // -135 degrees is -135 / 180 = -0.75 of pi; the table speaks degrees and the camera holds
    // radians.
    EXPECT_NEAR(camAzimuth, -0.75 * kPi, 1e-15);
    // The cosine of 30 degrees is half the square root of 3, about 0.8660. EXPECT_FLOAT_EQ leaves
    // room for the last few bits of a float.
    EXPECT_FLOAT_EQ(lights[3].SpotCosCutoff, static_cast<float>(std::sqrt(3.0) / 2.0));
}

// One set that must fail. The test looks for why inside the reason, so the rest of the wording can
// change freely.
struct Refusal {
    const char* name;
    ParamValue value;
    const char* why;  // a part of the reason
};

// Rows go from an unknown name over the wrong shape and non-finite numbers to values out of range.
// For parameters that clamp, the number must lie well outside, as 5.0 does against a maximum of 4,
// or it would be pulled in and accepted. Whole numbers get no such margin: 81 is refused although
// it is just one above 80.
const Refusal kRefusals[] = {
    {"no.such.parameter", ParamValue::Flag(true), "no parameter"},
    {"", ParamValue::Flag(true), "no parameter"},
    {"shading.specular", ParamValue::Scalar(1.0), "true or false"},
    {"shading.specular", ParamValue::Triple(1, 1, 1), "true or false"},
    {"lights[0].diffuse", ParamValue::Scalar(0.5), "three numbers"},
    {"lights[0].diffuse", ParamValue::Flag(true), "three numbers"},
    {"view.azimuth", ParamValue::Triple(0, 0, 0), "one number"},
    {"lights[0].diffuse", ParamValue::Triple(0.5, kNaN, 0.5), "NaN"},
    {"materials.floor.exponent", ParamValue::Scalar(kNaN), "NaN"},
    {"view.elevation", ParamValue::Scalar(kNaN), "NaN"},
    {"lights[1].position", ParamValue::Triple(kInf, 0, 0), "finite"},
    {"view.animationSpeed", ParamValue::Scalar(-kInf), "finite"},
    {"shading.meshResolution", ParamValue::Scalar(kInf), "finite"},
    {"shading.meshResolution", ParamValue::Scalar(4.5), "whole number"},
    {"shading.meshResolution", ParamValue::Scalar(81), "3 to 80"},
    {"shading.meshResolution", ParamValue::Scalar(2), "3 to 80"},
    {"materials.surface.diffuse", ParamValue::Triple(0.5, 1.5, 0.5), "0 to 1"},
    {"lights[2].specular", ParamValue::Triple(0.5, 5.0, 0.5), "0 to 4"},
    {"lights[2].specular", ParamValue::Triple(-0.5, 0.0, 0.0), "0 to 4"},
    {"lights[3].cutoff", ParamValue::Scalar(95.0), "0 to 90"},
    // Any positive step the X keys reach, but no zero one.
    {"view.animationSpeed", ParamValue::Scalar(0.0), "not 0"},
    {"view.animationSpeed", ParamValue::Scalar(-1e-3), "not -0.001"},
    {"view.animationPhase", ParamValue::Scalar(1.0005), "0 to 1"},
    {"lights[3].direction", ParamValue::Triple(0, 0, 0), "zero direction"},
    // Directions are not clamped: a component just outside is refused.
    {"lights[3].direction", ParamValue::Triple(1.005, 0, 0), "-1 to 1"},
    {"lights[0].position", ParamValue::Triple(0, 30, 0), "-20 to 20"},
    {"lights[0].constantAttenuation", ParamValue::Scalar(-0.5), "0.01 to 10"},
};

TEST_F(ParametersTest, BadValuesAreRefusedWithAReasonAndChangeNothingAndPrintNothing)
{
    for (const Refusal& c : kRefusals) {
        // Several rows share a name, so the trace adds the expected text to tell them apart.
        SCOPED_TRACE(std::string(c.name) + " expecting \"" + c.why + "\"");
        // Taken anew for each row, so one refusal that does change something is not reported again
        // for the rows after it.
        const std::vector<ParamValue> before = AllValues();
        // Starts as true, the wrong answer, so that the check below depends on the call having
        // stored its result.
        bool accepted = true;
        std::string reason;
        // The set alone runs under capture, which keeps the test's own failure messages out of the
        // captured text.
        const ConsoleOutput printed =
            ConsoleOutputOf([&] { accepted = SetParameter(c.name, c.value, reason); });
        EXPECT_FALSE(accepted);
        EXPECT_NE(reason.find(c.why), std::string::npos) << reason;
        EXPECT_EQ(printed.out, "");
        EXPECT_EQ(printed.err, "");
        const std::vector<ParamValue> after = AllValues();
        // Compares the whole table, not just the named entry. A triple such as 0.5, NaN, 0.5 must
        // not leave its good first component behind, and no other entry may move.
        for (std::size_t i = 0; i < before.size(); i++) {
            EXPECT_TRUE(SameBits(before[i], after[i])) << ParameterAt(int(i)).name << " changed";
        }
    }
}

// A value slightly out of range and what the table should hold after accepting it.
struct Clamp {
    const char* name;
    ParamValue value;
    ParamValue stored;  // as GetParameter gives it
};

TEST_F(ParametersTest, NumbersLessThanAStepOutsideTheRangeAreClampedWhereTheTableSaysSo)
{
    const double elevationLimitDegrees = kElevationLimit * 180.0 / kPi;
    // Each component is clamped on its own: 1.005, -0.001, 0.5 becomes 1, 0, 0.5. The comparison
    // is by bits, so the lower bound has to come back as 0.0 and not as -0.0. The cut-off's -0.005
    // is half its step of 0.01 below 0 and passes through a cosine of 1 on the way.
    const Clamp cases[] = {
        {"materials.floor.diffuse", ParamValue::Triple(1.005, -0.001, 0.5),
         ParamValue::Triple(1.0, 0.0, 0.5)},
        {"lights[1].ambient", ParamValue::Triple(4.001, 0.0, 0.0), ParamValue::Triple(4, 0, 0)},
        {"lights[0].position", ParamValue::Triple(20.05, 0, -20.01),
         ParamValue::Triple(20, 0, -20)},
        {"materials.cylinders.exponent", ParamValue::Scalar(256.5), ParamValue::Scalar(256)},
        {"lights[3].cutoff", ParamValue::Scalar(-0.005), ParamValue::Scalar(0.0)},
    };
    for (const Clamp& c : cases) {
        SCOPED_TRACE(c.name);
        std::string reason;
        ASSERT_TRUE(SetParameter(c.name, c.value, reason)) << reason;
        ParamValue got;
        ASSERT_TRUE(GetParameter(c.name, got));
        EXPECT_TRUE(SameBits(got, c.stored)) << got.v[0] << " " << got.v[1] << " " << got.v[2];
    }
    // The elevation clamps to the arrow keys' own limit, exactly, however
    // the degrees round.
    std::string reason;
    ASSERT_TRUE(
        SetParameter("view.elevation", ParamValue::Scalar(elevationLimitDegrees + 0.2), reason));
    // Exact on purpose: turning the clamped degrees back into radians could miss the limit by a
    // last bit, and the camera could then stand just past where the arrow keys stop.
    EXPECT_EQ(camElevation, kElevationLimit);
    // The limit itself, sent in degrees. Rounding may put it a hair outside the range, and it must
    // still be taken.
    ASSERT_TRUE(SetParameter("view.elevation", ParamValue::Scalar(-elevationLimitDegrees), reason));
    EXPECT_EQ(camElevation, -kElevationLimit);
    ASSERT_TRUE(SetParameter("view.azimuth", ParamValue::Scalar(180.3), reason));
    EXPECT_EQ(camAzimuth, kPi);
}

// Every value moved away from its start, then one reset.
void ChangeEveryParameter()
{
    for (int i = 0; i < NumParameters(); i++) {
        const ParamInfo& p = ParameterAt(i);
        // Starts as a copy, so the new value has the shape the parameter takes.
        ParamValue other = p.start;
        if (p.kind == ParamKind::Toggle) {
            other = ParamValue::Flag(!p.start.IsOn());
        } else if (p.kind == ParamKind::Direction) {
            // The middle of a direction's range from -1 to 1 is the zero vector, which the table
            // refuses, so a fixed unit vector is used.
            other = ParamValue::Triple(1.0, 0.0, 0.0);
        } else {
            for (double& x : other.v) {
                // Goes to the middle of the range, or to the maximum if the component is there
                // already. For light 0 at -5, 7, 0 in a range of -20 to 20, x and y become 0 and z
                // becomes 20. The mesh resolution has 41.5 as its middle and is floored to 41,
                // because fractions are refused.
                const double middle = p.min + 0.5 * (p.max - p.min);
                const double moved = p.kind == ParamKind::Integer ? std::floor(middle) : middle;
                x = x == moved ? p.max : moved;
            }
        }
        std::string reason;
        EXPECT_TRUE(SetParameter(p.name, other, reason)) << p.name << ": " << reason;
        // Shows that the set took effect. An entry still at its start value would make the reset
        // test pass for it without proving anything.
        EXPECT_FALSE(SameBits(ParameterValueAt(i), p.start)) << p.name << " did not change";
    }
}

// Exact comparison is right here: the start values are literals that should be stored without any
// arithmetic.
void ExpectVec(const Vec3d& got, double x, double y, double z, const char* what)
{
    EXPECT_EQ(got.x, x) << what;
    EXPECT_EQ(got.y, y) << what;
    EXPECT_EQ(got.z, z) << what;
}

// Takes no emissive colour and no Fresnel flag, since the scene starts all four materials with
// black emission and Fresnel off.
void ExpectMaterial(const PhMaterialData& m, Vec3d a, Vec3d d, Vec3d s, float e, const char* what)
{
    ExpectVec(m.EmissiveColor, 0, 0, 0, what);
    ExpectVec(m.AmbientColor, a.x, a.y, a.z, what);
    ExpectVec(m.DiffuseColor, d.x, d.y, d.z, what);
    ExpectVec(m.SpecularColor, s.x, s.y, s.z, what);
    EXPECT_EQ(m.SpecularExponent, e) << what;
    EXPECT_FALSE(m.UseFresnel) << what;
}

TEST_F(ParametersTest, ResetAllReturnsTheScenesStartValuesBitForBit)
{
    // SetUp has already reset the table, so without this step the checks below would hold even if
    // the second reset did nothing.
    ChangeEveryParameter();
    ResetParameters();

    // This compares the table with its own start column, so it cannot notice a wrong start value.
    // The literals further down catch that.
    for (int i = 0; i < NumParameters(); i++) {
        EXPECT_TRUE(SameBits(ParameterValueAt(i), ParameterAt(i).start)) << ParameterAt(i).name;
    }
    // The scene's own start values, written out here once more.
    EXPECT_TRUE(gouraudSelected);
    EXPECT_FALSE(fillMode);
    EXPECT_TRUE(cullingOn);
    EXPECT_TRUE(animationOn);
    EXPECT_FALSE(halfwayOn);
    EXPECT_FALSE(fresnelOn);
    EXPECT_EQ(meshResolution, 4);
    EXPECT_EQ(orbitStep, 0.001);
    EXPECT_EQ(orbitPhase, 0.0);
    EXPECT_EQ(camAzimuth, 0.0);
    // Radians, about 14.3 degrees. The table shows this angle in degrees, yet the reset must bring
    // back exactly 0.25.
    EXPECT_EQ(camElevation, 0.25);
    ExpectVec(globalSettings.GlobalAmbientColor, 0.1, 0.1, 0.1, "global ambient");
    EXPECT_FALSE(globalSettings.LocalViewer);
    EXPECT_TRUE(globalSettings.EnableEmissive);
    EXPECT_TRUE(globalSettings.EnableDiffuse);
    EXPECT_TRUE(globalSettings.EnableAmbient);
    EXPECT_TRUE(globalSettings.EnableSpecular);
    EXPECT_FALSE(globalSettings.UseHalfwayVector);

    ExpectVec(lights[0].AmbientColor, 0.1, 0.1, 0.1, "light 0 ambient");
    ExpectVec(lights[0].DiffuseColor, 0.4, 0.4, 0.4, "light 0 diffuse");
    ExpectVec(lights[0].SpecularColor, 0.9, 0.9, 0.9, "light 0 specular");
    ExpectVec(lights[1].AmbientColor, 0.05, 0.05, 0.0, "light 1 ambient");
    ExpectVec(lights[1].DiffuseColor, 0.2, 0.2, 0.0, "light 1 diffuse");
    ExpectVec(lights[1].SpecularColor, 0.7, 0.7, 0.0, "light 1 specular");
    ExpectVec(lights[2].AmbientColor, 0.0, 0.1, 0.1, "light 2 ambient");
    ExpectVec(lights[2].DiffuseColor, 0.0, 0.4, 0.4, "light 2 diffuse");
    ExpectVec(lights[2].SpecularColor, 0.0, 0.7, 0.7, "light 2 specular");
    ExpectVec(lights[3].AmbientColor, 0.0, 0.0, 0.0, "light 3 ambient");
    ExpectVec(lights[3].DiffuseColor, 0.6, 0.6, 0.6, "light 3 diffuse");
    ExpectVec(lights[3].SpecularColor, 0.0, 0.0, 0.0, "light 3 specular");
    // The f matters: the field is a float, and 0.95f widened to double is not equal to the double
    // 0.95.
    EXPECT_EQ(lights[3].SpotCosCutoff, 0.95f);
    EXPECT_EQ(lights[3].SpotExponent, 1.0f);
    // What all four lights have in common at the start: switched on, with attenuation off and its
    // factors at 1, 0, 0.
    for (const PhLightData& light : lights) {
        EXPECT_TRUE(light.IsEnabled);
        EXPECT_FALSE(light.IsAttenuated);
        EXPECT_EQ(light.ConstantAttenuation, 1.0f);
        EXPECT_EQ(light.LinearAttenuation, 0.0f);
        EXPECT_EQ(light.QuadraticAttenuation, 0.0f);
    }
    ExpectVec(lightWorldPositions[0], -5, 7, 0, "light 0 world position");
    ExpectVec(lightWorldPositions[1], 0, 7, 0, "light 1 world position");
    ExpectVec(lightWorldPositions[2], 5, 7, 0, "light 2 world position");
    ExpectVec(spotWorldPosition, 0, 6, 4, "spot world position");
    // Not of unit length (about 1.118): the direction is kept as written, not normalised.
    ExpectVec(spotWorldDirection, 0, -1, -0.5, "spot world direction");

    ExpectMaterial(floorMaterial, Vec3d(0.5, 0.2, 0.2), Vec3d(1.0, 0.4, 0.4), Vec3d(0.8, 0.8, 0.8),
                   75.0f, "floor");
    ExpectMaterial(surfaceMaterial, Vec3d(0.5, 0.4, 0.2), Vec3d(1.0, 0.8, 0.4),
                   Vec3d(0.8, 0.8, 0.8), 50.0f, "surface");
    ExpectMaterial(cylinderMaterial, Vec3d(0.2, 0.45, 0.2), Vec3d(0.4, 0.9, 0.4), Vec3d(1, 1, 1),
                   50.0f, "cylinders");
    ExpectMaterial(orbiterMaterial, Vec3d(0.3, 0.2, 0.5), Vec3d(0.6, 0.4, 1.0), Vec3d(1, 1, 1),
                   100.0f, "ellipsoid");
}

TEST_F(ParametersTest, CutoffDegreesAndCosineRoundTrip)
{
    // The cosine the record holds survives a trip through degrees bit for
    // bit, so a panel that sends back what it shows changes nothing.
    for (float cosine : {0.95f, 0.5f, 0.999f, 0.9999f, 0.01f, 0.001f, 1.0f, 0.70710677f}) {
        // Exact equality of floats. The samples reach close to both ends, 0.9999f at about 0.81
        // degrees and 0.001f at about 89.94, besides the scene's own 0.95f.
        EXPECT_EQ(CutoffCosineFromDegrees(CutoffDegreesFromCosine(cosine)), cosine) << cosine;
    }
    EXPECT_NEAR(CutoffDegreesFromCosine(0.5f), 60.0, 1e-5);
    EXPECT_EQ(CutoffCosineFromDegrees(0.0), 1.0f);
    // Degrees survive within what a float cosine resolves at that angle.
    for (double degrees : {5.0, 18.0, 45.0, 60.0, 89.0}) {
        // The error is largest at small angles, where the cosine is flat. At 5 degrees
        // neighbouring floats are about 6e-8 apart, which is some 4e-5 degrees, well inside the
        // tolerance.
        EXPECT_NEAR(CutoffDegreesFromCosine(CutoffCosineFromDegrees(degrees)), degrees, 1e-3);
    }
    ParamValue shown;
    ASSERT_TRUE(GetParameter("lights[3].cutoff", shown));
    EXPECT_NEAR(shown.v[0], 18.194872, 1e-5);  // acos(0.95) in degrees
    std::string reason;
    // The same trip through the table's own get and set, as when a panel returns an untouched
    // slider.
    ASSERT_TRUE(SetParameter("lights[3].cutoff", shown, reason));
    EXPECT_EQ(lights[3].SpotCosCutoff, 0.95f);
}

TEST_F(ParametersTest, JsonValuesParseOnlyInTheShapesAParameterTakes)
{
    // The value is looked at only where parses is true; the failing rows leave it empty.
    struct Case {
        const char* json;
        bool parses;
        ParamValue value;
    };
    // The parser gets no parameter name, so these rows concern syntax and shape alone; ranges are
    // the table's business. Space around a value is fine, but anything else after it is not, and
    // an array must hold exactly three numbers. Forms such as 01, 1., .5 and 0x10 are not JSON
    // numbers, though C++ would read them.
    const Case cases[] = {
        {"true", true, ParamValue::Flag(true)},
        {" false\n", true, ParamValue::Flag(false)},
        {"0.1", true, ParamValue::Scalar(0.1)},
        {"-2.5e-3", true, ParamValue::Scalar(-0.0025)},
        {"[1, 0.5,-0.25]", true, ParamValue::Triple(1, 0.5, -0.25)},
        // Too large for a double: the JSON reader refuses it as it refuses NaN.
        {"1e999", false, {}},
        {"NaN", false, {}},
        {"Infinity", false, {}},
        {"-Infinity", false, {}},
        {"null", false, {}},
        {"", false, {}},
        {"\"1\"", false, {}},
        {"01", false, {}},
        {"1.", false, {}},
        {".5", false, {}},
        {"0x10", false, {}},
        {"[1,2]", false, {}},
        {"[1,2,3,4]", false, {}},
        {"[1,true,3]", false, {}},
        {"truex", false, {}},
        {"1 2", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        ParamValue got;
        EXPECT_EQ(ParseParamValueJson(c.json, got), c.parses);
        if (c.parses) {
            EXPECT_TRUE(SameBits(got, c.value));
        }
    }
    // Written values read back as the same doubles.
    for (const ParamValue& v :
         {ParamValue::Scalar(0.1), ParamValue::Scalar(1.0 / 3.0),
          ParamValue::Triple(-5e-300, 0.7, 123456.789), ParamValue::Flag(true)}) {
        ParamValue back;
        // A third needs up to 17 significant digits to return as the same double, and -5e-300
        // needs an exponent and a sign. A writer that prints fewer digits fails here.
        ASSERT_TRUE(ParseParamValueJson(ParamValueJson(v), back)) << ParamValueJson(v);
        EXPECT_TRUE(SameBits(back, v)) << ParamValueJson(v);
    }
}

TEST_F(ParametersTest, JsonSetAndGetGoThroughTheTablesChecks)
{
    // An empty string means success; any other result is the reason for the refusal.
    EXPECT_EQ(SetParameterFromJson("lights[0].diffuse", "[1,0,0]"), "");
    EXPECT_EQ(ParameterValueJson("lights[0].diffuse"), "[1,0,0]");
    EXPECT_EQ(ParameterValueJson("shading.specular"), "true");
    // An unknown name reads as null, a text that cannot be mistaken for a value because the parser
    // refuses it.
    EXPECT_EQ(ParameterValueJson("no.such"), "null");
    EXPECT_NE(SetParameterFromJson("no.such", "true"), "");
    EXPECT_NE(SetParameterFromJson("shading.specular", "NaN"), "");
    const double exponent = ParameterValueAt(FindParameter("materials.floor.exponent")).v[0];
    // The reason quotes the text that was sent, since there is no parsed number to show.
    EXPECT_NE(SetParameterFromJson("materials.floor.exponent", "1e999").find("1e999"),
              std::string::npos);
    EXPECT_EQ(ParameterValueAt(FindParameter("materials.floor.exponent")).v[0], exponent);
    // "1" is valid JSON for a number, but a toggle takes true or false and numbers are not
    // converted.
    EXPECT_NE(SetParameterFromJson("shading.specular", "1"), "");
    EXPECT_TRUE(globalSettings.EnableSpecular);

    // Built after the diffuse colour was set above, so the entry checked below differs in start
    // and value.
    const std::string list = ParametersListJson();
    int entries = 0;
    // Counts entries by their opening text, which works as long as each begins with its name and
    // no nested object does. Searching again from at + 1 steps past the match just found.
    for (std::size_t at = list.find("{\"name\":"); at != std::string::npos;
         at = list.find("{\"name\":", at + 1)) {
        entries++;
    }
    EXPECT_EQ(entries, NumParameters());
    // Fixes the order of the keys and the number format as well as the content: no spaces, and 1
    // rather than 1.0. Start stays at 0.4 while value shows the new colour.
    EXPECT_NE(
        list.find("{\"name\":\"lights[0].diffuse\",\"kind\":\"colour\",\"min\":0,\"max\":4,"
                  "\"step\":0.01,\"start\":[0.4,0.4,0.4],\"value\":[1,0,0],\"folder\":\"Lights\""),
        std::string::npos)
        << list.substr(0, 600);
}

}  // namespace
