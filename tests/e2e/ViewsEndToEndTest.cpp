// The views through the real binary: `--probe X,Y` prints one line of
// JSON after the start-up text and nothing else changes on standard
// output; a malformed or out-of-window pixel is said on standard error and
// the demo runs on; `--split` draws the Gouraud picture left of the middle
// and the Phong picture right of it.
//
// Pictures of two runs of the same binary on the same display are the
// same pixels, so they are compared exactly, outside a 2-pixel band at the
// divider and the box the orbiting ellipsoid may fill: each run stops the
// animation at a phase of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/DemoProcess.h"
#include "tests/e2e/ScreenBoxes.h"
#include "tests/e2e/StartupText.h"
#include "tests/support/TestFiles.h"

namespace {

using Box = ScreenBox;

class DemoRun {
public:
    explicit DemoRun(const std::vector<std::string>& args)
    {
        dir.WriteFile("Vantrel.glsl", ReadWholeFile(SourcePath("data/Vantrel.glsl")));
        started = demo.Start(dir.Path(), {}, args) && !demo.WaitForWindow().empty();
        if (started) {
            demo.Settle();
        }
    }

    void Keys(const std::vector<std::string>& keys) { EXPECT_TRUE(demo.SendKeys(keys)); }

    int End()
    {
        EXPECT_TRUE(demo.SendKeys({"Escape"}));
        return demo.WaitForExit();
    }

    // Once two shots in a row agree, the last input's frame is on screen.
    RgbImage Steady()
    {
        RgbImage previous;
        EXPECT_TRUE(demo.Screenshot(previous));
        for (int attempt = 0; attempt < 40 && demo.IsRunning(); attempt++) {
            demo.Settle(0.15);
            RgbImage current;
            EXPECT_TRUE(demo.Screenshot(current));
            if (current.pixels == previous.pixels) {
                return current;
            }
            previous = current;
        }
        ADD_FAILURE() << "the picture never settled";
        return previous;
    }

