// A demo started on a file that builds no program: after start-up's compile
// logs and set-up's GL error lines the console stays quiet however many
// frames are drawn, so the logs that say what to fix stay on the screen;
// the frames are the clear colour everywhere, outlines or filled (no draw
// without a program, where a compatibility context would paint the meshes
// white), and a save that mends the file brings the lit scene.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/e2e/BrokenFileCases.h"
#include "tests/e2e/DemoProcess.h"
#include "tests/e2e/DriverTextOracle.h"
#include "tests/e2e/GlErrorLines.h"
#include "tests/e2e/StartupText.h"
#include "tests/support/FileSaves.h"
#include "tests/support/GlContextTest.h"
#include "tests/support/TestFiles.h"

namespace {

constexpr double kWaitSeconds = 60.0;
const char* const kBothRebuilt = "Vantrel.glsl reloaded: Gouraud and Phong programs rebuilt.\n";

struct PixelCounts {
    int drawn = 0;  // not the cleared black
    int white = 0;
    int red = 0;  // the lit floor's colour
};

PixelCounts CountPixels(const RgbImage& image)
{
    PixelCounts counts;
    for (int y = 0; y < image.height; y++) {
        for (int x = 0; x < image.width; x++) {
            const unsigned char* p = image.At(x, y);
            counts.drawn += p[0] + p[1] + p[2] > 0 ? 1 : 0;
            counts.white += p[0] > 250 && p[1] > 250 && p[2] > 250 ? 1 : 0;
            counts.red += p[0] > p[1] + 40 && p[0] > p[2] + 40 ? 1 : 0;
        }
    }
    return counts;
}

class BrokenFileQuietFramesTest : public GlContextTest {};

TEST_F(BrokenFileQuietFramesTest, SharedBlockBrokenPrintsNoFrameErrorsAndAFixingSaveDrawsTheScene)
{
    // calcPhongLighting is compiled into both programs: neither builds.
    Lines lines = RealLines();
    lines.insert(lines.begin() + static_cast<long>(BeginOf(lines, "calcPhongLighting")) + 1,
                 "float broken = ;");
    const std::vector<Block> registry = BlocksOf(lines);
    const BuildOutcome build = BuildBothPrograms(registry);
    ASSERT_FALSE(build.gouraud);
    ASSERT_FALSE(build.phong);
    ASSERT_NE(build.out.find("ERROR"), std::string::npos) << "no compile log: " << build.out;
    const std::string setUpErrors = SetUpErrorLines(SetUpError::ProgramZero, registry);
    ASSERT_FALSE(setUpErrors.empty());
    const std::string expectedOut = ExpectedStartupText() + build.out + setUpErrors;

    ScratchDir dir;
    const std::string path = dir.WriteFile(kFileName, JoinLines(lines));
    DemoProcess demo;
    ASSERT_TRUE(demo.Start(dir.Path(), demo.SwapCountEnvironment()));
    ASSERT_FALSE(demo.WaitForWindow().empty()) << demo.Stdout() << demo.Stderr();

    // Outlines, then filled after W: nothing but the clear colour either way.
    for (const char* keys : {"", "w"}) {
        SCOPED_TRACE(*keys != '\0' ? "after w" : "at the start");
        if (*keys != '\0') {
            ASSERT_TRUE(demo.SendKeys({keys}));
        }
        ASSERT_TRUE(demo.WaitForSwaps(demo.Swaps() + 30, kWaitSeconds)) << demo.Swaps();
        RgbImage shot;
        ASSERT_TRUE(demo.Screenshot(shot));
        EXPECT_EQ(CountPixels(shot).drawn, 0) << CountPixels(shot).white << " white pixels";
    }

    const long swapsBefore = demo.Swaps();
    ASSERT_TRUE(demo.WaitForSwaps(300, kWaitSeconds)) << demo.Swaps() << " frames";
    // Gouraud and Phong alike are missing: P changes nothing printed.
    ASSERT_TRUE(demo.SendKeys({"p"}));
    ASSERT_TRUE(demo.WaitForSwaps(demo.Swaps() + 60, kWaitSeconds));
    EXPECT_GT(demo.Swaps(), swapsBefore);
    EXPECT_EQ(demo.Stdout(), expectedOut);
    EXPECT_EQ(demo.Stderr(), build.err);

    SaveRenameOver(path, ReadWholeFile(SourcePath("data/Vantrel.glsl")));
    RgbImage lit;
    EXPECT_TRUE(demo.WaitForPicture(
        lit,
        [](const RgbImage& shot) {
            const PixelCounts counts = CountPixels(shot);
            return counts.red > 10000 && counts.white < 1000;
        },
        kWaitSeconds))
        << "the mended file does not draw the lit scene: " << CountPixels(lit).red << " red pixels";
    EXPECT_EQ(demo.Stdout(), expectedOut + kBothRebuilt);

    ASSERT_TRUE(demo.SendKeys({"Escape"}));
    EXPECT_EQ(demo.WaitForExit(), 0);
}

}  // namespace
