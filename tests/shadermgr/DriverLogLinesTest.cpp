// Driver info-log lines located in the shader file, without GL: a small
// file with known line numbers goes through the loader, and the two
// compiles of the lighting programs' shapes (an own block with a shared
// one; an own block with two shared ones) locate lines of Mesa's and
// ANGLE's forms, the first and last line of each block, one past the
// joined text, anything beyond, and lines no driver form reads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shadermgr/DriverLogLines.h"
#include "shadermgr/GlShaderMgr.h"
#include "shadermgr/RegistryReload.h"
#include "tests/support/ConsoleCapture.h"

namespace {

using GlShaderMgr::Severity;

// Line numbers on the left are the file's.
const char kFile[] =
    "// lighting file for the log tests\n"                   // 1
    "#beginglsl vertexshader vertexShader_PhongGouraud\n"    // 2
    "#version 330 core\n"                                    // 3
    "void main() {\n"                                        // 4
    "}\n"                                                    // 5
    "#endglsl\n"                                             // 6
    "\n"                                                     // 7
    "#beginglsl codeblock calcPhongLighting\n"               // 8
    "float f() {\n"                                          // 9
    "    return 1.0;\n"                                      // 10
    "}\n"                                                    // 11
    "#endglsl\n"                                             // 12
    "#beginglsl codeblock applyTextureMap\n"                 // 13
    "vec4 t(vec4 c) {  return c; }\n"                        // 14
    "#endglsl\n"                                             // 15
    "#beginglsl fragmentshader fragmentShader_PhongPhong\n"  // 16
    "#version 330 core\n"                                    // 17
    "out vec4 c;\n"                                          // 18
    "void main() { c = vec4(f()); }\n"                       // 19
    "#endglsl\n";                                            // 20

// Collects registered blocks in the order of `names`, which stands for the order their texts are
// joined in and so decides which joined line belongs to which block. An unknown name fails the
// test and is left out, which moves the joined lines of the blocks after it.
std::vector<GlShaderMgr::JoinedBlock> Joined(const std::vector<std::string>& names)
{
    std::vector<GlShaderMgr::JoinedBlock> blocks;
    for (const std::string& name : names) {
        const GlShaderMgr::ShdrInfo* info = GlShaderMgr::FindShdrInfo(name);
        EXPECT_NE(info, nullptr) << name;
        if (info != nullptr) {
            blocks.push_back({info->name, info->beginLine, info->endLine, info->sourceText});
        }
    }
    return blocks;
}

class DriverLogLinesTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The registry is shared by the whole process, so it is emptied both here and in TearDown:
        // neither blocks of an earlier test nor those of kFile can leak into another one.
        GlShaderMgr::ClearRegistry();
        bool loaded = false;
        // The loader's console output is captured to serve as the failure message; its result has
        // to leave the lambda through `loaded`, since the capture returns only the printed text.
        const ConsoleOutput printed = ConsoleOutputOf(
            [&] { loaded = GlShaderMgr::LoadShaderSourceText(kFile, "Vantrel.glsl"); });
        // A fatal failure in SetUp keeps the test body from running on empty block lists.
        ASSERT_TRUE(loaded) << printed.err;
        gouraudVertex = Joined({"vertexShader_PhongGouraud", "calcPhongLighting"});
        phongFragment =
            Joined({"fragmentShader_PhongPhong", "calcPhongLighting", "applyTextureMap"});
    }
    void TearDown() override { GlShaderMgr::ClearRegistry(); }

    std::vector<GlShaderMgr::JoinedBlock> gouraudVertex;  // 3 + 3 joined lines
    std::vector<GlShaderMgr::JoinedBlock> phongFragment;  // 3 + 3 + 1 joined lines
};

// Names a block list of the fixture. The static case table cannot refer to the lists themselves,
// as they exist only once SetUp has run.
enum class Compile { gouraudVertex, phongFragment };

// One log line with what reading it and then locating it should give. Where no location is found,
// the line is 0, the block empty and the column 0.
struct LogLineCase {
    const char* label;
    Compile compile;
    const char* logLine;
    Severity severity;
    // The text after the position and severity. A line that no form reads keeps its whole text as
    // the message and counts as an error, so nothing the driver printed is lost.
    const char* message;
    int fileLine;  // 0: none
    const char* block;
    int column;  // 0: none
};

