// The presets and the state texts without GL: a preset sets exactly its
// values through the table (from the start values), a value the table
// refuses is named and the rest still set, and the texts of the keys, the
// status line and the build note follow the state they describe.
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AppState.h"
#include "app/params/Parameters.h"
#include "app/params/Presets.h"
#include "app/params/StateTexts.h"
#include "lighting/BuildRecords.h"

namespace {

// Application state and the parameter table are global to the process, so what one test sets would
// still be there for the next. The fixture puts both back to their start values before each test,
// and the expected values below (Gouraud, outlines, mesh 4, all terms on) count on that.
class PresetsTest : public testing::Test {
protected:
    void SetUp() override
    {
        PutAppState(AppStateAtProgramStart());
        ResetParameters();
    }
};

// An unknown name is reported with EXPECT, so the test fails but goes on, and the function returns
// what a default ParamValue holds.
bool Flag(const char* name)
{
    ParamValue value;
    EXPECT_TRUE(GetParameter(name, value)) << name;
    return value.IsOn();
}

// Reads the first component only, which is where a scalar entry keeps its number.
double Scalar(const char* name)
{
    ParamValue value;
    EXPECT_TRUE(GetParameter(name, value)) << name;
    return value.v[0];
}

// ASSERT returns from this helper only, not from the test that called it. After a refusal the test
// is marked as failed, but its next lines still run.
void Set(const char* name, const ParamValue& value)
{
    std::string reason;
    ASSERT_TRUE(SetParameter(name, value, reason)) << reason;
}

TEST_F(PresetsTest, EveryNamedPresetExistsAndTheTableTakesAllItsValues)
{
    for (const char* name : {"Start", "Lit", "Diffuse only", "Specular only", "Spotlight alone"}) {
        ASSERT_GE(FindPreset(name), 0) << name;
        std::vector<std::string> refused;
        // The streamed text is evaluated only when the expectation fails, so front() is not called
        // on the empty list that a fully applied preset leaves.
        EXPECT_TRUE(ApplyPresetNamed(name, refused)) << name << ": " << refused.front();
    }
    EXPECT_EQ(FindPreset("Nothing"), -1);
    // An unknown preset is reported through the same list as a refused value: the call returns
    // false and the single entry contains the name asked for.
    std::vector<std::string> refused;
    EXPECT_FALSE(ApplyPresetNamed("Nothing", refused));
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_NE(refused[0].find("Nothing"), std::string::npos);
}

TEST_F(PresetsTest, PresetsSetTheirValuesWhateverCameBeforeAndLeaveTheRest)
{
    // The state expected after the preset: six shading flags, the mesh resolution, and the four
    // light switches in the order of their table index.
    struct Case {
        const char* preset;
        bool gouraud, fill, emissive, ambient, diffuse, specular;
        int mesh;
        bool lightsOn[4];
    };
    // Start is the program's own beginning; the other four rows share Phong, filled polygons and
    // mesh 40. Between those four only the lighting terms and the light switches differ, and the
    // last one leaves just lights[3] on.
    const Case cases[] = {
        {"Start", true, false, true, true, true, true, 4, {true, true, true, true}},
        {"Lit", false, true, true, true, true, true, 40, {true, true, true, true}},
        {"Diffuse only", false, true, false, false, true, false, 40, {true, true, true, true}},
        {"Specular only", false, true, false, false, false, true, 40, {true, true, true, true}},
        {"Spotlight alone", false, true, true, true, true, true, 40, {false, false, false, true}},
    };
    // Nothing is reset between the rows, so each preset must also undo the one before it.
    // Spotlight alone, for example, follows Specular only and has to turn emissive, ambient and
    // diffuse back on.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.preset);
        // Changes of a preset's entries do not survive it; others do (but
        // Start's, which is the table's reset).
        Set("shading.culling", ParamValue::Flag(false));
        Set("lights[1].enabled", ParamValue::Flag(false));
        // No row expects 7, so a preset that failed to write its mesh resolution would show here.
        Set("shading.meshResolution", ParamValue::Scalar(7));
        std::vector<std::string> refused;
        ASSERT_TRUE(ApplyPresetNamed(c.preset, refused));
        EXPECT_EQ(Flag("shading.gouraud"), c.gouraud);
        EXPECT_EQ(Flag("shading.fill"), c.fill);
        EXPECT_EQ(Flag("shading.emissive"), c.emissive);
        EXPECT_EQ(Flag("shading.ambient"), c.ambient);
        EXPECT_EQ(Flag("shading.diffuse"), c.diffuse);
        EXPECT_EQ(Flag("shading.specular"), c.specular);
        EXPECT_EQ(Scalar("shading.meshResolution"), c.mesh);
        // Culling was switched off above. Only Start brings it back on; the other presets must
        // leave it off, since it is none of their entries.
        EXPECT_EQ(Flag("shading.culling"), std::string(c.preset) == "Start");
        for (int k = 0; k < 4; k++) {
            const std::string light = "lights[" + std::to_string(k) + "].enabled";
            EXPECT_EQ(Flag(light.c_str()), c.lightsOn[k]) << light;
        }
    }
}

