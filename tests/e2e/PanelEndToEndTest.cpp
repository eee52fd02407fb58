// The desktop panel through the real binary: `glintara --panel` draws the
// panel at its fixed place over the same scene, a click on its first item
// (S) changes the scene as the S key does, keys typed into a panel field
// stay in the field and Escape leaves it, and the console and the exit
// status are those of the demo without the panel.
//
// Two runs of the same binary on the same display draw the same pixels,
// so the pictures are compared exactly, outside the panel and outside the
// box the orbiting ellipsoid may fill: each run stops the animation at a
// phase of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "math/Angles.h"
#include "tests/e2e/DemoProcess.h"
#include "tests/e2e/StartupText.h"
#include "tests/support/TestFiles.h"

namespace {

// The panel's fixed place, in window pixels, and its first item, the
// checkbox of S: the window's title bar and the open Shading header stand
// above it, in ImGui's default style and font.
constexpr int kPanelLeft = 10;
constexpr int kPanelTop = 10;
constexpr int kPanelRight = 330;
constexpr int kPanelBottom = 430;
constexpr int kSpecularX = 27;
constexpr int kSpecularY = 69;
// The mesh resolution slider, the twelfth item of Shading.
constexpr int kMeshSliderX = 90;
constexpr int kMeshSliderY = 322;

struct Box {
    int x0, y0, x1, y1;
    bool Contains(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

const Box kPanel = {kPanelLeft, kPanelTop, kPanelRight, kPanelBottom};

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
        const double a = i * kTwoPi / 72;
        for (double y : {1.8, 2.2}) {
            const double x = -2.5 + 2.8 * std::sin(a);
            const double z = -2.5 + 2.8 * std::cos(a);
            // Camera axes: right = (1, 0, 0); forward and up in the y-z plane.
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

bool SamePixel(const RgbImage& a, const RgbImage& b, int x, int y)
{
    return std::equal(a.At(x, y), a.At(x, y) + 3, b.At(x, y));
}

// Pixels that differ inside `inside` (or outside it, and outside the
// orbit box, when `outside` is set).
int Differing(const RgbImage& a, const RgbImage& b, const Box& region, bool outside)
{
    const Box orbit = OrbitBox();
    int count = 0;
    for (int y = 0; y < a.height; y++) {
        for (int x = 0; x < a.width; x++) {
            const bool in = region.Contains(x, y);
            if (outside ? (in || orbit.Contains(x, y)) : !in) {
                continue;
            }
            count += SamePixel(a, b, x, y) ? 0 : 1;
        }
    }
    return count;
}

// One run of the demo, stopped with R so its picture stays put.
class DemoRun {
public:
    explicit DemoRun(const std::vector<std::string>& args)
    {
        dir.WriteFile("Vantrel.glsl", ReadWholeFile(SourcePath("data/Vantrel.glsl")));
        started = demo.Start(dir.Path(), {}, args) && !demo.WaitForWindow().empty();
        if (started) {
            demo.Settle();
            Keys({"r"});
        }
    }

    void Keys(const std::vector<std::string>& keys)
    {
        EXPECT_TRUE(demo.SendKeys(keys));
        Steady();
    }
    // Escape, and the demo's exit status.
    int End()
    {
        EXPECT_TRUE(demo.SendKeys({"Escape"}));
        return demo.WaitForExit();
    }
    void Click(int x, int y, const std::vector<std::string>& modifiers = {})
    {
        EXPECT_TRUE(demo.Click(x, y, modifiers));
        Steady();
    }

    // Once two shots in a row agree, the last input's frame is on screen.
    RgbImage Steady()
    {
        RgbImage previous = Shot();
        for (int attempt = 0; attempt < 40 && demo.IsRunning(); attempt++) {
            demo.Settle(0.15);
            RgbImage current = Shot();
            if (current.pixels == previous.pixels) {
                return current;
            }
            previous = current;
        }
        ADD_FAILURE() << "the picture never settled";
        return previous;
    }

    RgbImage Shot()
    {
        RgbImage image;
        // ImageMagick may wait for good on a window that has gone.
        if (!demo.IsRunning() || !demo.Screenshot(image)) {
            ADD_FAILURE() << "no screenshot; the demo "
                          << (demo.IsRunning() ? "runs"
                                               : "ended with " + std::to_string(demo.WaitForExit()))
                          << "; its standard error:\n"
                          << demo.Stderr();
        }
        return image;
    }

    ScratchDir dir;
    DemoProcess demo;
    bool started = false;
};

TEST(PanelEndToEndTest, PanelStandsOverTheSameSceneAndItsSItemActsAsTheSKey)
{
    DemoRun plain({});
    ASSERT_TRUE(plain.started) << plain.demo.Stderr();
    const RgbImage scene = plain.Steady();
    plain.Keys({"s"});
    const RgbImage sceneWithoutSpecular = plain.Steady();
    ASSERT_EQ(plain.End(), 0);
    ASSERT_GT(Differing(scene, sceneWithoutSpecular, kPanel, true), 100)
        << "S must change the scene outside the panel for this test to mean anything";

    DemoRun panel({"--panel"});
    ASSERT_TRUE(panel.started) << panel.demo.Stderr();
    const RgbImage withPanel = panel.Steady();
    if (panel.demo.Stderr().find("--panel:") == 0) {
        // A build without Dear ImGui says so and draws the demo as it is.
        EXPECT_EQ(Differing(scene, withPanel, Box{-1, -1, -1, -1}, true), 0);
        EXPECT_EQ(panel.End(), 0);
        GTEST_SKIP() << panel.demo.Stderr();
    }
    ASSERT_EQ(withPanel.width, 800);
    ASSERT_EQ(withPanel.height, 600);
    const int panelArea = (kPanelRight - kPanelLeft + 1) * (kPanelBottom - kPanelTop + 1);
    EXPECT_GT(Differing(scene, withPanel, kPanel, false), panelArea / 2)
        << "the panel's place looks like the scene without it";
    EXPECT_EQ(Differing(scene, withPanel, kPanel, true), 0)
        << "the scene outside the panel differs from the scene without it";
    // The panel stops at its place: the pixels just right of and below it
    // belong to the scene.
    const Box aroundPanel = {0, 0, kPanelRight + 6, kPanelBottom + 6};
    EXPECT_EQ(Differing(scene, withPanel, aroundPanel, true), 0);

    panel.Click(kSpecularX, kSpecularY);
    const RgbImage clicked = panel.Steady();
    EXPECT_EQ(Differing(sceneWithoutSpecular, clicked, kPanel, true), 0)
        << "a click on S must change the scene as the S key does";
    EXPECT_GT(Differing(withPanel, clicked, kPanel, true), 100);

    EXPECT_EQ(panel.End(), 0);
    EXPECT_EQ(panel.demo.Stderr(), "");
    EXPECT_EQ(panel.demo.Stdout(), plain.demo.Stdout()) << "the console is the same";
    EXPECT_EQ(plain.demo.Stdout(), ExpectedStartupText());
}

TEST(PanelEndToEndTest, KeysTypedIntoAPanelFieldStayThereAndEscapeLeavesTheField)
{
    DemoRun panel({"--panel"});
    ASSERT_TRUE(panel.started) << panel.demo.Stderr();
    const RgbImage before = panel.Steady();
    if (panel.demo.Stderr().find("--panel:") == 0) {
        EXPECT_EQ(panel.End(), 0);
        GTEST_SKIP() << panel.demo.Stderr();
    }
    // Ctrl+click turns ImGui's slider into a text field.
    panel.Click(kMeshSliderX, kMeshSliderY, {"ctrl"});
    // Keys of the demo (S, W, P, the arrows), typed into the field: the
    // field takes digits only, and the arrows move its cursor. (A digit
    // would change the resolution at once, as the field is meant to.)
    panel.Keys({"s", "w", "p", "Left", "Up"});
    EXPECT_EQ(Differing(before, panel.Shot(), kPanel, true), 0)
        << "a key typed into the field reached the demo";
    // Escape leaves the field without a change and without ending the demo.
    panel.Keys({"Escape"});
    EXPECT_TRUE(panel.demo.IsRunning());
    EXPECT_EQ(Differing(before, panel.Shot(), kPanel, true), 0);
    // Outside a field, keys are the demo's again, and Escape ends it.
    panel.Keys({"s"});
    EXPECT_GT(Differing(before, panel.Shot(), kPanel, true), 100);
    EXPECT_EQ(panel.End(), 0);
    EXPECT_EQ(panel.demo.Stderr(), "");
}

}  // namespace
