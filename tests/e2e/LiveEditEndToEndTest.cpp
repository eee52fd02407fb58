// Editing Vantrel.glsl while the real demo runs: real files saved the ways
// editors save them, the picture read back by screenshots, the console
// read line by line. Every wait is for something to show, with a deadline.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/DemoProcess.h"
#include "tests/e2e/StartupText.h"
#include "tests/support/ConsoleCapture.h"
#include "tests/support/FileSaves.h"
#include "tests/support/ShaderTextEdits.h"
#include "tests/support/TestFiles.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kDeadlineSeconds = 10.0;
const char* const kBothRebuilt = "Vantrel.glsl reloaded: Gouraud and Phong programs rebuilt.\n";
const char* const kPhongKept =
    "Vantrel.glsl reloaded: Gouraud program rebuilt, Phong program kept.\n";
const char* const kUnreadableLine = "Vantrel.glsl cannot be read: the current programs are kept.\n";

// ---- shader texts ---------------------------------------------------------

// The Phong fragment shader paints every fragment magenta.
std::string PhongMagenta()
{
    return Replaced(ShippedShaderText(),
                    "    fragColor = applyTextureMap(vec4(color, 1.0), texCoords);",
                    "    fragColor = vec4(1.0, 0.0, 1.0, 1.0);");
}

std::string PhongSyntaxError()
{
    return Replaced(ShippedShaderText(),
                    "#beginglsl fragmentshader fragmentShader_PhongPhong\n#version 330 core\n",
                    "#beginglsl fragmentshader fragmentShader_PhongPhong\n#version 330 core\n"
                    "float broken = ;\n");
}

// The Phong vertex block has no end line: the loader stops there and
// neither program can be built.
std::string NoEndLine()
{
    const std::string text = ShippedShaderText();
    const std::size_t begin = text.find("#beginglsl vertexshader vertexShader_PhongPhong");
    const std::size_t end = text.find("#endglsl", begin);
    return text.substr(0, end) + text.substr(text.find('\n', end) + 1);
}

// ---- ways of saving -------------------------------------------------------

// Returns the time between the two steps, which must stay inside the
// watch's stability window for the test to mean anything.
double SaveTruncateThenWrite(const std::string& path, const std::string& text)
{
    const Clock::time_point truncated = Clock::now();
    EXPECT_EQ(truncate(path.c_str(), 0), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    const double gap = std::chrono::duration<double>(Clock::now() - truncated).count();
    WriteWholeFile(path, text, "r+b");
    return gap;
}

void SaveDeleteThenCreate(const std::string& path, const std::string& text)
{
    ASSERT_EQ(unlink(path.c_str()), 0);
    WriteWholeFile(path, text, "wb");
}

// ---- pictures and output --------------------------------------------------

int CountMagenta(const RgbImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height; y++) {
        for (int x = 0; x < image.width; x++) {
            const unsigned char* p = image.At(x, y);
            count += p[0] > 250 && p[1] < 5 && p[2] > 250 ? 1 : 0;
        }
    }
    return count;
}

bool SamePixels(const RgbImage& a, const RgbImage& b)
{
    return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}

class LiveEditTest : public testing::Test {
protected:
    void SetUp() override
    {
        path = dir.Path() + "/Vantrel.glsl";
        objectLogPath = dir.Path() + "/gl-objects";
    }

    void StartWith(const std::string& text, const std::vector<std::string>& env = {})
    {
        WriteWholeFile(path, text, "wb");
        ASSERT_TRUE(demo.Start(dir.Path(), env));
        ASSERT_FALSE(demo.WaitForWindow().empty()) << demo.Stdout() << demo.Stderr();
    }

