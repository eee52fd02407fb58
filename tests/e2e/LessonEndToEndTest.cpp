// --lesson NAME through the real binary, in a scratch copy of the
// repository's data/ and lessons/: the learner's folder made with the
// starting text, a wrong fix still failing with the differing term named
// at the worst pixel, a fixing save turning the printed result into a match,
// a second start keeping the learner's file, --restart setting it aside,
// and the shipped file untouched throughout.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "tests/e2e/DemoProcess.h"
#include "tests/support/TestFiles.h"

namespace {

constexpr double kDeadlineSeconds = 30.0;
const char* const kMatch = "matches the shipped shaders\n";
const char* const kDiffer = " pixels differ; at this pixel your diffuse term is ";
const char* const kLessonLine = "Lesson diffuse: Lambert's diffuse term\n";
const char* const kBrokenLine = "            lightColor += diffuse * Lights[i].DiffuseColor;\n";

bool WaitFor(const std::function<bool()>& done)
{
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(kDeadlineSeconds);
    while (std::chrono::steady_clock::now() < deadline) {
        if (done()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return done();
}

int Count(const std::string& haystack, const std::string& needle)
{
    int n = 0;
    for (std::size_t at = haystack.find(needle); at != std::string::npos;
         at = haystack.find(needle, at + 1)) {
        n++;
    }
    return n;
}

// The scratch repository: data/Vantrel.glsl and lessons/ as in the tree.
void CopyRepository(const ScratchDir& root)
{
    ASSERT_EQ(mkdir((root.Path() + "/data").c_str(), 0777), 0);
    ASSERT_EQ(mkdir((root.Path() + "/lessons").c_str(), 0777), 0);
    root.WriteFile("data/Vantrel.glsl", ReadWholeFile(SourcePath("data/Vantrel.glsl")));
    const std::string index = ReadWholeFile(SourcePath("lessons/index"));
    root.WriteFile("lessons/index", index);
    std::istringstream lines(index);
    std::string name;
    while (lines >> name) {
        if (name[0] != '#') {
            root.WriteFile("lessons/" + name + ".lesson",
                           ReadWholeFile(SourcePath("lessons/" + name + ".lesson")));
        } else {
            std::getline(lines, name);  // the rest of a comment
        }
    }
}

// A save as editors make it: a new file put in place by rename.
void SaveByRename(const std::string& path, const std::string& text)
{
    const std::string temporary = path + ".saving";
    FILE* file = std::fopen(temporary.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
    ASSERT_EQ(std::rename(temporary.c_str(), path.c_str()), 0);
}

void EndDemo(DemoProcess& demo)
{
    ASSERT_FALSE(demo.WaitForWindow().empty());
    ASSERT_TRUE(demo.SendKeys({"Escape"}));
    EXPECT_EQ(demo.WaitForExit(), 0) << demo.Stderr();
}

TEST(LessonEndToEnd, FixingSaveMatchesAndTheLearnersFileIsKept)
{
    ScratchDir root;
    ASSERT_NO_FATAL_FAILURE(CopyRepository(root));
    const std::string shipped = ReadWholeFile(root.Path() + "/data/Vantrel.glsl");
    const std::string learnerFile = root.Path() + "/lessons-work/diffuse/Vantrel.glsl";

    {
        SCOPED_TRACE("first start: the starting text, then a fixing save");
        DemoProcess demo;
        ASSERT_TRUE(demo.Start(root.Path() + "/data", {}, {"--lesson", "diffuse"}));
        ASSERT_TRUE(WaitFor([&] { return demo.Stdout().find(kDiffer) != std::string::npos; }))
            << demo.Stdout() << demo.Stderr();
        const std::string starting = ReadWholeFile(learnerFile);
        EXPECT_NE(starting.find(kBrokenLine), std::string::npos);
        EXPECT_EQ(Count(demo.Stdout(), kLessonLine), 1);
        // A wrong fix: the cosine of the viewer, not of the light.
        std::string wrong = starting;
        const std::size_t at = wrong.find(kBrokenLine);
        ASSERT_NE(at, std::string::npos);
        wrong.replace(at, std::string(kBrokenLine).size(),
                      "            lightColor += diffuse * Lights[i].DiffuseColor * "
                      "max(nDotV, 0.0);\n");
        SaveByRename(learnerFile, wrong);
        ASSERT_TRUE(WaitFor([&] { return Count(demo.Stdout(), kDiffer) == 2; }))
            << demo.Stdout() << demo.Stderr();
        EXPECT_EQ(demo.Stdout().find(kMatch), std::string::npos) << demo.Stdout();
        SaveByRename(learnerFile, shipped);
        ASSERT_TRUE(WaitFor([&] { return demo.Stdout().find(kMatch) != std::string::npos; }))
            << demo.Stdout() << demo.Stderr();
        // The result comes after the demo's own reload line.
        const std::string out = demo.Stdout();
        EXPECT_LT(out.find("Vantrel.glsl reloaded:"), out.find(kMatch));
        EXPECT_EQ(demo.Stderr(), "");
        EndDemo(demo);
    }
    {
        SCOPED_TRACE("second start: the learner's file is kept");
        DemoProcess demo;
        ASSERT_TRUE(demo.Start(root.Path() + "/data", {}, {"--lesson", "diffuse"}));
        ASSERT_TRUE(WaitFor([&] { return demo.Stdout().find(kMatch) != std::string::npos; }))
            << demo.Stdout() << demo.Stderr();
        EXPECT_EQ(ReadWholeFile(learnerFile), shipped);
        EndDemo(demo);
    }
    {
        SCOPED_TRACE("--restart: the learner's file set aside, the lesson afresh");
        DemoProcess demo;
        ASSERT_TRUE(demo.Start(root.Path() + "/data", {}, {"--lesson", "diffuse", "--restart"}));
        ASSERT_TRUE(WaitFor([&] { return demo.Stdout().find(kDiffer) != std::string::npos; }))
            << demo.Stdout() << demo.Stderr();
        EXPECT_EQ(ReadWholeFile(learnerFile + ".old"), shipped);
        EXPECT_NE(ReadWholeFile(learnerFile).find(kBrokenLine), std::string::npos);
        EndDemo(demo);
    }
    EXPECT_EQ(ReadWholeFile(root.Path() + "/data/Vantrel.glsl"),
              ReadWholeFile(SourcePath("data/Vantrel.glsl")));
}

TEST(LessonEndToEnd, UnknownLessonEndsWithAMessage)
{
    ScratchDir root;
    ASSERT_NO_FATAL_FAILURE(CopyRepository(root));
    root.WriteFile("lessons/index", "missing-one\n" + ReadWholeFile(SourcePath("lessons/index")));
    DemoProcess demo;
    ASSERT_TRUE(demo.Start(root.Path() + "/data", {}, {"--lesson", "nosuchlesson"}));
    EXPECT_EQ(demo.WaitForExit(), 255);
    EXPECT_EQ(demo.Stdout(), "");
    EXPECT_NE(demo.Stderr().find("Glintara: --lesson: no lesson nosuchlesson in "),
              std::string::npos)
        << demo.Stderr();
    // A lesson the copy does not hold is named with its index line.
    EXPECT_NE(demo.Stderr().find("lessons/index:1: no lesson file "), std::string::npos)
        << demo.Stderr();
}

}  // namespace