const LogLineCase kCases[] = {
    {"MesaOwnBlockFirstLine", Compile::gouraudVertex, "0:1(1): error: bad version", Severity::error,
     "bad version", 3, "vertexShader_PhongGouraud", 1},
    {"MesaOwnBlockLastLine", Compile::gouraudVertex, "0:3(1): error: x", Severity::error, "x", 5,
     "vertexShader_PhongGouraud", 1},
    {"MesaSharedBlockFirstLineAfterVertex", Compile::gouraudVertex,
     "0:4(7): error: syntax error, unexpected ';'", Severity::error, "syntax error, unexpected ';'",
     9, "calcPhongLighting", 7},
    {"MesaSharedBlockFirstLineAfterFragment", Compile::phongFragment, "0:4(7): error: e",
     Severity::error, "e", 9, "calcPhongLighting", 7},
    {"MesaSharedBlockLastLine", Compile::phongFragment, "0:6(1): warning: w", Severity::warning,
     "w", 11, "calcPhongLighting", 1},
    {"MesaSecondSharedBlock", Compile::phongFragment, "0:7(6): error: t", Severity::error, "t", 14,
     "applyTextureMap", 6},
    {"MesaColumnThroughIndentIsNone", Compile::gouraudVertex, "0:5(8): error: r", Severity::error,
     "r", 10, "calcPhongLighting", 0},
    {"MesaColumnThroughTwoBlanksIsNone", Compile::phongFragment, "0:7(19): error: c",
     Severity::error, "c", 14, "applyTextureMap", 0},
    {"MesaColumnBeforeTwoBlanksIsKept", Compile::phongFragment, "0:7(16): error: c",
     Severity::error, "c", 14, "applyTextureMap", 16},
    {"MesaColumnPastTheLineIsNone", Compile::gouraudVertex, "0:2(200): error: p", Severity::error,
     "p", 4, "vertexShader_PhongGouraud", 0},
    {"MesaHugeColumnIsNone", Compile::gouraudVertex, "0:2(99999999999999999999): error: p",
     Severity::error, "p", 4, "vertexShader_PhongGouraud", 0},
    {"MesaPreprocessorError", Compile::gouraudVertex, "0:1(10): preprocessor error: v",
     Severity::error, "v", 3, "vertexShader_PhongGouraud", 10},
    {"OnePastTheJoinedTextIsTheLastEndLine", Compile::gouraudVertex, "0:7(1): error: eof",
     Severity::error, "eof", 12, "calcPhongLighting", 0},
    {"OnePastThreeBlocks", Compile::phongFragment, "0:8(1): error: eof", Severity::error, "eof", 15,
     "applyTextureMap", 0},
    {"TwoPastIsNone", Compile::gouraudVertex, "0:8(1): error: far", Severity::error, "far", 0, "",
     0},
    {"FarPastIsNone", Compile::phongFragment, "0:100000(1): error: far", Severity::error, "far", 0,
     "", 0},
    {"HugeLineIsNone", Compile::phongFragment, "0:99999999999999999999999(1): error: huge",
     Severity::error, "huge", 0, "", 0},
    {"LineZeroIsNone", Compile::gouraudVertex, "0:0(0): error: zero", Severity::error, "zero", 0,
     "", 0},
    {"AngleOwnBlock", Compile::phongFragment, "ERROR: 0:2: 'c' : redefinition", Severity::error,
     "'c' : redefinition", 18, "fragmentShader_PhongPhong", 0},
    {"AngleSharedBlock", Compile::gouraudVertex, "ERROR: 0:5: '' : syntax error", Severity::error,
     "'' : syntax error", 10, "calcPhongLighting", 0},
    {"AngleWarning", Compile::phongFragment, "WARNING: 0:7: 'x' : unused", Severity::warning,
     "'x' : unused", 14, "applyTextureMap", 0},
    {"AngleOnePast", Compile::phongFragment, "ERROR: 0:8: '' : end of input", Severity::error,
     "'' : end of input", 15, "applyTextureMap", 0},
    {"AngleSummaryHasNoLine", Compile::phongFragment,
     "ERROR: 2 compilation errors.  No code generated.", Severity::error,
     "2 compilation errors.  No code generated.", 0, "", 0},
    {"LinkFormHasNoLine", Compile::phongFragment, "error: unresolved reference to function `h'",
     Severity::error, "unresolved reference to function `h'", 0, "", 0},
    {"NegativeLineIsGarbage", Compile::gouraudVertex, "0:-3(1): error: neg", Severity::error,
     "0:-3(1): error: neg", 0, "", 0},
    {"TruncatedMesaFormIsGarbage", Compile::gouraudVertex, "0:4(", Severity::error, "0:4(", 0, "",
     0},
    {"Garbage", Compile::gouraudVertex, "\x01\xff garbage: 0:3", Severity::error,
     "\x01\xff garbage: 0:3", 0, "", 0},
};

// Deriving from the fixture as well gives each case its own SetUp, and so freshly loaded blocks.
class LogLineTest : public DriverLogLinesTest, public testing::WithParamInterface<LogLineCase> {};

TEST_P(LogLineTest, LocatesTheEntryInTheFile)
{
    const LogLineCase& c = GetParam();
    const std::vector<GlShaderMgr::JoinedBlock>& blocks =
        c.compile == Compile::gouraudVertex ? gouraudVertex : phongFragment;
    GlShaderMgr::DriverLogEntry entry;
    // Garbage must be accepted too; the checks below would mean nothing on an entry that was not
    // filled in.
    ASSERT_TRUE(GlShaderMgr::ReadDriverLogLine(c.logLine, entry));
    EXPECT_EQ(entry.severity, c.severity);
    EXPECT_EQ(entry.message, c.message);
    // A negative joinedLine means the log line named no line. The default location then stands in,
    // so the same three checks serve located and unlocated cases.
    const GlShaderMgr::FileLocation location =
        entry.joinedLine >= 0 ? GlShaderMgr::FileLocationOf(blocks, entry.joinedLine, entry.column)
                              : GlShaderMgr::FileLocation();
    EXPECT_EQ(location.line, c.fileLine);
    EXPECT_EQ(location.block, c.block);
    EXPECT_EQ(location.column, c.column);
}

