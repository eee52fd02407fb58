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
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "math/Angles.h"
#include "tests/e2e/DemoProcess.h"
#include "tests/e2e/ScreenBoxes.h"
#include "tests/e2e/StartupText.h"
#include "tests/support/ShaderTextEdits.h"
#include "tests/support/TestFiles.h"

namespace {

// Where the panel may stand, in window pixels: from its place at (10, 10)
// at most 260 wide, left of the window's centre (400, 300); and the status
// line's band along the bottom edge. Items of the panel in ImGui's default
// style and font: the Lit preset of the first row, the checkbox of S (the
// first item of the open Shading folder), the mesh resolution slider (its
// twelfth), an empty spot of the panel's last row, and Save picture.
constexpr int kPanelReachRight = 275;
constexpr int kPanelReachBottom = 519;
constexpr int kStatusTop = 520;
constexpr int kLitX = 83;
constexpr int kLitY = 46;
constexpr int kShadingHeaderX = 60;
constexpr int kShadingHeaderY = 92;
constexpr int kSpecularX = 27;
constexpr int kSpecularY = 115;
constexpr int kMeshSliderX = 60;
constexpr int kMeshSliderY = 395;
constexpr int kPanelEmptyX = 240;
constexpr int kPanelEmptyY = 492;
constexpr int kSavePictureX = 64;
constexpr int kSavePictureY = 492;

using Box = ScreenBox;

const Box kPanel = {0, 0, kPanelReachRight, kPanelReachBottom};
const Box kStatus = {0, kStatusTop, 1 << 20, 1 << 20};
const Box kNowhere = {-1, -1, -1, -1};

bool SamePixel(const RgbImage& a, const RgbImage& b, int x, int y)
{
    return std::equal(a.At(x, y), a.At(x, y) + 3, b.At(x, y));
}

// Pixels that differ inside `inside` (or outside it, and outside the
// orbit box, when `outside` is set).
int Differing(const RgbImage& a, const RgbImage& b, const Box& region, bool outside,
              const Box& alsoOutside = kNowhere)
{
    // A shot of a demo that has ended is empty: a failure, not a read
    // past its end.
    if (a.width != b.width || a.height != b.height || a.pixels.empty() ||
        a.pixels.size() != b.pixels.size()) {
        ADD_FAILURE() << "pictures of " << a.width << "x" << a.height << " and " << b.width << "x"
                      << b.height << " cannot be compared";
        return -1;
    }
    const Box orbit = OrbitBox();
    int count = 0;
    for (int y = 0; y < a.height; y++) {
        for (int x = 0; x < a.width; x++) {
            const bool in = region.Contains(x, y);
            if (outside ? (in || orbit.Contains(x, y) || alsoOutside.Contains(x, y)) : !in) {
                continue;
            }
            count += SamePixel(a, b, x, y) ? 0 : 1;
        }
    }
    return count;
}

// The smallest box that holds every pixel of `within` where a and b differ.
// The orbit box, whose pixels follow the animation's phase, is left out.
Box DifferingBox(const RgbImage& a, const RgbImage& b, const Box& within)
{
    const Box orbit = OrbitBox();
    Box box = {1 << 30, 1 << 30, -1, -1};
    if (a.width != b.width || a.height != b.height || a.pixels.empty()) {
        ADD_FAILURE() << "pictures of different sizes";
        return box;
    }
    for (int y = 0; y < a.height; y++) {
        for (int x = 0; x < a.width; x++) {
            if (within.Contains(x, y) && !orbit.Contains(x, y) && !SamePixel(a, b, x, y)) {
                box = {std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x),
                       std::max(box.y1, y)};
            }
        }
    }
    return box;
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

bool WaitUntil(const std::function<bool()>& done, double seconds = 30.0)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

bool FileExists(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

// A build without Dear ImGui has no panel to test.
bool NoPanelBuild(DemoRun& run)
{
    return run.demo.Stderr().find("--panel:") == 0;
}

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
        EXPECT_EQ(Differing(scene, withPanel, kNowhere, true), 0);
        EXPECT_EQ(panel.End(), 0);
        GTEST_SKIP() << panel.demo.Stderr();
    }
    ASSERT_EQ(withPanel.width, 800);
    ASSERT_EQ(withPanel.height, 600);
    const Box drawn = DifferingBox(scene, withPanel, Box{0, 0, 799, kStatusTop - 1});
    EXPECT_EQ(drawn.x0, 10) << "the panel starts at its place";
    EXPECT_EQ(drawn.y0, 10);
    EXPECT_LE(drawn.x1 - drawn.x0 + 1, 260) << "the panel is at most 260 px wide";
    EXPECT_FALSE(drawn.Contains(400, 300)) << "the panel covers the window's centre";
    EXPECT_LT(drawn.y1, kPanelReachBottom) << "the panel reaches the status line";
    EXPECT_GT(Differing(scene, withPanel, drawn, false),
              (drawn.x1 - drawn.x0) * (drawn.y1 - drawn.y0) / 2)
        << "the panel's place looks like the scene without it";
    EXPECT_EQ(Differing(scene, withPanel, kPanel, true, kStatus), 0)
        << "the scene outside the panel and the status line differs from the scene without it";
    EXPECT_GT(Differing(scene, withPanel, kStatus, false), 300)
        << "no status line at the bottom edge";

