// A storm of real key events into the running demo: thousands of fast
// presses of every key, held arrow keys that the X server repeats, and
// Shift+M up to the mesh limit of 80 and back. The demo must keep up,
// report no GL error, and still end at once on Escape with status 0.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/DemoProcess.h"
#include "tests/support/GlContextTest.h"
#include "tests/e2e/StartupText.h"
#include "tests/support/TestFiles.h"

namespace {

int CountLit(const RgbImage& image)
{
    int count = 0;
    for (std::size_t i = 0; i + 2 < image.pixels.size(); i += 3) {
        count += image.pixels[i] + image.pixels[i + 1] + image.pixels[i + 2] >= 30 ? 1 : 0;
    }
    return count;
}

// Sends real key events and counts them as the X server sees them (one per
// press and one per release, modifiers included); the server's own
// auto-repeat events come on top.
class KeyStorm {
public:
    explicit KeyStorm(const std::string& windowId) : window(windowId) {}

    bool Focus() { return RunTool({"xdotool", "windowfocus", "--sync", window}) == 0; }

    bool Type(const std::vector<std::string>& keys, int delayMs)
    {
        std::vector<std::string> argv = {"xdotool", "key", "--delay", std::to_string(delayMs)};
        argv.insert(argv.end(), keys.begin(), keys.end());
        for (const std::string& key : keys) {
            events += key.find('+') != std::string::npos ? 4 : 2;
        }
        return RunTool(argv) == 0;
    }

    // Holds `key` down long enough for the server to repeat it.
    bool Hold(const std::string& key, double seconds)
    {
        if (RunTool({"xdotool", "keydown", key}) != 0) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        events += 2;
        return RunTool({"xdotool", "keyup", key}) == 0;
    }

    long Events() const { return events; }

private:
    std::string window;
    long events = 0;
};

std::vector<std::string> Repeated(const std::string& key, int times)
{
    return std::vector<std::string>(static_cast<std::size_t>(times), key);
}

// The test's own GL context gives the driver lines of the start-up text.
using KeyStormEndToEndTest = GlContextTest;

TEST_F(KeyStormEndToEndTest, ThousandsOfKeysLeaveItResponsiveAndFreeOfGlErrors)
{
    const std::string expectedOut = ExpectedStartupText();

    ScratchDir dir;
    dir.WriteFile("Vantrel.glsl", ReadWholeFile(SourcePath("data/Vantrel.glsl")));
    DemoProcess demo;
    ASSERT_TRUE(demo.Start(dir.Path()));
    const std::string windowId = demo.WaitForWindow();
    ASSERT_FALSE(windowId.empty()) << demo.Stdout() << demo.Stderr();
    // The start picture: outlines at mesh resolution 4.
    RgbImage start;
    ASSERT_TRUE(demo.WaitForPicture(start, [](const RgbImage& shot) { return CountLit(shot) > 0; }))
        << "nothing drawn";
    KeyStorm storm(windowId);
    ASSERT_TRUE(storm.Focus());

    // Every key the demo knows but Escape, and a few it does not, as fast
    // as the server takes them.
    const std::vector<std::string> everyKey = {
        "1",       "2",    "3",       "4",    "a",  "c",     "d", "e",       "f",   "h",
        "shift+h", "m",    "shift+m", "p",    "r",  "s",     "v", "w",       "x",   "shift+x",
        "Right",   "Left", "Up",      "Down", "F5", "space", "q", "shift+a", "Tab", "z"};
    for (int round = 0; round < 40; round++) {
        ASSERT_TRUE(storm.Type(everyKey, 1));
    }

    // Held arrows, repeated by the server.
    for (const char* arrow : {"Right", "Up", "Left", "Down"}) {
        ASSERT_TRUE(storm.Hold(arrow, 1.2));
    }
    ASSERT_TRUE(demo.IsRunning());

    // Forty rounds toggled every flag an even number of times and left the
    // mesh resolution at 4, so the scene is drawn as outlines again: at the
    // limit of 80 the floor and surface have far more lines than at 3.
    // Each picture is waited for: a loaded machine may take a while to
    // work through the queued keys and rebuilds.
    ASSERT_TRUE(storm.Type(Repeated("shift+m", 90), 2));
    RgbImage fine;
    demo.WaitForPicture(fine, [&](const RgbImage& shot) {
        return CountLit(shot) > CountLit(start) + CountLit(start) / 4;
    });
    ASSERT_TRUE(storm.Type(Repeated("m", 90), 2));
    RgbImage coarse;
    demo.WaitForPicture(coarse, [&](const RgbImage& shot) {
        return CountLit(fine) > CountLit(shot) + CountLit(shot) / 4;
    });
    ASSERT_TRUE(demo.IsRunning());

    // More of the same while it is busy rebuilding at the limit.
    ASSERT_TRUE(storm.Type(Repeated("shift+m", 80), 1));
    ASSERT_TRUE(storm.Hold("Left", 1.0));
    ASSERT_TRUE(storm.Type(Repeated("m", 80), 1));
    for (int round = 0; round < 20; round++) {
        ASSERT_TRUE(storm.Type(everyKey, 1));
    }
    std::printf("key storm: %ld key events sent, plus the server's auto-repeats\n", storm.Events());

    // Let it work off what is queued, then it must end at once.
    demo.Settle(1.0);
    ASSERT_TRUE(demo.IsRunning());
    const auto escapeAt = std::chrono::steady_clock::now();
    ASSERT_TRUE(demo.SendKeys({"Escape"}));
    EXPECT_EQ(demo.WaitForExit(), 0);
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - escapeAt).count(),
              3.0);

    EXPECT_GT(storm.Events(), 2000);
    EXPECT_EQ(demo.Stdout(), expectedOut);
    EXPECT_EQ(demo.Stdout().find("OpenGL ERROR"), std::string::npos);
    EXPECT_EQ(demo.Stderr(), "");
    // The mesh keys did reach it: the finest mesh draws more lines.
    EXPECT_GT(CountLit(fine), CountLit(coarse) + CountLit(coarse) / 4);
}

}  // namespace
