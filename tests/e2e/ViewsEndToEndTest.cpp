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
#include "tests/e2e/StartupText.h"
#include "tests/support/TestFiles.h"

namespace {

struct Box {
    int x0, y0, x1, y1;
    bool Contains(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

// Where the ellipsoid may be, whatever its phase: the screen box of the
// cylinder of radius 2.8 (orbit 1.8 plus its long half-axis) and height
// 1.8 to 2.2 around the group's axis at (-2.5, y, -2.5), seen by the start
// camera (azimuth 0, elevation 0.25, distance 29 from (0, 3.5, 0), 16 by 12
// at the near plane 20), with 3 pixels of slack.
Box OrbitBox()
{
    const double e = 0.25;
    const double eyeY = 3.5 + 29 * std::sin(e);
    const double eyeZ = 29 * std::cos(e);
    Box box = {1 << 30, 1 << 30, -1, -1};
    for (int i = 0; i < 72; i++) {
        const double a = i * 2 * M_PI / 72;
        for (double y : {1.8, 2.2}) {
            const double x = -2.5 + 2.8 * std::sin(a);
            const double z = -2.5 + 2.8 * std::cos(a);
            const double fy = -std::sin(e), fz = -std::cos(e);
            const double uy = std::cos(e), uz = -std::sin(e);
            const double ry = y - eyeY, rz = z - eyeZ;
            const double depth = fy * ry + fz * rz;
            const double sx = (20 * x / depth / 8 + 1) / 2 * 800;
            const double sy = (1 - 20 * (uy * ry + uz * rz) / depth / 6) / 2 * 600;
            box.x0 = std::min(box.x0, static_cast<int>(sx) - 3);
            box.x1 = std::max(box.x1, static_cast<int>(sx) + 3);
            box.y0 = std::min(box.y0, static_cast<int>(sy) - 3);
            box.y1 = std::max(box.y1, static_cast<int>(sy) + 3);
        }
    }
    return box;
}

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

}  // namespace
