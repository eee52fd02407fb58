// Broken and odd Vantrel.glsl files through the real binary: the start-up
// messages byte for byte on the right streams and nothing after them, also
// while the selected program is missing (frames with no program make no
// call that needs one); the frame loop keeps running and Escape ends the
// demo with status 0.
//
// The files and what the demo must do with each are the table of
// BrokenFileCases; every driver text (compile and link info logs, GL error
// codes) comes from doing the same GL work in this test's own context
// (DriverTextOracle, GlErrorLines), never from text copied from one driver.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/BrokenFileCases.h"
#include "tests/e2e/DemoProcess.h"
#include "tests/e2e/DriverTextOracle.h"
#include "tests/e2e/GlErrorLines.h"
#include "tests/e2e/StartupText.h"
#include "tests/support/GlContextTest.h"
#include "tests/support/TestFiles.h"

namespace {

using Clock = std::chrono::steady_clock;

// Generous for a loaded machine: each wait ends as soon as what it waits
// for is there.
constexpr double kWaitSeconds = 30.0;

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Pixels that are not the black of the cleared background.
int DrawnPixels(const RgbImage& image)
{
    int count = 0;
    for (std::size_t i = 0; i + 2 < image.pixels.size(); i += 3) {
        count += image.pixels[i] + image.pixels[i + 1] + image.pixels[i + 2] > 0 ? 1 : 0;
    }
    return count;
}

int DifferingPixels(const RgbImage& a, const RgbImage& b)
{
    if (a.pixels.size() != b.pixels.size()) {
        return -1;
    }
    int count = 0;
    for (std::size_t i = 0; i + 2 < a.pixels.size(); i += 3) {
        count += a.pixels[i] != b.pixels[i] || a.pixels[i + 1] != b.pixels[i + 1] ||
                         a.pixels[i + 2] != b.pixels[i + 2]
                     ? 1
                     : 0;
    }
    return count;
}

// How often the demo's process has gone to sleep of its own accord; its
// frame loop does so at every event wait.
long VoluntaryContextSwitches(const DemoProcess& demo)
{
    std::ifstream status("/proc/" + std::to_string(demo.Pid()) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (StartsWith(line, "voluntary_ctxt_switches:")) {
            return std::atol(line.c_str() + line.find(':') + 1);
        }
    }
    return -1;
}

// Once start-up has printed its lines, frames print nothing, with a
// program or without.
class BrokenShaderFileTest : public GlContextTest,
                             public ::testing::WithParamInterface<BrokenFileCase> {
protected:
    // Waits until the output has stayed the same for `quietSeconds`.
    static void ExpectOutputComesToRest(DemoProcess& demo, double quietSeconds, const char* phase)
    {
        const Clock::time_point start = Clock::now();
        std::size_t size = demo.Stdout().size();
        Clock::time_point lastChange = Clock::now();
        while (SecondsSince(lastChange) < quietSeconds &&
               SecondsSince(start) < kWaitSeconds + quietSeconds && demo.IsRunning()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            const std::size_t now = demo.Stdout().size();
            if (now != size) {
                size = now;
                lastChange = Clock::now();
            }
        }
        EXPECT_GE(SecondsSince(lastChange), quietSeconds)
            << phase << ": the output keeps growing after start-up";
    }
};

TEST_P(BrokenShaderFileTest, ReportsInOwnWordsKeepsDrawingAndEndsOnEscape)
{
    const GeneratedFile file = GetParam().make();
    const Expected& expected = file.expected;

    const BuildOutcome build = BuildBothPrograms(expected.registry);
    ASSERT_EQ(build.gouraud, expected.gouraud) << "the generated file builds otherwise than meant";
    ASSERT_EQ(build.phong, expected.phong) << "the generated file builds otherwise than meant";
    const std::string expectedOut =
        ExpectedStartupText() + build.out + SetUpErrorLines(expected.setUpError, expected.registry);
    const std::string expectedErr =
        expected.loaderErr + build.err +
        (expected.layoutMessage ? "Vantrel: Likely error in layout with shaders.\n" : "");

    ScratchDir dir;
    if (file.exists) {
        dir.WriteFile(kFileName, file.bytes);
    }
    DemoProcess demo;
    ASSERT_TRUE(demo.Start(dir.Path()));
    ASSERT_FALSE(demo.WaitForWindow().empty()) << demo.Stdout() << demo.Stderr();

    // Gouraud is selected at start; P selects Phong. Whichever is missing,
    // frames with it selected print nothing.
    ExpectOutputComesToRest(demo, 1.0, "Gouraud selected");
    ASSERT_TRUE(demo.SendKeys({"p"}));
    ExpectOutputComesToRest(demo, 1.0, "Phong selected");

    if (expected.litPicture) {
        if (!expected.phong) {
            ASSERT_TRUE(demo.SendKeys({"p"}));
        }
        // Outlines at start, drawn by the program in use; W fills its
        // polygons.
        const int someLines = 800 * 600 / 500;
        RgbImage outlines;
        ASSERT_TRUE(demo.WaitForPicture(
            outlines, [&](const RgbImage& shot) { return DrawnPixels(shot) > someLines; },
            kWaitSeconds))
            << "no outlines drawn: " << DrawnPixels(outlines) << " pixels";
        ASSERT_TRUE(demo.SendKeys({"w"}));
        RgbImage filled;
        const int enough = outlines.width * outlines.height / 50;
        EXPECT_TRUE(demo.WaitForPicture(
            filled, [&](const RgbImage& shot) { return DifferingPixels(outlines, shot) > enough; },
            kWaitSeconds))
            << "filling the polygons did not show: " << DifferingPixels(outlines, filled)
            << " pixels changed";
    }
    // Whatever it draws, the loop keeps waking from its event wait.
    const long switches = VoluntaryContextSwitches(demo);
    ASSERT_GE(switches, 0) << "no process status for pid " << demo.Pid();
    const Clock::time_point start = Clock::now();
    while (VoluntaryContextSwitches(demo) <= switches + 10 && SecondsSince(start) < kWaitSeconds) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_GT(VoluntaryContextSwitches(demo), switches + 10) << "the frame loop stopped";

    const Clock::time_point escapeAt = Clock::now();
    ASSERT_TRUE(demo.SendKeys({"Escape"}));
    EXPECT_EQ(demo.WaitForExit(), 0);
    EXPECT_LT(SecondsSince(escapeAt), 5.0);

    EXPECT_EQ(demo.Stderr(), expectedErr);
    const std::string out = demo.Stdout();
    ASSERT_EQ(out.substr(0, expectedOut.size()), expectedOut);
    EXPECT_EQ(out.substr(expectedOut.size()), "") << "printed after start-up";
}

INSTANTIATE_TEST_SUITE_P(Files, BrokenShaderFileTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<BrokenFileCase>& testCase) {
                             return std::string(testCase.param.label);
                         });

}  // namespace