    // Standard output once it holds a line after the start-up text.
    std::string OutputAfterStartup(const std::string& startup)
    {
        for (int attempt = 0; attempt < 200; attempt++) {
            const std::string out = demo.Stdout();
            if (out.size() > startup.size() && out.back() == '\n') {
                return out;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return demo.Stdout();
    }

    ScratchDir dir;
    DemoProcess demo;
    bool started = false;
};

bool Lit(const RgbImage& image, int x, int y)
{
    const unsigned char* p = image.At(x, y);
    return p[0] + p[1] + p[2] > 0;
}

// A pixel of the floor's outline in the start view: on its left part,
// away from the wavy surface, the cylinders and the ellipsoid, the first
// lit pixel of a row seen from the floor's middle depth.
bool FloorOutlinePixel(const RgbImage& image, int& x, int& y)
{
    for (y = 440; y < 470; y++) {
        for (x = 250; x < 330; x++) {
            const unsigned char* p = image.At(x, y);
            if (Lit(image, x, y) && p[0] > p[1] && p[0] > p[2]) {
                return true;
            }
        }
    }
    return false;
}

nlohmann::json ProbeLine(const std::string& out, const std::string& startup)
{
    EXPECT_EQ(out.compare(0, startup.size(), startup), 0) << "the start-up text changed";
    const std::string rest = out.substr(std::min(out.size(), startup.size()));
    EXPECT_EQ(std::count(rest.begin(), rest.end(), '\n'), 1) << rest;
    return nlohmann::json::parse(rest, nullptr, false);
}

TEST(ViewsEndToEndTest, ProbePrintsTheFloorPixelsJsonAfterTheStartupText)
{
    const std::string startup = ExpectedStartupText();
    ASSERT_FALSE(startup.empty());
    DemoRun plain({});
    ASSERT_TRUE(plain.started) << plain.demo.Stderr();
    plain.Keys({"r"});
    const RgbImage picture = plain.Steady();
    ASSERT_EQ(plain.End(), 0);
    int x = 0;
    int y = 0;
    ASSERT_TRUE(FloorOutlinePixel(picture, x, y)) << "no floor outline where it should be";

    DemoRun probe({"--probe", std::to_string(x) + "," + std::to_string(y)});
    ASSERT_TRUE(probe.started) << probe.demo.Stderr();
    const std::string out = probe.OutputAfterStartup(startup);
    ASSERT_EQ(probe.End(), 0);
    EXPECT_EQ(probe.demo.Stderr(), "");
    const nlohmann::json j = ProbeLine(out, startup);
    ASSERT_FALSE(j.is_discarded()) << out;
    EXPECT_EQ(j["pixel"], nlohmann::json::array({x, y}));
    EXPECT_EQ(j["program"], "Gouraud");
    ASSERT_TRUE(j["surface"].is_object()) << j.dump();
    EXPECT_EQ(j["surface"]["object"], "floor");
    EXPECT_TRUE(j.contains("note"));
    const unsigned char* shown = picture.At(x, y);
    for (int c = 0; c < 3; c++) {
        EXPECT_NEAR(j["drawn"][c].get<double>() * 255.0, shown[c], 1e-9) << "channel " << c;
        EXPECT_TRUE(j["difference255"][c].is_number());
    }
    EXPECT_EQ(j["surface"]["terms"]["lights"].size(), 4u) << "all four lights are on at start";
}

TEST(ViewsEndToEndTest, ProbeOfTheBackgroundSaysNoSurface)
{
    const std::string startup = ExpectedStartupText();
    DemoRun probe({"--probe", "5,5"});
    ASSERT_TRUE(probe.started) << probe.demo.Stderr();
    const std::string out = probe.OutputAfterStartup(startup);
    ASSERT_EQ(probe.End(), 0);
    const nlohmann::json j = ProbeLine(out, startup);
    ASSERT_FALSE(j.is_discarded()) << out;
    EXPECT_EQ(j["message"], "no surface at this pixel");
    EXPECT_TRUE(j["surface"].is_null());
    EXPECT_EQ(j["clearColor"], nlohmann::json::array({0.0, 0.0, 0.0}));
    EXPECT_EQ(j["drawn"], nlohmann::json::array({0.0, 0.0, 0.0}));
}

// A bad pixel is said on standard error; standard output is the start-up
// text alone and the demo draws and ends as ever.
TEST(ViewsEndToEndTest, MalformedOrOutsideProbeIsSaidAndTheDemoRunsOn)
{
    const std::string startup = ExpectedStartupText();
    const struct {
        std::vector<std::string> args;
        const char* said;
    } cases[] = {
        {{"--probe", "12;40"}, "--probe wants a pixel X,Y of two whole numbers"},
        {{"--probe", "-3,4"}, "--probe wants a pixel X,Y of two whole numbers"},
        {{"--probe"}, "--probe wants a pixel X,Y of two whole numbers"},
        {{"--probe", "900,10"}, "pixel 900,10 lies outside the 800x600 drawing buffer"},
    };
    for (const auto& c : cases) {
        DemoRun run(c.args);
        ASSERT_TRUE(run.started) << run.demo.Stderr();
        run.Keys({"r"});
        const RgbImage picture = run.Steady();
        int lit = 0;
        for (int y = 0; y < picture.height; y++) {
            for (int x = 0; x < picture.width; x++) {
                lit += Lit(picture, x, y) ? 1 : 0;
            }
        }
        EXPECT_GT(lit, 1000) << c.said << ": the demo must draw on";
        EXPECT_EQ(run.End(), 0);
        const std::string err = run.demo.Stderr();
        EXPECT_NE(err.find(c.said), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_EQ(run.demo.Stdout(), startup);
    }
}

TEST(ViewsEndToEndTest, SplitShowsGouraudLeftAndPhongRightOfTheMiddle)
{
    // Filled, stopped: the programs' pictures differ most where filled.
    DemoRun gouraud({});
    ASSERT_TRUE(gouraud.started) << gouraud.demo.Stderr();
    gouraud.Keys({"r", "w"});
    const RgbImage left = gouraud.Steady();
    ASSERT_EQ(gouraud.End(), 0);
    DemoRun phong({});
    ASSERT_TRUE(phong.started) << phong.demo.Stderr();
    phong.Keys({"r", "w", "p"});
    const RgbImage right = phong.Steady();
    ASSERT_EQ(phong.End(), 0);
    DemoRun split({"--split"});
    ASSERT_TRUE(split.started) << split.demo.Stderr();
    split.Keys({"r", "w"});
    const RgbImage both = split.Steady();
    ASSERT_EQ(split.End(), 0);
    EXPECT_EQ(split.demo.Stderr(), "");

    const Box orbit = OrbitBox();
    int differing = 0;
    int programsDiffer = 0;
    for (int y = 0; y < both.height; y++) {
        for (int x = 0; x < both.width; x++) {
            if (std::abs(x - 400) < 2 || orbit.Contains(x, y)) {
                continue;
            }
            const RgbImage& want = x < 400 ? left : right;
            differing += std::equal(both.At(x, y), both.At(x, y) + 3, want.At(x, y)) ? 0 : 1;
            programsDiffer += std::equal(left.At(x, y), left.At(x, y) + 3, right.At(x, y)) ? 0 : 1;
        }
    }
    EXPECT_GT(programsDiffer, 1000) << "Gouraud and Phong must differ for this test to mean much";
    EXPECT_EQ(differing, 0);
}

}  // namespace

namespace {

// The JSON lines of standard output, once there are `count` of them.
std::vector<nlohmann::json> JsonLines(DemoRun& run, std::size_t count)
{
    std::vector<nlohmann::json> lines;
    for (int attempt = 0; attempt < 200; attempt++) {
        lines.clear();
        std::istringstream out(run.demo.Stdout());
        std::string line;
        while (std::getline(out, line)) {
            if (!line.empty() && line[0] == '{') {
                lines.push_back(nlohmann::json::parse(line, nullptr, false));
            }
        }
        if (lines.size() >= count) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return lines;
}

long LitPixels(const RgbImage& image)
{
    long lit = 0;
    for (int y = 0; y < image.height; y++) {
        for (int x = 0; x < image.width; x++) {
            lit += Lit(image, x, y) ? 1 : 0;
        }
    }
    return lit;
}

TEST(ViewsEndToEndTest, DifferenceOfTheUnchangedFileIsBlackAndTheConsoleAsEver)
{
    const std::string startup = ExpectedStartupText();
    DemoRun difference({"--difference"});
    ASSERT_TRUE(difference.started) << difference.demo.Stderr();
    difference.Keys({"r", "w"});
    const RgbImage picture = difference.Steady();
    ASSERT_EQ(difference.End(), 0);
    EXPECT_EQ(LitPixels(picture), 0);
    EXPECT_EQ(difference.demo.Stdout(), startup);
    EXPECT_EQ(difference.demo.Stderr(), "");
}

TEST(ViewsEndToEndTest, DifferenceAfterASaveShowsWhereTheEditChangedThePicture)
{
    const std::string shipped = ReadWholeFile(SourcePath("data/Vantrel.glsl"));
    const std::string line = "lightColor += diffuse * Lights[i].DiffuseColor";
    std::string edited = shipped;
    ASSERT_NE(edited.find(line), std::string::npos);
    edited.replace(edited.find(line), line.size(),
                   "lightColor += 2.0 * diffuse * Lights[i].DiffuseColor");

    DemoRun difference({"--difference", "--probe", "400,420"});
    ASSERT_TRUE(difference.started) << difference.demo.Stderr();
    difference.Keys({"r", "w"});
    const std::vector<nlohmann::json> first = JsonLines(difference, 1);
    ASSERT_EQ(first.size(), 1u) << difference.demo.Stdout();
    EXPECT_EQ(first[0]["differenceView"]["pixels"], 0);
    EXPECT_EQ(first[0]["differenceView"]["reference"], "built");

    difference.dir.WriteFile("Vantrel.glsl", edited);
    const std::vector<nlohmann::json> lines = JsonLines(difference, 2);
    const RgbImage picture = difference.Steady();
    ASSERT_EQ(difference.End(), 0);
    EXPECT_EQ(difference.demo.Stderr(), "");
    ASSERT_EQ(lines.size(), 2u) << difference.demo.Stdout();
    EXPECT_GT(lines[1]["differenceView"]["pixels"].get<long>(), 10000);
    EXPECT_EQ(lines[1]["differenceView"]["total"], 800 * 600);
    EXPECT_GT(LitPixels(picture), 10000);
}

// ---- After a save, with the mouse ----

const char* const kSpecularLine =
    "lightColor += fresnel * Lights[i].SpecularColor * powOfCosine(base, specularExponent);";

// The shipped file with the specular term scaled by `factor` ("2.0", "0.0").
std::string WithSpecularTimes(const char* factor)
{
    std::string text = ReadWholeFile(SourcePath("data/Vantrel.glsl"));
    const std::string line = kSpecularLine;
    const std::size_t at = text.find(line);
    if (at == std::string::npos) {
        ADD_FAILURE() << "the shipped file has no specular line";
        return text;
    }
    text.replace(at, line.size(),
                 std::string("lightColor += ") + factor +
                     " * fresnel * Lights[i].SpecularColor * powOfCosine(base, specularExponent);");
    return text;
}

// Waits until standard output holds `count` whole lines.
std::string WaitForLines(DemoRun& run, long count)
{
    for (int attempt = 0; attempt < 200; attempt++) {
        const std::string out = run.demo.Stdout();
        if (std::count(out.begin(), out.end(), '\n') >= count) {
            return out;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return run.demo.Stdout();
}

std::string WithoutJsonLines(const std::string& out)
{
    std::istringstream lines(out);
    std::string kept;
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] != '{') {
            kept += line + "\n";
        }
    }
    return kept;
}

// What the specular terms of the probe's lights add at its point: each
// light's attenuation x spot x specular, summed.
std::vector<double> SpecularAdded(const nlohmann::json& terms)
{
    std::vector<double> added(3, 0.0);
    for (const nlohmann::json& light : terms["lights"]) {
        const double scale = light["attenuation"].get<double>() * light["spot"].get<double>();
        for (int c = 0; c < 3; c++) {
            added[c] += scale * light["specular"][c].get<double>();
        }
    }
    return added;
}

// Filled Phong, stopped, at a highlight of the wavy surface (which does
// not move) in the start view: each save that scales the specular term prints a
// new probe line whose drawn colour is the model's sum with the specular
// part scaled the same way (within 1/255 and a rounding step), while the
// model's own terms stay those of the table. Standard output is the
// start-up text and the lines the saves print, as without --probe, and
// the probe's lines.
TEST(ViewsEndToEndTest, ProbeAfterSavesThatScaleTheSpecularTermFollowsTheDrawnColour)
{
    const struct {
        const char* factor;
        double scale;
    } saves[] = {{"2.0", 2.0}, {"0.0", 0.0}};
    const std::string startup = ExpectedStartupText();
    const long startupLines = std::count(startup.begin(), startup.end(), '\n');

    DemoRun plain({});
    ASSERT_TRUE(plain.started) << plain.demo.Stderr();
    plain.Keys({"r", "w", "p"});
    plain.Steady();
    long lines = startupLines;
    for (const auto& save : saves) {
        plain.dir.WriteFile("Vantrel.glsl", WithSpecularTimes(save.factor));
        const std::string after = WaitForLines(plain, lines + 1);
        lines = std::count(after.begin(), after.end(), '\n');
        plain.Steady();
    }
    ASSERT_EQ(plain.End(), 0);
    ASSERT_GT(lines, startupLines) << "a save prints its reload line";

    DemoRun probe({"--probe", "486,450"});
    ASSERT_TRUE(probe.started) << probe.demo.Stderr();
    ASSERT_EQ(JsonLines(probe, 1).size(), 1u) << probe.demo.Stdout();
    probe.Keys({"r", "w", "p"});
    probe.Steady();
    std::vector<nlohmann::json> answers;
    for (std::size_t i = 0; i < std::size(saves); i++) {
        probe.dir.WriteFile("Vantrel.glsl", WithSpecularTimes(saves[i].factor));
        answers = JsonLines(probe, i + 2);
        ASSERT_EQ(answers.size(), i + 2) << probe.demo.Stdout();
        probe.Steady();
    }
    ASSERT_EQ(probe.End(), 0);
    EXPECT_EQ(probe.demo.Stderr(), "");
    const std::string out = probe.demo.Stdout();
    EXPECT_EQ(WithoutJsonLines(out), plain.demo.Stdout());
    const std::size_t lastLine = out.rfind('\n', out.size() - 2) + 1;
    EXPECT_EQ(out.compare(lastLine, 1, "{"), 0)
        << "the probe's line comes after the lines of the save:\n"
        << out;

    for (std::size_t i = 0; i < std::size(saves); i++) {
        SCOPED_TRACE(std::string("specular x ") + saves[i].factor);
        const nlohmann::json& j = answers[i + 1];
        ASSERT_FALSE(j.is_discarded());
        EXPECT_EQ(j["program"], "Phong");
        ASSERT_TRUE(j["surface"].is_object()) << j.dump();
        EXPECT_EQ(j["surface"]["object"], "wavy surface");
        EXPECT_EQ(j["surface"]["terms"], answers[1]["surface"]["terms"])
            << "the model's terms do not follow the file";
        const std::vector<double> specular = SpecularAdded(j["surface"]["terms"]);
        EXPECT_GT(*std::max_element(specular.begin(), specular.end()), 8.0 / 255.0)
            << "the pixel must hold a highlight for this test to mean much";
        for (int c = 0; c < 3; c++) {
            const double sum = j["surface"]["terms"]["sum"][c].get<double>();
            const double want = std::clamp(sum + (saves[i].scale - 1.0) * specular[c], 0.0, 1.0);
            EXPECT_NEAR(j["drawn"][c].get<double>(), want, 1.5 / 255.0) << "channel " << c;
            EXPECT_NEAR(
                j["difference255"][c].get<double>(),
                (j["drawn"][c].get<double>() - j["surface"]["model"][c].get<double>()) * 255.0,
                1e-9);
        }
    }
}

// A run of filled, stopped pictures taken after a drag.
RgbImage PictureAfterDrag(const std::vector<std::string>& args, int fromX, int toX, int y,
                          RgbImage* beforeDrag = nullptr)
{
    DemoRun run(args);
    EXPECT_TRUE(run.started) << run.demo.Stderr();
    if (!run.started) {
        return RgbImage();
    }
    run.Keys({"r", "w"});
    const RgbImage before = run.Steady();
    if (beforeDrag != nullptr) {
        *beforeDrag = before;
    }
    std::vector<std::string> drag = {"mousemove", std::to_string(fromX), std::to_string(y),
                                     "mousedown", "1"};
    const int steps = 10;
    for (int i = 1; i <= steps; i++) {
        drag.insert(drag.end(),
                    {"sleep", "0.02", "mousemove",
                     std::to_string(fromX + (toX - fromX) * i / steps), std::to_string(y)});
    }
    drag.insert(drag.end(), {"sleep", "0.05", "mouseup", "1"});
    EXPECT_TRUE(run.demo.SendPointer(drag));
    const RgbImage after = run.Steady();
    EXPECT_EQ(run.End(), 0);
    EXPECT_EQ(run.demo.Stderr(), "");
    return after;
}

bool SamePixel(const RgbImage& a, const RgbImage& b, int x, int y)
{
    return std::equal(a.At(x, y), a.At(x, y) + 3, b.At(x, y));
}

// A press within 6 pixels of the divider drags it: after a drag from 5
// right of the middle to column 200, columns 202 to 398 are the Phong
// picture and nothing outside 198 to 402 changed.
TEST(ViewsEndToEndTest, SplitDragStartedAtTheDividerMovesIt)
{
    DemoRun phongRun({});
    ASSERT_TRUE(phongRun.started) << phongRun.demo.Stderr();
    phongRun.Keys({"r", "w", "p"});
    const RgbImage phong = phongRun.Steady();
    ASSERT_EQ(phongRun.End(), 0);

    RgbImage before;
    const RgbImage after = PictureAfterDrag({"--split"}, 405, 200, 300, &before);
    ASSERT_EQ(after.width, 800);
    ASSERT_EQ(before.width, 800);
    const Box orbit = OrbitBox();
    long changedOutside = 0;
    long unlikePhong = 0;
    long movedOver = 0;
    for (int y = 0; y < after.height; y++) {
        for (int x = 0; x < after.width; x++) {
            const bool same = SamePixel(before, after, x, y);
            if (x < 198 || x > 402) {
                changedOutside += same ? 0 : 1;
            } else if (x >= 202 && x <= 398 && !orbit.Contains(x, y)) {
                unlikePhong += SamePixel(after, phong, x, y) ? 0 : 1;
                movedOver += same ? 0 : 1;
            }
        }
    }
    EXPECT_EQ(changedOutside, 0) << "the view orbited or the sides changed";
    EXPECT_GT(movedOver, 500) << "the Phong side reaches column 202 now";
    EXPECT_EQ(unlikePhong, 0);
}

// A press 8 pixels from the divider orbits as without the split: the left
// half is the Gouraud picture after the same drag, far from where the
// ellipsoid may be.
TEST(ViewsEndToEndTest, SplitDragStartedAwayFromTheDividerOrbits)
{
    RgbImage unmoved;
    const RgbImage gouraud = PictureAfterDrag({}, 408, 468, 300);
    const RgbImage split = PictureAfterDrag({"--split"}, 408, 468, 300, &unmoved);
    ASSERT_EQ(gouraud.width, 800);
    ASSERT_EQ(split.width, 800);
    // The orbit turns the scene by 60 pixels' worth: the ellipsoid's box
    // widened by as much.
    Box orbit = OrbitBox();
    orbit.x0 -= 120;
    orbit.x1 += 120;
    orbit.y0 -= 40;
    orbit.y1 += 40;
    long unlikeGouraud = 0;
    long orbited = 0;
    for (int y = 0; y < split.height; y++) {
        for (int x = 0; x < 398; x++) {
            if (orbit.Contains(x, y)) {
                continue;
            }
            unlikeGouraud += SamePixel(split, gouraud, x, y) ? 0 : 1;
            orbited += SamePixel(split, unmoved, x, y) ? 0 : 1;
        }
    }
    EXPECT_GT(orbited, 1000) << "the drag turned the view";
    EXPECT_EQ(unlikeGouraud, 0) << "the left half is Gouraud's, the divider stayed";
}

// The panel's box (it stands at the top left, at most 275 wide and above
// the status line) and, in the open View folder of the panel with Shading
// closed, its headers and the Views folder, in ImGui's default style.
const Box kPanelBox = {0, 0, 275, 519};
constexpr int kShadingHeaderX = 60;
constexpr int kShadingHeaderY = 92;
constexpr int kViewHeaderX = 60;
constexpr int kViewHeaderY = 161;
constexpr int kViewsFolderX = 40;
constexpr int kViewsFolderY = 370;

long ChangedIn(const RgbImage& a, const RgbImage& b, const Box& box)
{
    long changed = 0;
    for (int y = box.y0; y <= box.y1 && y < a.height; y++) {
        for (int x = box.x0; x <= box.x1 && x < a.width; x++) {
            changed += SamePixel(a, b, x, y) ? 0 : 1;
        }
    }
    return changed;
}

// Without --panel the desktop shows a probe nowhere; with it the panel's
// Views folder holds the probed pixel's entries and, below them (scrolled
// out of an 800x600 window), the probe's table. Alt+click moves the
// entries to the clicked place (600 of 800 across: "0.750"), a plain
// click does not, Alt+click on another pixel moves them again.
TEST(ViewsEndToEndTest, AltClickProbesIntoThePanelsTable)
{
    DemoRun run({"--panel"});
    ASSERT_TRUE(run.started) << run.demo.Stderr();
    if (run.demo.Stderr().find("--panel:") == 0) {
        GTEST_SKIP() << run.demo.Stderr();
    }
    run.Keys({"r", "w"});
    for (const auto& [x, y] :
         {std::pair{kShadingHeaderX, kShadingHeaderY}, std::pair{kViewHeaderX, kViewHeaderY},
          std::pair{kViewsFolderX, kViewsFolderY}}) {
        ASSERT_TRUE(run.demo.Click(x, y));
        run.Steady();
    }
    // A click on the scene first: the panel's window loses ImGui's focus
    // and its title bar darkens; the cursor stays away from the panel.
    ASSERT_TRUE(run.demo.Click(600, 450));
    const RgbImage unprobed = run.Steady();
    ASSERT_TRUE(run.demo.Click(500, 480));
    const RgbImage clicked = run.Steady();
    ASSERT_TRUE(run.demo.Click(600, 450, {"alt"}));
    const RgbImage probed = run.Steady();
    ASSERT_TRUE(run.demo.Click(500, 480, {"alt"}));
    const RgbImage probedElsewhere = run.Steady();
    EXPECT_EQ(run.End(), 0);
    EXPECT_EQ(run.demo.Stderr(), "");
    const Box outside = {kPanelBox.x1 + 1, 0, 799, kPanelBox.y1};
    EXPECT_EQ(ChangedIn(unprobed, clicked, kPanelBox), 0) << "a plain click probes nothing";
    EXPECT_GT(ChangedIn(unprobed, probed, kPanelBox), 50) << "the probed pixel's entries move";
    EXPECT_GT(ChangedIn(probed, probedElsewhere, kPanelBox), 50) << "another pixel, other numbers";
    EXPECT_EQ(ChangedIn(unprobed, probed, outside), 0) << "a probe changes nothing in the picture";
}

}  // namespace