    panel.Click(kSpecularX, kSpecularY);
    const RgbImage clicked = panel.Steady();
    EXPECT_EQ(Differing(sceneWithoutSpecular, clicked, kPanel, true, kStatus), 0)
        << "a click on S must change the scene as the S key does";
    EXPECT_GT(Differing(withPanel, clicked, kPanel, true, kStatus), 100);

    // With Shading closed too, the panel is as short as its closed folders.
    panel.Click(kShadingHeaderX, kShadingHeaderY);
    const Box closed =
        DifferingBox(sceneWithoutSpecular, panel.Steady(), Box{0, 0, 799, kStatusTop - 1});
    EXPECT_LT(closed.y1, 220) << "the panel keeps its height with every folder closed";
    EXPECT_GT(closed.y1, 100);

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
    EXPECT_GT(Differing(before, panel.Shot(), kPanel, true, kStatus), 100);
    EXPECT_EQ(panel.End(), 0);
    EXPECT_EQ(panel.demo.Stderr(), "");
}

TEST(PanelEndToEndTest, AWheelOrADragOverThePanelChangesNothingOutsideIt)
{
    DemoRun panel({"--panel"});
    ASSERT_TRUE(panel.started) << panel.demo.Stderr();
    if (NoPanelBuild(panel)) {
        EXPECT_EQ(panel.End(), 0);
        GTEST_SKIP() << panel.demo.Stderr();
    }
    // The cursor rests on the panel for a frame before the wheel turns.
    ASSERT_TRUE(panel.demo.SendPointer(
        {"mousemove", std::to_string(kPanelEmptyX), std::to_string(kPanelEmptyY)}));
    const RgbImage before = panel.Steady();
    ASSERT_TRUE(panel.demo.SendPointer({"click", "4", "click", "4", "click", "4"}));
    EXPECT_EQ(Differing(before, panel.Steady(), kPanel, true, kStatus), 0)
        << "a wheel over the panel zoomed the scene";
    ASSERT_TRUE(panel.demo.SendPointer(
        {"mousedown", "1", "mousemove", "420", "360", "mousemove", "600", "300", "mouseup", "1"}));
    EXPECT_EQ(Differing(before, panel.Steady(), kPanel, true, kStatus), 0)
        << "a drag that began over the panel turned the scene";
    // The same wheel over the scene zooms it: the check above can fail.
    ASSERT_TRUE(panel.demo.SendPointer({"mousemove", "600", "300"}));
    panel.Steady();
    ASSERT_TRUE(panel.demo.SendPointer({"click", "4", "click", "4", "click", "4"}));
    EXPECT_GT(Differing(before, panel.Steady(), kPanel, true, kStatus), 100);
    EXPECT_EQ(panel.End(), 0);
}

TEST(PanelEndToEndTest, TheStatusLineShowsAFailedSavesNoteUntilASaveBuilds)
{
    DemoRun panel({"--panel"});
    ASSERT_TRUE(panel.started) << panel.demo.Stderr();
    if (NoPanelBuild(panel)) {
        EXPECT_EQ(panel.End(), 0);
        GTEST_SKIP() << panel.demo.Stderr();
    }
    const RgbImage working = panel.Steady();
    const Box status = {0, kStatusTop, 799, 599};
    const auto reloads = [&](int times) {
        return WaitUntil([&] {
            std::string out = panel.demo.Stdout();
            int count = 0;
            for (std::size_t at = out.find("Vantrel.glsl reloaded"); at != std::string::npos;
                 at = out.find("Vantrel.glsl reloaded", at + 1)) {
                count++;
            }
            return count >= times;
        });
    };
    panel.dir.WriteFile(
        "Vantrel.glsl",
        AfterVersion(ShippedShaderText(), "fragmentShader_PhongPhong", "float broken = ;"));
    ASSERT_TRUE(reloads(1)) << panel.demo.Stdout();
    const RgbImage broken = panel.Steady();
    EXPECT_GT(Differing(working, broken, status, false), 100)
        << "no note over the status line after a failed save";
    EXPECT_EQ(Differing(working, broken, Box{0, 0, 799, kStatusTop - 1}, false), 0)
        << "the picture itself is the last working programs'";

    panel.dir.WriteFile("Vantrel.glsl", ShippedShaderText());
    ASSERT_TRUE(reloads(2)) << panel.demo.Stdout();
    EXPECT_EQ(Differing(working, panel.Steady(), kNowhere, true), 0)
        << "the note stays after a save that builds";
    EXPECT_EQ(panel.End(), 0);
}

