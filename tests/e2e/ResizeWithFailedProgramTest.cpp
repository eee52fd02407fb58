// The resize handler through the running demo: with the Phong program
// missing, window resizes send the projection to the Gouraud program only,
// print nothing, and the scene fills each new size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "tests/e2e/BrokenFileCases.h"
#include "tests/e2e/DemoProcess.h"
#include "tests/e2e/DriverTextOracle.h"
#include "tests/support/GlContextTest.h"
#include "tests/e2e/GlErrorLines.h"
#include "tests/e2e/StartupText.h"
#include "tests/support/TestFiles.h"

namespace {

// Horizontal centre of the lit pixels, or -1 when there are none.
int LitCentreX(const RgbImage& image)
{
    int x0 = image.width;
    int x1 = -1;
    for (int y = 0; y < image.height; y++) {
        for (int x = 0; x < image.width; x++) {
            const unsigned char* p = image.At(x, y);
            if (p[0] + p[1] + p[2] >= 30) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
            }
        }
    }
    return x1 < 0 ? -1 : (x0 + x1) / 2;
}

// The test's own GL context tells what the driver says about the file.
using ResizeWithFailedProgramEndToEndTest = GlContextTest;

TEST_F(ResizeWithFailedProgramEndToEndTest, PrintsNothingAndDrawsAtEachNewSize)
{
    const GeneratedFile file = SyntaxErrorIn("fragmentShader_PhongPhong", true, false);
    const BuildOutcome build = BuildBothPrograms(file.expected.registry);
    ASSERT_TRUE(build.gouraud);
    ASSERT_FALSE(build.phong);
    const std::string expectedOut =
        ExpectedStartupText() + build.out + SetUpErrorLines(SetUpError::ProgramZero, {});

    ScratchDir dir;
    dir.WriteFile(kFileName, file.bytes);
    DemoProcess demo;
    ASSERT_TRUE(demo.Start(dir.Path()));
    ASSERT_FALSE(demo.WaitForWindow().empty()) << demo.Stdout() << demo.Stderr();
    ASSERT_TRUE(demo.SendKeys({"r", "w"}));  // still and filled

    struct Size {
        int width;
        int height;
    };
    for (const Size size : {Size{1000, 500}, Size{500, 700}, Size{800, 600}}) {
        ASSERT_TRUE(demo.ResizeWindow(size.width, size.height));
        // The projection keeps the scene centred in the whole new
        // viewport: wait for a picture of the new size that shows it so.
        const auto centred = [&](const RgbImage& shot) {
            return shot.width == size.width && shot.height == size.height &&
                   std::abs(LitCentreX(shot) - size.width / 2) <= size.width / 25;
        };
        RgbImage shot;
        EXPECT_TRUE(demo.WaitForPicture(shot, centred))
            << size.width << "x" << size.height << ": last picture " << shot.width << "x"
            << shot.height << ", centre " << LitCentreX(shot);
    }

    ASSERT_TRUE(demo.SendKeys({"Escape"}));
    EXPECT_EQ(demo.WaitForExit(), 0);
    EXPECT_EQ(demo.Stdout(), expectedOut);
    EXPECT_EQ(demo.Stderr(), build.err);
}

}  // namespace