TEST_F(PresetsTest, ARefusedValueIsNamedAndTheRestAreApplied)
{
    // Three values that must be refused stand between two good ones. The last good one,
    // shading.gouraud, shows that applying goes on after a refusal instead of stopping at the
    // first.
    const Preset preset = {
        "Faulty",
        false,
        {
            {"shading.fill", ParamValue::Flag(true)},
            {"shading.meshResolution", ParamValue::Scalar(500)},  // beyond 80
            {"shading.nothing", ParamValue::Flag(true)},          // no such entry
            {"shading.specular", ParamValue::Scalar(2.0)},        // a number for a flag
            {"shading.gouraud", ParamValue::Flag(false)},
        },
    };
    std::vector<std::string> refused;
    EXPECT_FALSE(ApplyPreset(preset, refused));
    // Refusals are listed in the order of the preset's entries. The size is asserted because the
    // next lines index the list.
    ASSERT_EQ(refused.size(), 3u);
    EXPECT_NE(refused[0].find("shading.meshResolution"), std::string::npos) << refused[0];
    // For a value out of range the text must give the refused number as well as the entry's name.
    EXPECT_NE(refused[0].find("500"), std::string::npos) << refused[0];
    EXPECT_NE(refused[1].find("shading.nothing"), std::string::npos) << refused[1];
    EXPECT_NE(refused[2].find("shading.specular"), std::string::npos) << refused[2];
    // Fill starts off and gouraud starts on, so these two prove that the good values were written.
    // Specular and the mesh resolution must still hold their start values, true and 4, untouched
    // by the refused ones.
    EXPECT_TRUE(Flag("shading.fill"));
    EXPECT_FALSE(Flag("shading.gouraud"));
    EXPECT_TRUE(Flag("shading.specular"));
    EXPECT_EQ(Scalar("shading.meshResolution"), 4);
}