    // Waits until `done` holds, for at most the deadline.
    bool WaitFor(const std::function<bool()>& done)
    {
        const Clock::time_point deadline =
            Clock::now() + std::chrono::milliseconds(static_cast<int>(kDeadlineSeconds * 1000));
        while (Clock::now() < deadline) {
            if (done()) {
                return true;
            }
            if (!demo.IsRunning()) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return done();
    }

    bool WaitForOutput(const std::string& needle, int times = 1)
    {
        return WaitFor([&] { return CountOccurrences(demo.Stdout(), needle) >= times; });
    }

    RgbImage Shot()
    {
        RgbImage image;
        EXPECT_TRUE(demo.Screenshot(image));
        return image;
    }

    // Two screenshots in a row alike: the frames drawn are the same.
    bool WaitForSteadyPicture(RgbImage& image)
    {
        RgbImage previous = Shot();
        return WaitFor([&] {
            image = Shot();
            const bool same = SamePixels(image, previous);
            previous = image;
            return same;
        });
    }

    bool WaitForPicture(const std::function<bool(const RgbImage&)>& wanted)
    {
        return WaitFor([&] { return wanted(Shot()); });
    }

    // Animation stopped, filled polygons, the Phong program.
    void FreezeFilledPhong() { ASSERT_TRUE(demo.SendKeys({"r", "w", "p"})); }

    void EndDemo()
    {
        ASSERT_TRUE(demo.SendKeys({"Escape"}));
        EXPECT_EQ(demo.WaitForExit(), 0) << demo.Stderr();
    }

    // The lines of gl_object_shim's log that start with `kind`: "created",
    // "alive", or "deleted" for the lines of deleted objects.
    std::vector<std::string> ObjectLog(const std::string& kind) const
    {
        std::vector<std::string> lines;
        std::istringstream in(ReadWholeFile(objectLogPath));
        for (std::string line; std::getline(in, line);) {
            const bool deleted = line.rfind("shader ", 0) == 0 || line.rfind("program ", 0) == 0;
            if (kind == "deleted" ? deleted : line.rfind(kind + " ", 0) == 0) {
                lines.push_back(line);
            }
        }
        return lines;
    }

    ScratchDir dir;
    std::string path;
    std::string objectLogPath;
    DemoProcess demo;
};

// ---- each way of saving ---------------------------------------------------

struct SaveStyle {
    const char* name;
    void (*save)(const std::string& path, const std::string& text);
};

const SaveStyle kSaveStyles[] = {
    {"InPlace", SaveInPlace},
    {"RenameOver", SaveRenameOver},
    {"TruncateThenWrite30msLater",
     [](const std::string& path, const std::string& text) {
         const double gap = SaveTruncateThenWrite(path, text);
         if (gap > 0.045) {
             std::printf("note: the two steps came %.0f ms apart on this loaded machine\n",
                         gap * 1000);
         }
     }},
    {"DeleteThenCreate", SaveDeleteThenCreate},
};

class LiveEditSaveStyleTest : public LiveEditTest, public testing::WithParamInterface<SaveStyle> {};

TEST_P(LiveEditSaveStyleTest, ASaveChangesThePictureWithOneReloadLine)
{
    StartWith(ShippedShaderText());
    FreezeFilledPhong();
    RgbImage before;
    ASSERT_TRUE(WaitForSteadyPicture(before));
    ASSERT_EQ(CountMagenta(before), 0);

    GetParam().save(path, PhongMagenta());
    ASSERT_TRUE(WaitForPicture([](const RgbImage& image) { return CountMagenta(image) > 20000; }))
        << demo.Stdout() << demo.Stderr();
    EXPECT_TRUE(WaitForOutput(kBothRebuilt));
    // A save the watch took before it was whole would show as a second
    // reload line; give it the time it would need to come.
    demo.Settle(0.5);
    EXPECT_EQ(CountOccurrences(demo.Stdout(), "Vantrel.glsl reloaded:"), 1) << demo.Stdout();
    EXPECT_EQ(CountOccurrences(demo.Stdout(), kBothRebuilt), 1);
    EXPECT_EQ(demo.Stdout().find(kUnreadableLine), std::string::npos);
    EndDemo();
}

// What gtest prints of a case: its name, not its bytes.
void PrintTo(const SaveStyle& c, std::ostream* os)
{
    *os << c.name;
}

INSTANTIATE_TEST_SUITE_P(Styles, LiveEditSaveStyleTest, testing::ValuesIn(kSaveStyles),
                         [](const testing::TestParamInfo<SaveStyle>& testCase) {
                             return std::string(testCase.param.name);
                         });

// ---- broken saves and their fixes -----------------------------------------

TEST_F(LiveEditTest, SyntaxErrorKeepsThePictureAndTheFixRestoresIt)
{
    StartWith(ShippedShaderText());
    FreezeFilledPhong();
    RgbImage scene;
    ASSERT_TRUE(WaitForSteadyPicture(scene));

    SaveRenameOver(path, PhongSyntaxError());
    ASSERT_TRUE(WaitForOutput(kPhongKept)) << demo.Stdout();
    const std::string out = demo.Stdout();
    EXPECT_NE(out.find("ERROR::Shader compilation failed!\n"), std::string::npos);
    EXPECT_NE(out.find("   Above errors from compiling: fragmentShader_PhongPhong, "
                       "calcPhongLighting, applyTextureMap.\n"
                       "ERROR: Shader is not valid or did not compile. \n" +
                       std::string(kPhongKept)),
              std::string::npos)
        << "the compile log, then the reload line:\n"
        << out;
    RgbImage kept;
    ASSERT_TRUE(WaitForSteadyPicture(kept));
    EXPECT_TRUE(SamePixels(kept, scene)) << "the last good Phong program still draws";

    SaveRenameOver(path, PhongMagenta());
    ASSERT_TRUE(WaitForPicture([](const RgbImage& image) { return CountMagenta(image) > 20000; }));
    SaveRenameOver(path, ShippedShaderText());
    EXPECT_TRUE(WaitForPicture([&](const RgbImage& image) { return SamePixels(image, scene); }))
        << "the fixed file draws the scene again";
    EXPECT_EQ(CountOccurrences(demo.Stdout(), kBothRebuilt), 2);
    EXPECT_EQ(demo.Stdout().find("OpenGL ERROR"), std::string::npos) << demo.Stdout();
    EndDemo();
}

// W, P, S, light 1 and the arrows before a reload are all in the picture
// after it, also when the new layout makes every record go up again.
TEST_F(LiveEditTest, KeyStateSurvivesReloads)
{
    StartWith(ShippedShaderText());
    RgbImage start;
    ASSERT_TRUE(demo.SendKeys({"r"}));
    ASSERT_TRUE(WaitForSteadyPicture(start));
    ASSERT_TRUE(demo.SendKeys({"w", "p", "s", "1", "Left", "Left", "Left", "Up", "Up"}));
    RgbImage keyed;
    ASSERT_TRUE(WaitForSteadyPicture(keyed));
    ASSERT_FALSE(SamePixels(keyed, start)) << "the keys changed the picture";

    SaveRenameOver(path, WithPaddedGlobalBlock(ShippedShaderText()));
    ASSERT_TRUE(WaitForOutput(kBothRebuilt));
    RgbImage afterNewLayout;
    ASSERT_TRUE(WaitForSteadyPicture(afterNewLayout));
    EXPECT_TRUE(SamePixels(afterNewLayout, keyed));

    SaveInPlace(path, ShippedShaderText());
    ASSERT_TRUE(WaitForOutput(kBothRebuilt, 2));
    RgbImage afterSameText;
    ASSERT_TRUE(WaitForSteadyPicture(afterSameText));
    EXPECT_TRUE(SamePixels(afterSameText, keyed));
    EndDemo();
}

// Without programs nothing is lit: with no program the driver's fixed
// pipeline fills the window. The scene shows the floor's red and the
// cylinders' green on black.
bool ShowsTheScene(const RgbImage& image)
{
    int red = 0;
    int green = 0;
    int white = 0;
    for (int y = 0; y < image.height; y++) {
        for (int x = 0; x < image.width; x++) {
            const unsigned char* p = image.At(x, y);
            red += p[0] > p[1] + 40 && p[0] > p[2] + 40 ? 1 : 0;
            green += p[1] > p[0] + 40 && p[1] > p[2] + 40 ? 1 : 0;
            white += p[0] > 250 && p[1] > 250 && p[2] > 250 ? 1 : 0;
        }
    }
    return red > 10000 && green > 2000 && white < 1000;
}

TEST_F(LiveEditTest, StartedBrokenShowsTheSceneAfterAGoodSave)
{
    StartWith(NoEndLine());
    ASSERT_TRUE(demo.SendKeys({"w"}));
    RgbImage broken;
    ASSERT_TRUE(WaitForSteadyPicture(broken));
    ASSERT_FALSE(ShowsTheScene(broken));

    SaveRenameOver(path, ShippedShaderText());
    ASSERT_TRUE(WaitForOutput(kBothRebuilt)) << demo.Stdout();
    EXPECT_TRUE(WaitForPicture(ShowsTheScene)) << "the Gouraud program draws the scene";
    // The frames drew with no program until now, each with its GL error
    // lines; from the reload on there are none.
    const int errorLines = CountOccurrences(demo.Stdout(), "OpenGL ERROR");
    // P selects the Phong program, which was missing at the start too.
    ASSERT_TRUE(demo.SendKeys({"p"}));
    demo.Settle(0.5);
    EXPECT_TRUE(WaitForPicture(ShowsTheScene)) << "the Phong program draws the scene";
    SaveRenameOver(path, PhongMagenta());
    EXPECT_TRUE(WaitForPicture([](const RgbImage& image) { return CountMagenta(image) > 20000; }));
    EXPECT_EQ(CountOccurrences(demo.Stdout(), "OpenGL ERROR"), errorLines);
    EndDemo();
}

// ---- a file that cannot be read ------------------------------------------

class LiveEditUnreadableTest : public LiveEditTest,
                               public testing::WithParamInterface<UnreadableCase> {};

TEST_P(LiveEditUnreadableTest, PrintsTheLineOnceAndKeepsDrawing)
{
    if (GetParam().needsNonRoot && geteuid() == 0) {
        GTEST_SKIP() << "the tests run as root, and root reads a file without read permission";
    }
    StartWith(ShippedShaderText());
    FreezeFilledPhong();
    RgbImage scene;
    ASSERT_TRUE(WaitForSteadyPicture(scene));

    GetParam().makeUnreadable(path);
    ASSERT_TRUE(WaitForOutput(kUnreadableLine)) << demo.Stdout();
    RgbImage kept;
    ASSERT_TRUE(WaitForSteadyPicture(kept));
    EXPECT_TRUE(SamePixels(kept, scene));
    demo.Settle(1.0);
    EXPECT_EQ(CountOccurrences(demo.Stdout(), kUnreadableLine), 1) << demo.Stdout();

    GetParam().makeReadable(path, PhongMagenta());
    ASSERT_TRUE(WaitForPicture([](const RgbImage& image) { return CountMagenta(image) > 20000; }));
    EXPECT_TRUE(WaitForOutput(kBothRebuilt));
    EXPECT_EQ(CountOccurrences(demo.Stdout(), kUnreadableLine), 1);
    EXPECT_EQ(CountOccurrences(demo.Stdout(), "Vantrel.glsl reloaded:"), 1);
    EndDemo();
}

INSTANTIATE_TEST_SUITE_P(Ways, LiveEditUnreadableTest, testing::ValuesIn(UnreadableCases()),
                         [](const testing::TestParamInfo<UnreadableCase>& testCase) {
                             return std::string(testCase.param.name);
                         });

// ---- quiet while nothing changes ------------------------------------------

TEST_F(LiveEditTest, NothingIsPrintedWhileTheFileStaysTheSame)
{
    const std::string expected = ExpectedStartupText();
    ASSERT_NE(expected.find("Renderer: "), std::string::npos);
    StartWith(ShippedShaderText());
    const Clock::time_point until = Clock::now() + std::chrono::seconds(5);
    const std::vector<std::vector<std::string>> keys = {{"w", "p"}, {"Left", "Up"}, {"s", "1"},
                                                        {"M", "m"}, {"x", "X"},     {"p", "w"}};
    for (std::size_t i = 0; Clock::now() < until; i++) {
        ASSERT_TRUE(demo.SendKeys(keys[i % keys.size()]));
        demo.Settle(0.25);
    }
    EndDemo();
    EXPECT_EQ(demo.Stdout(), expected);
    EXPECT_EQ(demo.Stderr(), "");
}

// ---- a storm of saves -----------------------------------------------------

// 200 saves at uneven intervals, in every style, a third of them broken:
// the demo keeps running, the last save's programs draw, and every object a
// reload replaced was deleted: gl_object_shim (GlObjectShim.cpp), preloaded,
// logs each deletion with what GL says of the name once the next frame is
// swapped.
// In the sanitizer build the demo also checks for leaks before GLFW ends
// (see LeakCheckShim.cpp) and ends with 23 on a leak; the sanitizer runtime
// is then told not to insist on coming first.
std::vector<std::string> StormEnvironment(const std::string& objectLog)
{
    std::vector<std::string> env = {"GLINTARA_GL_OBJECT_LOG=" + objectLog};
#ifdef GLINTARA_LEAK_CHECK_SHIM
    env.push_back("LD_PRELOAD=" GLINTARA_GL_OBJECT_SHIM ":" GLINTARA_LEAK_CHECK_SHIM);
    env.push_back("LSAN_OPTIONS=detect_leaks=1:leak_check_at_exit=0");
    env.push_back("ASAN_OPTIONS=verify_asan_link_order=0");
#else
    env.push_back("LD_PRELOAD=" GLINTARA_GL_OBJECT_SHIM);
#endif
    return env;
}

TEST_F(LiveEditTest, StormOfSavesLeavesTheLastSavesProgramsDrawing)
{
    StartWith(ShippedShaderText(), StormEnvironment(objectLogPath));
    FreezeFilledPhong();
    RgbImage scene;
    ASSERT_TRUE(WaitForSteadyPicture(scene));

    const std::string texts[] = {ShippedShaderText(),
                                 PhongSyntaxError(),
                                 WithPaddedGlobalBlock(ShippedShaderText()),
                                 std::string(),
                                 NoEndLine(),
                                 std::string("\x7f"
                                             "ELF\0\0binary",
                                             11)};
    unsigned int x = 2024u;
    for (int i = 0; i < 200; i++) {
        x = x * 1103515245u + 12345u;
        const std::string& text = i == 199 ? PhongMagenta() : texts[(x >> 8) % 6];
        switch ((x >> 16) % 3) {
            case 0:
                SaveInPlace(path, text);
                break;
            case 1:
                SaveRenameOver(path, text);
                break;
            default:
                SaveDeleteThenCreate(path, text);
                break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds((x >> 20) % 120));
        ASSERT_TRUE(demo.IsRunning()) << "after save " << i << "\n" << demo.Stderr();
    }
    ASSERT_TRUE(WaitForPicture([](const RgbImage& image) { return CountMagenta(image) > 20000; }))
        << demo.Stdout();
    const std::string out = demo.Stdout();
    ASSERT_GE(out.size(), std::string(kBothRebuilt).size());
    EXPECT_EQ(out.substr(out.rfind("Vantrel.glsl reloaded:")), kBothRebuilt);
    EXPECT_GT(CountOccurrences(out, "Vantrel.glsl reloaded:"), 20) << "many saves were built";
    EndDemo();

    const std::vector<std::string> deleted = ObjectLog("deleted");
    EXPECT_GT(deleted.size(), 40u);
    EXPECT_GT(ObjectLog("created").size(), deleted.size()) << "the shim saw the objects made";
    int alive = 0;
    for (const std::string& line : deleted) {
        alive += line.size() > 2 && line.compare(line.size() - 2, 2, " 0") != 0 ? 1 : 0;
    }
    EXPECT_EQ(alive, 0) << "objects alive after their deletion";
    // The first count follows the start-up's build, the last the last
    // save's, of a file with the same blocks: a replaced object that was
    // never deleted would be counted in the last.
    const std::vector<std::string> counts = ObjectLog("alive");
    ASSERT_GE(counts.size(), 2u);
    EXPECT_EQ(counts.back(), counts.front()) << "objects that GL still holds";
    EXPECT_EQ(demo.Stderr().find("Sanitizer"), std::string::npos) << demo.Stderr();
    EXPECT_EQ(demo.Stderr().find("leak"), std::string::npos) << demo.Stderr();
    EXPECT_EQ(demo.Stderr().find("runtime error"), std::string::npos) << demo.Stderr();
}

}  // namespace