TEST(PanelEndToEndTest, SavePictureWritesTheFrameWithoutThePanelAsNumberedPngFiles)
{
    DemoRun plain({});
    ASSERT_TRUE(plain.started) << plain.demo.Stderr();
    const RgbImage scene = plain.Steady();
    ASSERT_EQ(plain.End(), 0);

    ScratchDir pictures;
    DemoRun panel({"--panel", "--pictures", pictures.Path()});
    ASSERT_TRUE(panel.started) << panel.demo.Stderr();
    if (NoPanelBuild(panel)) {
        EXPECT_EQ(panel.End(), 0);
        GTEST_SKIP() << panel.demo.Stderr();
    }
    const RgbImage shown = panel.Steady();
    panel.Click(kSavePictureX, kSavePictureY);
    const std::string first = pictures.Path() + "/glintara-0001.png";
    ASSERT_TRUE(WaitUntil([&] { return FileExists(first); })) << panel.demo.Stderr();
    ASSERT_TRUE(WaitUntil([&] {
        return panel.demo.Stdout().find("Picture saved: " + first + "\n") != std::string::npos;
    })) << panel.demo.Stdout();
    RgbImage saved;
    ASSERT_TRUE(ReadPictureFile(first, saved));
    ASSERT_EQ(saved.width, 800);
    ASSERT_EQ(saved.height, 600);
    EXPECT_EQ(Differing(shown, saved, kPanel, true, kStatus), 0)
        << "the file is not the framebuffer as drawn";
    EXPECT_EQ(Differing(scene, saved, kNowhere, true), 0)
        << "the panel or the status line landed in the file";

    panel.Click(kSavePictureX, kSavePictureY);
    EXPECT_TRUE(WaitUntil([&] { return FileExists(pictures.Path() + "/glintara-0002.png"); }))
        << "the second save took the first's number";
    EXPECT_EQ(panel.End(), 0);
    EXPECT_EQ(panel.demo.Stderr(), "");
}

TEST(PanelEndToEndTest, SavePictureIntoAFolderThatCannotBeWrittenSaysSoAndRunsOn)
{
    ScratchDir scratch;
    // A file where the folder should be: no user, root included, writes there.
    scratch.WriteFile("not-a-folder", "");
    const std::string folder = scratch.Path() + "/not-a-folder";
    DemoRun panel({"--panel", "--pictures", folder});
    ASSERT_TRUE(panel.started) << panel.demo.Stderr();
    if (NoPanelBuild(panel)) {
        EXPECT_EQ(panel.End(), 0);
        GTEST_SKIP() << panel.demo.Stderr();
    }
    const RgbImage before = panel.Steady();
    panel.Click(kSavePictureX, kSavePictureY);
    const std::string said = "Save picture: cannot write " + folder + "/glintara-0001.png: ";
    ASSERT_TRUE(WaitUntil([&] { return panel.demo.Stderr().find(said) == 0; }))
        << panel.demo.Stderr();
    EXPECT_TRUE(panel.demo.IsRunning());
    panel.Keys({"s"});
    EXPECT_GT(Differing(before, panel.Shot(), kPanel, true, kStatus), 100)
        << "the demo stopped answering after the failed save";
    EXPECT_EQ(panel.End(), 0);
}

TEST(PanelEndToEndTest, TheLitPresetIsWPAndShiftMToForty)
{
    DemoRun keys({});
    ASSERT_TRUE(keys.started) << keys.demo.Stderr();
    std::vector<std::string> typed = {"w", "p"};
    typed.insert(typed.end(), 36, "shift+m");
    keys.Keys(typed);
    const RgbImage byKeys = keys.Steady();
    ASSERT_EQ(keys.End(), 0);

    DemoRun panel({"--panel"});
    ASSERT_TRUE(panel.started) << panel.demo.Stderr();
    if (NoPanelBuild(panel)) {
        EXPECT_EQ(panel.End(), 0);
        GTEST_SKIP() << panel.demo.Stderr();
    }
    panel.Click(kLitX, kLitY);
    EXPECT_EQ(Differing(byKeys, panel.Steady(), kPanel, true, kStatus), 0);
    EXPECT_EQ(panel.End(), 0);
}

}  // namespace
