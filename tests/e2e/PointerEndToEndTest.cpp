// The mouse through the real window: xdotool drags, wheel turns and
// double-clicks into the running demo, read back by screenshots. A drag
// must give the very picture of the same arrow presses, the wheel must
// enlarge the scene up to a limit, a double-click must give the start
// picture back, and nothing may move for a pointer off the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/e2e/DemoProcess.h"
#include "tests/support/TestFiles.h"

namespace {

// Largest difference of one colour channel between two pictures of the
// same size, 256 when the sizes differ.
int LargestDifference(const RgbImage& a, const RgbImage& b)
{
    if (a.width != b.width || a.height != b.height) {
        return 256;
    }
    int largest = 0;
    for (std::size_t i = 0; i < a.pixels.size(); i++) {
        largest = std::max(largest, std::abs(a.pixels[i] - b.pixels[i]));
    }
    return largest;
}

// Pixels of the filled scene: with everything lit, what is not background.
int CountLit(const RgbImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height; y++) {
        for (int x = 0; x < image.width; x++) {
            const unsigned char* p = image.At(x, y);
            count += p[0] + p[1] + p[2] >= 30 ? 1 : 0;
        }
    }
    return count;
}

std::vector<std::string> Times(int count, const std::string& key)
{
    return std::vector<std::string>(static_cast<std::size_t>(count), key);
}

class PointerEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir.WriteFile("Vantrel.glsl", ReadWholeFile(SourcePath("data/Vantrel.glsl")));
        ASSERT_TRUE(demo.Start(dir.Path()));
        ASSERT_FALSE(demo.WaitForWindow().empty()) << demo.Stdout() << demo.Stderr();
        demo.Settle();
        // Animation stopped and polygons filled: the picture changes only
        // through input, and a turn moves many pixels.
        Keys({"r", "w"});
        start = Steady();
    }

    void TearDown() override
    {
        if (demo.IsRunning()) {
            demo.SendKeys({"Escape"});
            EXPECT_EQ(demo.WaitForExit(), 0);
        }
        EXPECT_EQ(demo.Stdout().find("ERROR"), std::string::npos) << demo.Stdout();
        EXPECT_EQ(demo.Stderr(), "");
    }

    void Keys(const std::vector<std::string>& keys) { ASSERT_TRUE(demo.SendKeys(keys)); }
    void Pointer(const std::vector<std::string>& commands)
    {
        ASSERT_TRUE(demo.SendPointer(commands));
    }

    RgbImage Shot()
    {
        RgbImage image;
        EXPECT_TRUE(demo.Screenshot(image));
        return image;
    }

    // Once two shots in a row agree, the last event's frame is on screen.
    RgbImage Steady()
    {
        RgbImage previous = Shot();
        for (int attempt = 0; attempt < 60; attempt++) {
            demo.Settle(0.15);
            RgbImage current = Shot();
            if (LargestDifference(previous, current) == 0) {
                return current;
            }
            previous = current;
        }
        ADD_FAILURE() << "the picture never settled";
        return previous;
    }

    // The left button pressed at the first point, moved through the others
    // in single xdotool moves, and released at the last.
    void Drag(const std::vector<std::pair<int, int>>& points)
    {
        std::vector<std::string> commands = {"mousemove", std::to_string(points[0].first),
                                             std::to_string(points[0].second), "mousedown", "1"};
        for (std::size_t i = 1; i < points.size(); i++) {
            commands.insert(commands.end(),
                            {"sleep", "0.02", "mousemove", std::to_string(points[i].first),
                             std::to_string(points[i].second)});
        }
        commands.insert(commands.end(), {"sleep", "0.02", "mouseup", "1"});
        Pointer(commands);
    }

    void DoubleClick(int x, int y)
    {
        Pointer({"mousemove", std::to_string(x), std::to_string(y), "click", "--repeat", "2",
                 "--delay", "80", "1"});
    }

    ScratchDir dir;
    DemoProcess demo;
    RgbImage start;
};

TEST_F(PointerEndToEndTest, DragGivesThePictureOfTheSameArrowPresses)
{
    // 61 px right in uneven moves (15 steps, 1 px left over), then 42 px up
    // (10 steps): the keys Left 15 times and Down 10 times.
    Drag({{300, 300}, {303, 300}, {317, 300}, {340, 300}, {361, 300}, {361, 280}, {361, 258}});
    const RgbImage dragged = Steady();
    EXPECT_GT(LargestDifference(start, dragged), 100) << "the drag turned nothing";

    DoubleClick(400, 300);
    EXPECT_LE(LargestDifference(start, Steady()), 1) << "a double-click gives the start back";

    Keys(Times(15, "Left"));
    Keys(Times(10, "Down"));
    EXPECT_LE(LargestDifference(dragged, Steady()), 1);
}

TEST_F(PointerEndToEndTest, WheelForwardEnlargesTheSceneUntilTheLimit)
{
    Pointer({"mousemove", "400", "300", "click", "4"});
    const RgbImage once = Steady();
    EXPECT_GT(CountLit(once), CountLit(start) + CountLit(start) / 20);

    Pointer({"mousemove", "400", "300", "click", "--repeat", "40", "--delay", "20", "4"});
    const RgbImage atLimit = Steady();
    EXPECT_GT(CountLit(atLimit), CountLit(once));
    Pointer({"click", "--repeat", "5", "--delay", "20", "4"});
    EXPECT_LE(LargestDifference(atLimit, Steady()), 1) << "past the limit nothing changes";

    // Backwards shrinks it again; a double-click gives the start back.
    Pointer({"click", "--repeat", "60", "--delay", "20", "5"});
    EXPECT_LT(CountLit(Steady()), CountLit(start));
    DoubleClick(400, 300);
    EXPECT_LE(LargestDifference(start, Steady()), 1);
}

// Two clicks in quick succession are a double-click only when both are
// within a few pixels of each other in x and in y: far apart in one
// coordinate alone, they leave the turned view as it is.
TEST_F(PointerEndToEndTest, QuickClicksFarApartInOneCoordinateAreNoDoubleClick)
{
    Keys(Times(15, "Left"));
    const RgbImage turned = Steady();
    ASSERT_GT(LargestDifference(start, turned), 100);
    const struct {
        int x1, y1, x2, y2;
    } pairs[] = {{200, 300, 600, 300}, {400, 100, 400, 500}};
    for (const auto& p : pairs) {
        SCOPED_TRACE(testing::Message()
                     << "(" << p.x1 << "," << p.y1 << ") then (" << p.x2 << "," << p.y2 << ")");
        Pointer({"mousemove", std::to_string(p.x1), std::to_string(p.y1), "click", "1", "sleep",
                 "0.08", "mousemove", std::to_string(p.x2), std::to_string(p.y2), "click", "1"});
        EXPECT_LE(LargestDifference(turned, Steady()), 0) << "the view went back to the start";
    }
}

TEST_F(PointerEndToEndTest, NothingMovesForAPointerOffTheWindow)
{
    // Pressed beside the window (it is 800 wide) and dragged across it.
    Drag({{1000, 300}, {900, 300}, {600, 300}, {300, 300}});
    EXPECT_LE(LargestDifference(start, Steady()), 0);
    // Pressed on the window, moved off it and released there: the part
    // off the window does not turn the view.
    Drag({{780, 300}, {1100, 300}, {1200, 400}});
    EXPECT_LE(LargestDifference(start, Steady()), 0);
    Pointer({"mousemove", "1000", "300", "click", "--repeat", "3", "4"});
    EXPECT_LE(LargestDifference(start, Steady()), 0);
}

}  // namespace