INSTANTIATE_TEST_SUITE_P(Lines, LogLineTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<LogLineCase>& testCase) {
                             // The label becomes part of the test name, so it must be unique in
                             // the table and made of letters, digits and underscores only.
                             return std::string(testCase.param.label);
                         });

TEST_F(DriverLogLinesTest, EmptyLineIsNoEntry)
{
    GlShaderMgr::DriverLogEntry entry;
    EXPECT_FALSE(GlShaderMgr::ReadDriverLogLine("", entry));
}

// A block registered without the loader has no file lines to give.
TEST(DriverLogLinesWithoutFileTest, BlockWithoutBeginLineLocatesNothing)
{
    const std::vector<GlShaderMgr::JoinedBlock> blocks = {{"b", 0, 0, "a\nb\n"}};
    EXPECT_EQ(GlShaderMgr::FileLocationOf(blocks, 1, 1).line, 0);
    EXPECT_EQ(GlShaderMgr::FileLocationOf(blocks, 3, 1).line, 0) << "no end line either";
    EXPECT_EQ(GlShaderMgr::FileLocationOf({}, 1, 1).line, 0);
}

// A whole log: a headline record, then one record per non-empty line, in
// order, each pointing at the log kept beside it.
TEST_F(DriverLogLinesTest, LogGivesAHeadlineAndOneRecordPerEntry)
{
    GlShaderMgr::Diagnostics diagnostics;
    // With two logs already present the new one gets index 2, so a record that merely kept a
    // default of 0 would be noticed.
    diagnostics.logs.resize(2);  // records index the log they came from
    GlShaderMgr::DriverLog log;
    log.text = "0:4(7): error: first\n\n0:8(1): error: far\nsummary";
    GlShaderMgr::ReportDriverLog(log, gouraudVertex, "HEADLINE", diagnostics);
    ASSERT_EQ(diagnostics.logs.size(), 3u);
    EXPECT_EQ(diagnostics.logs[2].text, log.text);
    ASSERT_EQ(diagnostics.records.size(), 4u);
    EXPECT_EQ(diagnostics.records[0].message, "HEADLINE");
    EXPECT_EQ(diagnostics.records[1].fileLine, 9);
    EXPECT_EQ(diagnostics.records[2].message, "far");
    EXPECT_EQ(diagnostics.records[2].fileLine, 0);
    EXPECT_EQ(diagnostics.records[3].message, "summary");
    // The headline is included: it too carries the log's index and goes to standard output.
    for (const GlShaderMgr::Diagnostic& record : diagnostics.records) {
        EXPECT_EQ(record.log, 2);
        EXPECT_EQ(record.stream, GlShaderMgr::ConsoleStream::standardOutput);
    }
}

// A megabyte of log, as a runaway shader can produce: every line read,
// none located wrongly, one line of a megabyte with no line feed included.
TEST_F(DriverLogLinesTest, MegabyteLogIsReadWhole)
{
    std::string text;
    int entries = 0;
    while (text.size() < (1u << 20)) {
        // The line numbers cycle through 0 to 8, which covers the invalid zero, all seven joined
        // lines and the one just past them.
        text += "0:" + std::to_string(entries % 9) + "(3): error: entry " +
                std::to_string(entries) + "\n";
        entries++;
    }
    // A single line of digits with no line feed: it must neither be taken for a line number nor be
    // cut short.
    text += std::string(1u << 20, '9');
    GlShaderMgr::Diagnostics diagnostics;
    GlShaderMgr::DriverLog log;
    log.text = text;
    GlShaderMgr::ReportDriverLog(log, phongFragment, "HEADLINE", diagnostics);
    // The two extra records are the headline in front and the line of digits at the end.
    ASSERT_EQ(diagnostics.records.size(), static_cast<std::size_t>(entries) + 2);
    const int expectedLines[9] = {0, 17, 18, 19, 9, 10, 11, 14, 15};
    for (int i = 0; i < entries; i++) {
        // Record 0 is the headline, so entry i is record i + 1. ASSERT stops at the first mismatch
        // instead of printing tens of thousands of them.
        ASSERT_EQ(diagnostics.records[static_cast<std::size_t>(i) + 1].fileLine,
                  expectedLines[i % 9])
            << "entry " << i;
    }
    EXPECT_EQ(diagnostics.records.back().message.size(), 1u << 20);
    EXPECT_EQ(diagnostics.records.back().fileLine, 0);
}

}  // namespace