TEST_F(PresetsTest, KeyTextsSayWhatTheKeyLeft)
{
    // No key is pressed in this test. The entry is set to the value the key would have left, and
    // the text is then asked for that key.
    struct Case {
        const char* name;  // the entry the key toggles, "" for none
        ParamValue value;
        int key;
        bool shift;
        const char* text;
    };
    // Changes pile up from row to row, which does no harm because each text depends on the row's
    // own entry. The mesh text gives the resolution as it stands, 41, not one step more. Lights
    // are counted from 1 in the texts, so lights[0] is light 1, while lights[3] is called the
    // spotlight. F5 has no text and gives an empty one.
    const Case cases[] = {
        {"shading.gouraud", ParamValue::Flag(false), GLFW_KEY_P, false, "Phong"},
        {"shading.gouraud", ParamValue::Flag(true), GLFW_KEY_P, false, "Gouraud"},
        {"shading.fill", ParamValue::Flag(false), GLFW_KEY_W, false, "outlines"},
        {"shading.fill", ParamValue::Flag(true), GLFW_KEY_W, false, "filled"},
        {"shading.specular", ParamValue::Flag(false), GLFW_KEY_S, false, "specular off"},
        {"shading.specular", ParamValue::Flag(true), GLFW_KEY_S, false, "specular on"},
        {"shading.diffuse", ParamValue::Flag(false), GLFW_KEY_D, false, "diffuse off"},
        {"shading.ambient", ParamValue::Flag(false), GLFW_KEY_A, false, "ambient off"},
        {"shading.emissive", ParamValue::Flag(false), GLFW_KEY_E, false, "emissive off"},
        {"shading.culling", ParamValue::Flag(false), GLFW_KEY_C, false, "culling off"},
        {"shading.halfway", ParamValue::Flag(true), GLFW_KEY_H, true, "halfway vector on"},
        {"shading.meshResolution", ParamValue::Scalar(41), GLFW_KEY_M, true, "mesh 41"},
        {"lights[3].enabled", ParamValue::Flag(false), GLFW_KEY_4, false, "spotlight off"},
        {"lights[0].enabled", ParamValue::Flag(false), GLFW_KEY_1, false, "light 1 off"},
        {"", ParamValue(), GLFW_KEY_X, true, "animation faster"},
        {"", ParamValue(), GLFW_KEY_F5, false, ""},
    };
    for (const Case& c : cases) {
        // Rows without an entry have nothing to set; they only ask for the key's text.
        if (c.name[0] != '\0') {
            Set(c.name, c.value);
        }
        EXPECT_EQ(KeyChangeText(c.key, c.shift), c.text) << c.name;
    }
}

TEST_F(PresetsTest, StatusNamesProgramPolygonsMeshAndTheTermsThatAreOff)
{
    // At the start all terms are on, so none is listed. After Diffuse only, the three that are off
    // follow the mesh in a fixed order, and diffuse, being on, is not mentioned.
    EXPECT_EQ(StatusText(), "Gouraud, outlines, mesh 4");
    std::vector<std::string> refused;
    ASSERT_TRUE(ApplyPresetNamed("Diffuse only", refused));
    EXPECT_EQ(StatusText(), "Phong, filled, mesh 40, emissive off, ambient off, specular off");
}

// The program is phong in every record, even in the row where it is Gouraud that does not draw.
// The note must therefore take its wording from the two draw flags and its count from the records.
BuildRecord Record(GlShaderMgr::Severity severity, bool summary)
{
    BuildRecord record;
    record.diagnostic.severity = severity;
    record.diagnostic.summary = summary;
    record.program = LightingProgram::phong;
    return record;
}

TEST_F(PresetsTest, BuildNoteCountsProblemsButNotSummaryLines)
{
    using GlShaderMgr::Severity;
    struct Case {
        std::vector<BuildRecord> records;
        bool gouraudDraws, phongDraws;
        const char* note;
    };
    // A warning alone gives no note while both programs draw. The third row has three error
    // records, but one is a summary line, so it counts 2 problems. A single one is written without
    // the plural s, and the opening words change only when neither program draws.
    const Case cases[] = {
        {{}, true, true, ""},
        {{Record(Severity::warning, false)}, true, true, ""},
        {{Record(Severity::error, true), Record(Severity::error, false),
          Record(Severity::error, false)},
         true,
         false,
         "showing the last working programs: 2 problems"},
        {{Record(Severity::error, false)},
         false,
         true,
         "showing the last working programs: 1 problem"},
        {{Record(Severity::error, false)}, false, false, "no working program: 1 problem"},
    };
    for (const Case& c : cases) {
        LightingBuildRecords build;
        build.records = c.records;
        build.gouraudDraws = c.gouraudDraws;
        build.phongDraws = c.phongDraws;
        // BuildNoteText takes no argument and reads the records kept here, so each case has to
        // replace those of the case before it; otherwise the counts would add up.
        KeepLatestBuildRecords(std::move(build));
        EXPECT_EQ(BuildNoteText(), c.note);
    }
}

}  // namespace
