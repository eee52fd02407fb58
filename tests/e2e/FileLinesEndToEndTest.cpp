// --file-lines through the real binary, on a scratch copy of the shader
// file with a syntax error planted at a known line of calcPhongLighting,
// the block both programs compile: with the option, right after each
// compile's names line, one line names that line of the file by the path
// the demo opened (a symbolic link stays the link) for each program;
// without it, standard output is the start-up text, the driver's logs and
// set-up's error lines exactly as the same GL work gives them here.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/e2e/DemoProcess.h"
#include "tests/e2e/DriverTextOracle.h"
#include "tests/e2e/GlErrorLines.h"
#include "tests/e2e/ShaderFileLines.h"
#include "tests/e2e/StartupText.h"
#include "tests/support/GlContextTest.h"
#include "tests/support/TestFiles.h"

namespace {

struct DemoRun {
    std::string out;
    std::string err;
};

DemoRun RunUntilEscape(const std::string& dir, const std::vector<std::string>& args)
{
    DemoRun run;
    DemoProcess demo;
    EXPECT_TRUE(demo.Start(dir, {}, args));
    EXPECT_FALSE(demo.WaitForWindow().empty()) << demo.Stdout() << demo.Stderr();
    demo.Settle();
    EXPECT_TRUE(demo.SendKeys({"Escape"}));
    EXPECT_EQ(demo.WaitForExit(), 0);
    run.out = demo.Stdout();
    run.err = demo.Stderr();
    return run;
}

// `out` less its start `expected`; what follows may only be the lines of
// frames drawn with no program.
void ExpectStartThenFrameLinesOnly(const std::string& out, const std::string& expected)
{
    ASSERT_EQ(out.substr(0, expected.size()), expected);
    const std::string perFrame = PerFrameErrorLine();
    ASSERT_FALSE(perFrame.empty());
    for (std::size_t at = expected.size(); at < out.size(); at += perFrame.size()) {
        ASSERT_EQ(out.compare(at, perFrame.size(), perFrame), 0)
            << "not a frame's line: " << out.substr(at, out.find('\n', at) - at);
    }
}

std::string RealPath(const std::string& path)
{
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
}

using FileLinesEndToEndTest = GlContextTest;

TEST_F(FileLinesEndToEndTest, PlantedErrorIsListedAtItsLineAfterEachProgramsLog)
{
    Lines lines = RealLines();
    const std::size_t planted = BeginOf(lines, "calcPhongLighting") + 4;  // index of the new line
    lines.insert(lines.begin() + static_cast<long>(planted), "float broken = ;");
    const std::string plantedLine = std::to_string(planted + 1);
    const std::vector<Block> registry = BlocksOf(lines);
    const BuildOutcome build = BuildBothPrograms(registry);
    ASSERT_FALSE(build.gouraud || build.phong) << "both programs compile the block";
    const std::string expected =
        ExpectedStartupText() + build.out + SetUpErrorLines(SetUpError::ProgramZero, registry);

    // The file the demo reads is a link to a file elsewhere.
    ScratchDir dir;
    ASSERT_EQ(mkdir((dir.Path() + "/elsewhere").c_str(), 0700), 0);
    const std::string target = dir.WriteFile("elsewhere/edited.glsl", JoinLines(lines));
    ASSERT_EQ(symlink(target.c_str(), (dir.Path() + "/Vantrel.glsl").c_str()), 0);

    const DemoRun plain = RunUntilEscape(dir.Path(), {});
    EXPECT_EQ(plain.err, build.err);
    ExpectStartThenFrameLinesOnly(plain.out, expected);

    const DemoRun listed = RunUntilEscape(dir.Path(), {"--file-lines"});
    EXPECT_EQ(listed.err, build.err);
    const std::string path = RealPath(dir.Path()) + "/Vantrel.glsl";
    const struct {
        const char* program;
        const char* namesLine;
    } programs[] = {
        {"Gouraud",
         "   Above errors from compiling: vertexShader_PhongGouraud, calcPhongLighting.\n"},
        {"Phong",
         "   Above errors from compiling: fragmentShader_PhongPhong, calcPhongLighting, "
         "applyTextureMap.\n"},
    };
    std::string withoutListing = listed.out;
    for (const auto& p : programs) {
        SCOPED_TRACE(p.program);
        const std::size_t names = listed.out.find(p.namesLine);
        ASSERT_NE(names, std::string::npos) << listed.out;
        const std::size_t start = names + std::string(p.namesLine).size();
        const std::size_t end = listed.out.find('\n', start) + 1;
        const std::string line = listed.out.substr(start, end - start);
        const std::string head = path + ":" + plantedLine + ": error: ";
        const std::string tail =
            std::string(" [block calcPhongLighting, ") + p.program + " program]\n";
        ASSERT_EQ(line.compare(0, head.size(), head), 0) << line;
        ASSERT_GT(line.size(), head.size() + tail.size());
        EXPECT_EQ(line.substr(line.size() - tail.size()), tail);
        // The message is the driver's, from the log printed just above.
        const std::string message =
            line.substr(head.size(), line.size() - head.size() - tail.size());
        EXPECT_NE(listed.out.substr(0, names).rfind(": error: " + message + "\n"),
                  std::string::npos)
            << message;
        withoutListing.erase(withoutListing.find(line), line.size());
    }
    EXPECT_EQ(withoutListing.find(path + ":"), std::string::npos) << "one line per program";
    ExpectStartThenFrameLinesOnly(withoutListing, expected);
}

}  // namespace
