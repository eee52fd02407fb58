// The difference view and the views' table entries in the scene as the
// demo sets it up, on real GL: the heat map against the pictures of the
// plain frame before and after an edit, the reference that did not build,
// split and difference excluding each other however they are switched,
// the view parameters across a rebuild, a resize and Reset all, and the
// probe's bad inputs.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/AppState.h"
#include "app/Scene.h"
#include "app/ViewProjection.h"
#include "app/live/ShaderReload.h"
#include "app/params/Parameters.h"
#include "app/views/DifferenceView.h"
#include "app/views/ProbeJson.h"
#include "app/views/Views.h"
#include "tests/app/SceneTestSetup.h"
#include "tests/support/TestFiles.h"

namespace {

// Compares what the scene draws from the reloaded shader text with what the startup text gives,
// and checks the pixels, counts and JSON that come out. SetStartupShaderText fixes the reference
// side and Reload changes the running side, so a test makes a difference by calling one of them
// and not the other. Settings go through the parameter table by name, as Set, Flag and Number do.
// The counts and the last probe answer are read after FramePicture has drawn a frame under the new
// settings, while ProbeNow returns its answer directly. The scene and its programs are shared
// state, so the fixture puts the shipped text back after a test.
constexpr int kWidth = 800;
constexpr int kHeight = 600;
// Must match the shipped shader file character for character, as it is looked up with a plain text
// search.
const char* const kDiffuseLine = "lightColor += diffuse * Lights[i].DiffuseColor";
const char* const kDoubledDiffuseLine = "lightColor += 2.0 * diffuse * Lights[i].DiffuseColor";

std::string ShippedText()
{
    return ReadWholeFile(SourcePath("data/Vantrel.glsl"));
}

// Replaces the first occurrence only, and returns the shipped text unchanged when the line is not
// found. A test that relies on the edit must therefore check that the line exists or that some
// pixels really differ.
std::string WithDiffuseDoubled()
{
    std::string text = ShippedText();
    const std::size_t at = text.find(kDiffuseLine);
    if (at != std::string::npos) {
        text.replace(at, std::string(kDiffuseLine).size(), kDoubledDiffuseLine);
    }
    return text;
}

// The ASSERT leaves only this helper, not the calling test, so after a refused value the test runs
// on with the old setting and is marked as failed.
void Set(const std::string& name, const ParamValue& value)
{
    std::string reason;
    ASSERT_TRUE(SetParameter(name, value, reason)) << name << ": " << reason;
}

// An unknown name is recorded as a failure, and the function still returns what a default
// ParamValue says, so the later checks go on.
bool Flag(const std::string& name)
{
    ParamValue value;
    EXPECT_TRUE(GetParameter(name, value)) << name;
    return value.IsOn();
}

// Reads the first component only, which is also where a flag keeps its value: the reset test reads
// switches and fractions alike through it.
double Number(const std::string& name)
{
    ParamValue value;
    EXPECT_TRUE(GetParameter(name, value)) << name;
    return value.v[0];
}

// Draws one frame and reads it back before anything else can draw, as 800 * 600 * 4 = 1,920,000
// tightly packed bytes. Pixel n starts at byte 4 * n, which is why the loops over a picture step
// by 4.
std::vector<unsigned char> FramePicture()
{
    DrawSceneFrame();
    std::vector<unsigned char> rgba(kWidth * kHeight * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

// The index i is the byte where the pixel starts, not the pixel's number. Alpha is left out. The
// bytes are promoted to int before the subtraction, so 10 against 200 gives -190 and then 190
// instead of wrapping.
int LargestChannelDifference(const std::vector<unsigned char>& a,
                             const std::vector<unsigned char>& b, std::size_t i)
{
    int largest = 0;
    for (std::size_t c = 0; c < 3; c++) {
        largest = std::max(largest, std::abs(a[i + c] - b[i + c]));
    }
    return largest;
}

bool Black(const std::vector<unsigned char>& rgba, std::size_t i)
{
    return rgba[i] == 0 && rgba[i + 1] == 0 && rgba[i + 2] == 0;
}

// Starts from a filled, still picture with the shipped file as the reference. Stillness matters
// most: with the animation running, two frames would differ without any shader edit and the pixel
// comparisons would mean nothing.
class DifferenceViewTest : public SceneStartTest {
protected:
    void SetUp() override
    {
        // A fatal failure in the base set-up ends this one too, so no parameter is set on a scene
        // that did not start.
        ASSERT_NO_FATAL_FAILURE(SceneStartTest::SetUp());
        Set("shading.fill", ParamValue::Flag(true));
        Set("view.animation", ParamValue::Flag(false));
        SetStartupShaderText(ShippedText());
    }

    void TearDown() override
    {
        // Tests that never reloaded skip the rebuild. The check sits here and not in the tests
        // because TearDown also runs after a failed ASSERT has ended a test early.
        if (edited) {
            CapturedStdoutOf([] { ReloadShaderText(ShippedText()); });
        }
        // Needed even without a reload, since a test may have replaced the reference text alone.
        // Both texts are put back before the base class takes its own set-up down.
        SetStartupShaderText(ShippedText());
        SceneStartTest::TearDown();
    }

    // Swallows what the reload prints and does not look at whether the build worked, so broken
    // text can be passed on purpose.
    void Reload(const std::string& text)
    {
        edited = true;
        CapturedStdoutOf([&] { ReloadShaderText(text); });
    }

    // Set by Reload and never cleared. Each test gets a new fixture object, so it starts as false
    // again.
    bool edited = false;
};

TEST_F(DifferenceViewTest, UnchangedFileGivesABlackViewAndNoDifferingPixel)
{
    // Gouraud and Phong are separate programs, so the comparison has to hold for both; the second
    // pass runs with the view already on.
    for (const bool gouraud : {true, false}) {
        SCOPED_TRACE(gouraud ? "Gouraud" : "Phong");
        Set("shading.gouraud", ParamValue::Flag(gouraud));
        Set("views.difference", ParamValue::Flag(true));
        std::vector<unsigned char> heat;
        // The reference is built in the first frame that needs it: quietly.
        EXPECT_EQ(CapturedStdoutOf([&] { heat = FramePicture(); }), "");
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        long lit = 0;
        for (std::size_t i = 0; i < heat.size(); i += 4) {
            lit += Black(heat, i) ? 0 : 1;
        }
        EXPECT_EQ(lit, 0);
        const DifferenceCount count = LastDifferenceCount();
        EXPECT_EQ(count.pixels, 0);
        EXPECT_EQ(count.total, static_cast<long>(kWidth) * kHeight);
        EXPECT_EQ(count.reference, ReferenceState::kBuilt);
        const nlohmann::json json = nlohmann::json::parse(DifferenceJsonText());
        // Comparing parsed JSON makes the order of the keys and the spacing irrelevant. The total
        // is 800 * 600 = 480000, so the whole picture was compared.
        EXPECT_EQ(json, nlohmann::json::parse(R"({"pixels":0,"share":0.0,"total":480000,)"
                                              R"("reference":"built"})"));
    }
}

TEST_F(DifferenceViewTest, DoubledDiffuseLightsExactlyThePixelsWhereThePictureChanged)
{
    // Without this line WithDiffuseDoubled would return the shipped text, and the test would
    // compare two equal pictures.
    ASSERT_NE(ShippedText().find(kDiffuseLine), std::string::npos);
    for (const bool gouraud : {true, false}) {
        SCOPED_TRACE(gouraud ? "Gouraud" : "Phong");
        Set("shading.gouraud", ParamValue::Flag(gouraud));
        // The order matters: the picture before the edit, the edit, the picture after it, and only
        // then the view. Both plain pictures must be taken while the view is off, or they would
        // hold heat colours.
        const std::vector<unsigned char> before = FramePicture();
        Reload(WithDiffuseDoubled());
        const std::vector<unsigned char> after = FramePicture();
        Set("views.difference", ParamValue::Flag(true));
        const std::vector<unsigned char> heat = FramePicture();
        // Switched off for the next pass, whose first picture must again be a plain frame.
        Set("views.difference", ParamValue::Flag(false));

        long changed = 0;
        long beyondTolerance = 0;
        long wrong = 0;
        for (std::size_t i = 0; i < heat.size(); i += 4) {
            const int d = LargestChannelDifference(before, after, i);
            changed += d > 0 ? 1 : 0;
            // Two thresholds are at work: any difference above 0 colours the heat map, but only
            // one above kDifferenceTolerance is counted. A pixel that differs by no more than the
            // tolerance is lit and still missing from the reported number.
            beyondTolerance += d > kDifferenceTolerance ? 1 : 0;
            unsigned char want[3];
            HeatOf(d, want);
            // A pixel is wrong if it is black although the picture changed, lit although it did
            // not, or off by even one step from the colour HeatOf gives for the same difference.
            wrong += (Black(heat, i) != (d == 0) || heat[i] != want[0] || heat[i + 1] != want[1] ||
                      heat[i + 2] != want[2])
                         ? 1
                         : 0;
        }
        // Guards against a trivial pass: at least 10001 of the 480000 pixels, about 2 percent,
        // must have changed.
        EXPECT_GT(changed, 10000) << "doubling the diffuse term changes much of the picture";
        EXPECT_EQ(wrong, 0) << "heat map pixels unlike |after - before|";
        EXPECT_EQ(LastDifferenceCount().pixels, beyondTolerance);
        // The next pass needs the shipped programs for its picture before the edit.
        Reload(ShippedText());
    }
}

TEST_F(DifferenceViewTest, BrokenEditComparesTheLastWorkingPrograms)
{
    Reload(WithDiffuseDoubled());
    Set("views.difference", ParamValue::Flag(true));
    FramePicture();
    const long working = LastDifferenceCount().pixels;
    // A count of 0 would make the comparison after the broken edit prove nothing.
    ASSERT_GT(working, 0);
    Reload("#beginglsl vertexShader_PhongPhong\nnot glsl\n#endglsl\n");
    FramePicture();
    EXPECT_EQ(LastDifferenceCount().pixels, working);
    // And the probe answers with those programs during the failed rebuild.
    const ProbeResult r = ProbeNow(kWidth / 2, kHeight - 60);
    EXPECT_TRUE(r.answered) << r.problem;
    EXPECT_TRUE(r.differenceView);
    EXPECT_EQ(r.differingPixels, working);
}

TEST_F(DifferenceViewTest, ReferenceThatDidNotBuildIsSaidAndNothingElseIsDrawn)
{
    // Breaks the reference only. The running programs stay as shipped, so the black picture below
    // comes from the missing reference and not from a failed scene.
    SetStartupShaderText("#beginglsl vertexShader_PhongGouraud\nbroken\n#endglsl\n");
    Set("views.difference", ParamValue::Flag(true));
    std::vector<unsigned char> picture;
    EXPECT_EQ(CapturedStdoutOf([&] { picture = FramePicture(); }), "");
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    long lit = 0;
    for (std::size_t i = 0; i < picture.size(); i += 4) {
        lit += Black(picture, i) ? 0 : 1;
    }
    EXPECT_EQ(lit, 0);
    const nlohmann::json json = nlohmann::json::parse(DifferenceJsonText());
    EXPECT_EQ(json["reference"], "failed");
    // Zero compared pixels tell this black picture from the black of two equal pictures, where the
    // total is 480000.
    EXPECT_EQ(json["total"], 0);
    const nlohmann::json probe = nlohmann::json::parse(ProbeJsonText(ProbeNow(400, 300)));
    EXPECT_EQ(probe["differenceView"]["reference"], "failed");
}

// ---- The views in the table ----

struct SwitchCase {
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    std::function<void(bool split)> turnOn;  // turns on the split or the difference
};

// Joins the scene fixture with the parameter, so each way of switching starts from a fresh set-up.
class ViewSwitchTest : public DifferenceViewTest, public testing::WithParamInterface<SwitchCase> {};

// Goes from split to difference and back to split, so each view is turned on while the other is
// on. The last two checks ask the views' own functions, which must agree with the table.
TEST_P(ViewSwitchTest, SplitAndDifferenceExcludeEachOther)
{
    const SwitchCase& c = GetParam();
    c.turnOn(true);
    EXPECT_TRUE(Flag("views.split"));
    EXPECT_FALSE(Flag("views.difference"));
    c.turnOn(false);
    EXPECT_FALSE(Flag("views.split"));
    EXPECT_TRUE(Flag("views.difference"));
    c.turnOn(true);
    EXPECT_TRUE(Flag("views.split"));
    EXPECT_FALSE(Flag("views.difference"));
    EXPECT_TRUE(SplitViewOn());
    EXPECT_FALSE(DifferenceViewOn());
}

INSTANTIATE_TEST_SUITE_P(Ways, ViewSwitchTest,
                         testing::Values(SwitchCase{"Table",
                                                    [](bool split) {
                                                        std::string reason;
                                                        // Turns one view on and never the other one off; the
                                                        // exclusion has to come from the code under test.
                                                        // The reason is not looked at, since a refused value
                                                        // shows in the flags.
                                                        SetParameter(split ? "views.split"
                                                                           : "views.difference",
                                                                     ParamValue::Flag(true),
                                                                     reason);
                                                    }},
                                         SwitchCase{"Setters",
                                                    [](bool split) {
                                                        if (split) {
                                                            SetSplitView(true);
                                                        } else {
                                                            SetDifferenceView(true);
                                                        }
                                                    }}),
                         [](const testing::TestParamInfo<SwitchCase>& caseInfo) {
                             return std::string(caseInfo.param.name);
                         });

struct ViewValue {
    const char* name;
    ParamValue changed;
};

// The difference view is left out because the split, which is on here, excludes it. The fractions
// 0.3, 0.25 and 0.75 are chosen to give pixels that are easy to check after a resize.
const ViewValue kChangedViews[] = {
    {"views.split", ParamValue::Flag(true)},    {"views.divider", ParamValue::Scalar(0.3)},
    {"views.probe", ParamValue::Flag(true)},    {"views.probeX", ParamValue::Scalar(0.25)},
    {"views.probeY", ParamValue::Scalar(0.75)},
};

TEST_F(DifferenceViewTest, ViewValuesSurviveARebuildAndAResizeAndResetWithResetAll)
{
    for (const ViewValue& v : kChangedViews) {
        Set(v.name, v.changed);
    }
    // An ASSERT in the lambda leaves only the lambda, so the test goes on with its next step. The
    // values are compared exactly, as neither a rebuild nor a resize should recompute them.
    const auto expectChanged = [](const char* when) {
        for (const ViewValue& v : kChangedViews) {
            ParamValue now;
            ASSERT_TRUE(GetParameter(v.name, now));
            EXPECT_EQ(now.v[0], v.changed.v[0]) << v.name << " after " << when;
        }
    };
    Reload(WithDiffuseDoubled());
    FramePicture();
    expectChanged("a rebuild");
    OnFramebufferResize(window, 640, 480);
    FramePicture();
    expectChanged("a resize");
    // The probed pixel is the same place of the smaller picture.
    EXPECT_EQ(LastProbeAnswer().x, 160);
    EXPECT_EQ(LastProbeAnswer().y, 360);
    OnFramebufferResize(window, kWidth, kHeight);

    ResetParameters();
    for (const ViewValue& v : kChangedViews) {
        // The expected start values come from the table itself, so a new default needs no change
        // in this loop; the checks after it pin three of them down.
        const ParamInfo& info = ParameterAt(FindParameter(v.name));
        EXPECT_EQ(Number(v.name), info.start.v[0]) << v.name << " after Reset all";
    }
    EXPECT_FALSE(Flag("views.split"));
    EXPECT_FALSE(Flag("views.difference"));
    EXPECT_EQ(Number("views.divider"), 0.5);
}

TEST_F(DifferenceViewTest, PixelFractionsGiveThePixelBackAtEverySize)
{
    for (const int size : {1, 2, 599, 600, 801, 1920}) {
        // Takes about 37 samples of a large size and every pixel of a small one: the step is 1 for
        // sizes 1 and 2, 16 for 599 and 51 for 1920.
        for (int pixel = 0; pixel < size; pixel += std::max(1, size / 37)) {
            EXPECT_EQ(PixelOfFraction(FractionOfPixel(pixel, size), size), pixel)
                << pixel << " of " << size;
        }
        // The fraction 1.0 lies at the far edge, where plain scaling would give size, one past the
        // last pixel.
        EXPECT_EQ(PixelOfFraction(1.0, size), size - 1);
        EXPECT_EQ(PixelOfFraction(0.0, size), 0);
    }
}

// ---- The probe's bad inputs ----

TEST_F(DifferenceViewTest, ProbeOutsideTheCanvasIsRefusedWithTheReason)
{
    // Valid pixels run from 0 to 799 and from 0 to 599, so the first four pairs miss by exactly
    // one on each side.
    const int pixels[][2] = {{-1, 0}, {0, -1}, {kWidth, 0}, {0, kHeight}, {100000, 100000}};
    for (const auto& p : pixels) {
        const ProbeResult r = ProbeNow(p[0], p[1]);
        EXPECT_FALSE(r.answered) << p[0] << "," << p[1];
        EXPECT_NE(r.problem.find("lies outside the 800x600 drawing buffer"), std::string::npos)
            << r.problem;
        const nlohmann::json json = nlohmann::json::parse(ProbeJsonText(r));
        EXPECT_TRUE(json.contains("error"));
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(DifferenceViewTest, ProbeOnTheDividerNamesThePhongSideAndLeftOfItGouraud)
{
    Set("views.split", ParamValue::Flag(true));
    Set("views.divider", ParamValue::Scalar(0.5));
    // The divider lies at 0.5 * 800 = 400. That pixel already belongs to the right half, and 399
    // is the last one of the left half.
    const ProbeResult on = ProbeNow(400, 420);
    const ProbeResult left = ProbeNow(399, 420);
    ASSERT_TRUE(on.answered) << on.problem;
    ASSERT_TRUE(left.answered) << left.problem;
    EXPECT_FALSE(on.gouraud);
    EXPECT_TRUE(left.gouraud);
    EXPECT_EQ(on.object, ProbeObject::kFloor);
}

TEST_F(DifferenceViewTest, ProbeModeAnswersTheTablesPixelEveryFrame)
{
    Set("views.probe", ParamValue::Flag(true));
    // The fraction is made from the pixel, so the frame must turn it back into exactly 400 and
    // 420.
    Set("views.probeX", ParamValue::Scalar(FractionOfPixel(400, kWidth)));
    Set("views.probeY", ParamValue::Scalar(FractionOfPixel(420, kHeight)));
    FramePicture();
    EXPECT_TRUE(LastProbeAnswer().answered);
    EXPECT_EQ(LastProbeAnswer().x, 400);
    EXPECT_EQ(LastProbeAnswer().y, 420);
    EXPECT_EQ(LastProbeAnswer().object, ProbeObject::kFloor);
    // A click's probe (ProbeAtFraction) is answered by the next frame too.
    Set("views.probe", ParamValue::Flag(false));
    // Probe mode is off by now, so a new answer can only come from this single request. The
    // picture shows no object at this pixel near the corner.
    ProbeAtFraction(FractionOfPixel(5, kWidth), FractionOfPixel(5, kHeight));
    FramePicture();
    EXPECT_EQ(LastProbeAnswer().x, 5);
    EXPECT_EQ(LastProbeAnswer().object, ProbeObject::kNone);
}

TEST_F(DifferenceViewTest, ProbeUnderTheDifferenceViewGivesTheLearnersColourNotTheHeat)
{
    // Taken before the view is switched on, as the colour to compare with.
    const ProbeResult plain = ProbeNow(400, 420);
    Set("views.difference", ParamValue::Flag(true));
    const ProbeResult viewed = ProbeNow(400, 420);
    ASSERT_TRUE(viewed.answered) << viewed.problem;
    EXPECT_EQ(viewed.drawn.x, plain.drawn.x);
    EXPECT_EQ(viewed.drawn.y, plain.drawn.y);
    EXPECT_EQ(viewed.drawn.z, plain.drawn.z);
    // Rules out a black pixel, for which equal colours would say little: the heat map of two equal
    // pictures is black as well.
    EXPECT_GT(plain.drawn.x + plain.drawn.y + plain.drawn.z, 0.0);
    const nlohmann::json json = nlohmann::json::parse(ProbeJsonText(viewed));
    EXPECT_EQ(json["differenceView"]["pixels"], 0);
    EXPECT_EQ(json["differenceView"]["reference"], "built");
    EXPECT_FALSE(nlohmann::json::parse(ProbeJsonText(plain)).contains("differenceView"));
}

// A broken save after a good edit keeps the edit's programs: the probe
// answers from them, with the colour they drew, whichever program draws.
TEST_F(DifferenceViewTest, ProbeDuringAFailedRebuildAnswersFromTheLastWorkingPrograms)
{
    for (const bool gouraud : {true, false}) {
        SCOPED_TRACE(gouraud ? "Gouraud" : "Phong");
        Set("shading.gouraud", ParamValue::Flag(gouraud));
        const ProbeResult shipped = ProbeNow(400, 420);
        ASSERT_TRUE(shipped.answered) << shipped.problem;
        ASSERT_EQ(shipped.object, ProbeObject::kFloor);
        Reload(WithDiffuseDoubled());
        const ProbeResult good = ProbeNow(400, 420);
        ASSERT_TRUE(good.answered) << good.problem;
        // The margin is one 8-bit step for each of the three channels, so rounding alone cannot
        // pass for a brighter floor.
        EXPECT_GT(good.drawn.x + good.drawn.y + good.drawn.z,
                  shipped.drawn.x + shipped.drawn.y + shipped.drawn.z + 3.0 / 255.0)
            << "the doubled diffuse term brightens the floor";

        // Only a Phong block is broken, yet the Gouraud pass expects the same: the last working
        // programs stay in use whichever of them draws.
        Reload("#beginglsl vertexShader_PhongPhong\nnot glsl\n#endglsl\n");
        const ProbeResult broken = ProbeNow(400, 420);
        ASSERT_TRUE(broken.answered) << broken.problem;
        EXPECT_EQ(broken.gouraud, gouraud);
        EXPECT_EQ(broken.object, ProbeObject::kFloor);
        EXPECT_EQ(broken.drawn.x, good.drawn.x);
        EXPECT_EQ(broken.drawn.y, good.drawn.y);
        EXPECT_EQ(broken.drawn.z, good.drawn.z);
        // The whole text must match, so a failed rebuild may not change any other field of the
        // answer either.
        EXPECT_EQ(ProbeJsonText(broken), ProbeJsonText(good));
        Reload(ShippedText());
    }
}

}  // namespace
