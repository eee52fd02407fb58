// The records of real builds through this driver: a syntax error planted
// at a known line of the shared block calcPhongLighting is located on that
// line for both programs that compile the block, and printed as a file
// line right after each compile's names line when a path is set; loader,
// link and layout failures give their records; without a path the
// console is exactly what the build printed before.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lighting/BuildRecords.h"
#include "lighting/PhongPrograms.h"
#include "tests/lighting/LightingTestSupport.h"
#include "tests/support/ConsoleCapture.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/ShaderTextEdits.h"

namespace {

// `text` with `line` inserted as line `n` (1-based) of the file.
std::string WithLineAt(const std::string& text, int n, const std::string& line)
{
    // `at` stays the offset where line i begins, so n = 1 skips the loop and inserts at offset 0,
    // while n = 3 steps over two line feeds. The text must hold at least n - 1 of them: past the
    // last one npos + 1 wraps to 0 and the search would begin again at the top.
    std::size_t at = 0;
    for (int i = 1; i < n; i++) {
        at = text.find('\n', at) + 1;
    }
    // The old line n moves down to n + 1, so a line number taken from the unedited text still
    // holds above the insertion and is one short below it.
    return text.substr(0, at) + line + "\n" + text.substr(at);
}

// The 1-based line on which the first match of `start` begins. The check is an EXPECT because
// ASSERT macros can't be used in a function that returns a value.
int LineOf(const std::string& text, const std::string& start)
{
    const std::size_t at = text.find(start);
    EXPECT_NE(at, std::string::npos) << start;
    int line = 1;
    for (std::size_t i = 0; i < at; i++) {
        line += text[i] == '\n' ? 1 : 0;
    }
    return line;
}

// Picks from the latest build the records of one program and one stage, in the order the build
// kept them. The pointers lead into that build's own list, so use them before building again.
std::vector<const BuildRecord*> RecordsOf(LightingProgram program, GlShaderMgr::BuildStage stage)
{
    std::vector<const BuildRecord*> found;
    for (const BuildRecord& record : LatestBuildRecords().records) {
        if (record.program == program && record.diagnostic.stage == stage) {
            found.push_back(&record);
        }
    }
    return found;
}

// Each test builds through a real GL context. A fatal failure in SetUp keeps the test body from
// running, and TearDown undoes the state that would outlast a test.
class BuildRecordsTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_NE(EnsureGlTestContext(), nullptr); }
    void TearDown() override
    {
        // The path outlives a build, so one left set would add file lines to the console of later
        // tests that compare it exactly.
        SetFileLinePath("");
        DrainGlErrors();
    }
};

TEST_F(BuildRecordsTest, ErrorInTheSharedBlockIsOnItsFileLineForBothPrograms)
{
    const std::string shipped = ShippedShaderText();
    // Four lines below the begin line, inside the block: with the begin line at 206 the planted
    // line is 210. The missing initializer makes it a syntax error.
    const int planted = LineOf(shipped, "#beginglsl codeblock calcPhongLighting") + 4;
    const std::string broken = WithLineAt(shipped, planted, "float broken = ;");

    // The baseline is built before any path is set; the same broken text is then built with one,
    // so the two consoles can differ only by the listing.
    const BuildOutput plain = BuildLightingFromText(broken);
    SetFileLinePath("/some/folder/Vantrel.glsl");
    const BuildOutput listed = BuildLightingFromText(broken);
    // File lines for compile errors go to standard output, so standard error must be the same with
    // and without a path.
    EXPECT_EQ(listed.err, plain.err);

    for (LightingProgram program : {LightingProgram::gouraud, LightingProgram::phong}) {
        const std::string name = LightingProgramName(program);
        SCOPED_TRACE(name);
        int located = 0;
        for (const BuildRecord* record : RecordsOf(program, GlShaderMgr::BuildStage::compile)) {
            if (record->diagnostic.fileLine == 0) {
                continue;
            }
            located++;
            EXPECT_EQ(record->diagnostic.fileLine, planted);
            EXPECT_EQ(record->diagnostic.block, "calcPhongLighting");
            EXPECT_EQ(record->diagnostic.severity, GlShaderMgr::Severity::error);
            const std::string line = "/some/folder/Vantrel.glsl:" + std::to_string(planted) +
                                     ": error: " + record->diagnostic.message +
                                     " [block calcPhongLighting, " + name + " program]\n";
            // Right after the names line of the compile it came from.
            const std::string names =
                program == LightingProgram::gouraud
                    ? "vertexShader_PhongGouraud, calcPhongLighting.\n"
                    : "fragmentShader_PhongPhong, calcPhongLighting, applyTextureMap.\n";
            // Searching for the two joined checks the place as well as the text: a file line
            // printed anywhere but directly after its names line would not match.
            EXPECT_NE(listed.out.find(names + line), std::string::npos) << listed.out;
        }
        // Without this count the loop would pass when no record was located at all.
        EXPECT_GE(located, 1);
    }
    // The listing adds its lines and changes nothing else.
    std::string withoutListing;
    std::size_t start = 0;
    // Takes the output apart line by line, each piece keeping its line feed so that the rest can
    // be compared byte for byte. The output has to end in a line feed for the loop to end.
    while (start < listed.out.size()) {
        const std::size_t end = listed.out.find('\n', start);
        const std::string line = listed.out.substr(start, end - start + 1);
        // 26 is the length of the path with its colon. A line shorter than that compares unequal
        // and is kept.
        if (line.compare(0, 26, "/some/folder/Vantrel.glsl:") != 0) {
            withoutListing += line;
        }
        start = end + 1;
    }
    EXPECT_EQ(withoutListing, plain.out);
}

// One typo is one problem per program that compiles it: the compile's
// headline and the link's "did not compile" line only follow from it.
TEST_F(BuildRecordsTest, HeadlinesAndFollowingLinesAreSummariesNotProblems)
{
    const std::string shipped = ShippedShaderText();
    const int planted = LineOf(shipped, "#beginglsl codeblock calcPhongLighting") + 4;
    BuildLightingFromText(WithLineAt(shipped, planted, "float broken = ;"));

    for (LightingProgram program : {LightingProgram::gouraud, LightingProgram::phong}) {
        SCOPED_TRACE(LightingProgramName(program));
        const std::vector<const BuildRecord*> compile =
            RecordsOf(program, GlShaderMgr::BuildStage::compile);
        // At least the headline and one real error; the check is fatal because compile[0] is read
        // next.
        ASSERT_GE(compile.size(), 2u);
        EXPECT_EQ(compile[0]->diagnostic.message, "ERROR::Shader compilation failed!");
        EXPECT_TRUE(compile[0]->diagnostic.summary);
        for (std::size_t i = 1; i < compile.size(); i++) {
            EXPECT_FALSE(compile[i]->diagnostic.summary) << compile[i]->diagnostic.message;
        }
        // Says what a link record must look like if there is one; it does not demand any.
        for (const BuildRecord* record : RecordsOf(program, GlShaderMgr::BuildStage::link)) {
            EXPECT_EQ(record->diagnostic.message,
                      "ERROR: Shader is not valid or did not compile. ");
            EXPECT_TRUE(record->diagnostic.summary);
        }
    }
}

TEST_F(BuildRecordsTest, LoaderLinkAndLayoutFailuresGiveTheirRecords)
{
    // An end line outside any block, at the very end of the file.
    const std::string shipped = ShippedShaderText();
    BuildLightingFromText(shipped + "#endglsl\n");
    const std::vector<const BuildRecord*> load =
        RecordsOf(LightingProgram::none, GlShaderMgr::BuildStage::load);
    // Exactly one record: the blocks before the stray line load without complaint.
    ASSERT_EQ(load.size(), 1u);
    EXPECT_EQ(load[0]->diagnostic.message,
              "GlShaderMgr::LoadShaderSource: Unexpected #endglsl encountered.");
    EXPECT_EQ(load[0]->diagnostic.fileLine,
              LineOf(shipped + "#endglsl\n", "#endglsl\n#endglsl") + 1);
    EXPECT_EQ(load[0]->diagnostic.stream, GlShaderMgr::ConsoleStream::standardError);

    // The Phong fragment shader calls a function no block defines.
    const std::string unlinked =
        AfterVersion(Replaced(shipped, "vec4(color, 1.0), texCoords)",
                              "vec4(color + undefinedHelper(), 1.0), texCoords)"),
                     "fragmentShader_PhongPhong", "vec3 undefinedHelper();");
    // The helper is declared, so the shader compiles; only the link can notice that no block
    // defines it.
    BuildLightingFromText(unlinked);
    const std::vector<const BuildRecord*> link =
        RecordsOf(LightingProgram::phong, GlShaderMgr::BuildStage::link);
    ASSERT_FALSE(link.empty());
    EXPECT_EQ(link[0]->diagnostic.message, "ERROR: Shader program link failed!");
    // `log` is an index into the build's logs, negative when a record has none, so it is checked
    // before it is used.
    ASSERT_GE(link[0]->diagnostic.log, 0);
    const BuildLog& log =
        LatestBuildRecords().logs[static_cast<std::size_t>(link[0]->diagnostic.log)];
    EXPECT_EQ(log.program, LightingProgram::phong);
    EXPECT_EQ(log.log.blocks,
              (std::vector<std::string>{"vertexShader_PhongPhong", "fragmentShader_PhongPhong",
                                        "calcPhongLighting", "applyTextureMap"}));
    // beginLines runs parallel to blocks, so entry 0 belongs to the vertex shader. The expected
    // line is looked up in the edited text, which is what was built.
    EXPECT_EQ(log.log.beginLines[0],
              LineOf(unlinked, "#beginglsl vertexshader vertexShader_PhongPhong"));
    // The edit touches the Phong fragment shader alone, so the Gouraud program still links and
    // draws.
    EXPECT_TRUE(LatestBuildRecords().gouraudDraws);
    EXPECT_FALSE(LatestBuildRecords().phongDraws);
    EXPECT_TRUE(RecordsOf(LightingProgram::gouraud, GlShaderMgr::BuildStage::link).empty());

    // Eleven lights where the layout wants eight.
    BuildLightingFromText(
        Replaced(shipped, "phLight Lights[phMaxNumLights];", "phLight Lights[11];"));
    // A layout failure is filed under no program.
    const std::vector<const BuildRecord*> layout =
        RecordsOf(LightingProgram::none, GlShaderMgr::BuildStage::layout);
    ASSERT_EQ(layout.size(), 1u);
    EXPECT_EQ(layout[0]->diagnostic.message, "Vantrel: Likely error in layout with shaders.");
}

TEST_F(BuildRecordsTest, EveryBuildIsNumberedAndReplacesTheLatest)
{
    BuildLightingFromText(AfterVersion(ShippedShaderText(), "fragmentShader_PhongPhong", "x"));
    // Copied as a number before the next build replaces the records. Only the step of one is
    // checked, since the count depends on the builds that ran earlier.
    const int first = LatestBuildRecords().build;
    EXPECT_FALSE(LatestBuildRecords().records.empty());
    BuildLightingFromShippedFile();
    EXPECT_EQ(LatestBuildRecords().build, first + 1);
    EXPECT_TRUE(LatestBuildRecords().records.empty());
    EXPECT_TRUE(LatestBuildRecords().gouraudDraws && LatestBuildRecords().phongDraws);
}

// The console a build printed, rebuilt from the lines its records keep:
// the text of every line of one stream, each with its line feed.
std::string KeptConsole(const LightingBuildRecords& build, GlShaderMgr::ConsoleStream stream)
{
    // Kept lines hold their text without the line feed, so it is put back here. Order is compared
    // within a stream; how the two streams interleave is not.
    std::string text;
    for (const GlShaderMgr::ConsoleLine& line : build.console) {
        if (line.stream == stream) {
            text += line.text + "\n";
        }
    }
    return text;
}

// Every byte a broken build prints is a kept line, in order, and every
// kept line names a record of the build (or is none's: the reload line).
struct BrokenBuildCase {
    const char* name;
    const char* from;
    const char* to;
};

// One failure from each of three stages: a dropped semicolon stops the compile, an end line in
// place of a begin line stops the loader, and eleven lights fail the layout check.
const BrokenBuildCase kBrokenBuilds[] = {
    {"CompileErrorInSharedBlock", "phLight Lights[phMaxNumLights];",
     "phLight Lights[phMaxNumLights]"},
    {"StrayEndLine", "#beginglsl codeblock calcPhongLighting", "#endglsl"},
    {"LayoutOfElevenLights", "phLight Lights[phMaxNumLights];", "phLight Lights[11];"},
};

// Takes SetUp and TearDown from the fixture; WithParamInterface adds the parameter without a
// second testing::Test base.
class BrokenBuildConsoleTest : public BuildRecordsTest,
                               public testing::WithParamInterface<BrokenBuildCase> {};

TEST_P(BrokenBuildConsoleTest, EveryPrintedLineIsAKeptLineOfARecord)
{
    const std::string text = Replaced(ShippedShaderText(), GetParam().from, GetParam().to);
    // With the empty path only the build's usual lines are printed; with a path the file lines
    // come on top, and they must be kept too.
    for (const char* path : {"", "/some/folder/Vantrel.glsl"}) {
        SCOPED_TRACE(path);
        SetFileLinePath(path);
        const BuildOutput printed = BuildLightingFromText(text);
        const LightingBuildRecords& build = LatestBuildRecords();
        // Guards the two comparisons below, which would also hold for a build that printed and
        // kept nothing.
        EXPECT_FALSE(printed.out.empty() && printed.err.empty());
        EXPECT_EQ(KeptConsole(build, GlShaderMgr::ConsoleStream::standardOutput), printed.out);
        EXPECT_EQ(KeptConsole(build, GlShaderMgr::ConsoleStream::standardError), printed.err);
        for (const GlShaderMgr::ConsoleLine& line : build.console) {
            // Nothing here prints the reload line, so a record of -1 is not expected. Both bounds
            // are fatal checks because the index is used right after.
            ASSERT_GE(line.record, 0) << line.text;
            ASSERT_LT(static_cast<std::size_t>(line.record), build.records.size()) << line.text;
            EXPECT_EQ(build.records[static_cast<std::size_t>(line.record)].diagnostic.stream,
                      line.stream)
                << line.text;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Files, BrokenBuildConsoleTest, testing::ValuesIn(kBrokenBuilds),
                         [](const testing::TestParamInfo<BrokenBuildCase>& c) {
                             // The label becomes part of the test's name, so it must be unique and
                             // made of letters, digits and underscores.
                             return std::string(c.param.name);
                         });

// A file line says the record's severity: a warning is never an error.
struct FileLineCase {
    GlShaderMgr::Severity severity;
    const char* expected;
};

const FileLineCase kFileLineCases[] = {
    {GlShaderMgr::Severity::error,
     "/f/Vantrel.glsl:329: error: 'if' : syntax error [block calcPhongLighting, Phong program]\n"},
    {GlShaderMgr::Severity::warning,
     "/f/Vantrel.glsl:329: warning: 'if' : syntax error [block calcPhongLighting, Phong "
     "program]\n"},
};

TEST_F(BuildRecordsTest, FileLineNamesTheRecordsSeverity)
{
    SetFileLinePath("/f/Vantrel.glsl");
    for (const FileLineCase& c : kFileLineCases) {
        // Made anew on each pass because AddBuildRecords is handed it by move.
        GlShaderMgr::Diagnostics diagnostics;
        GlShaderMgr::Diagnostic record;
        record.severity = c.severity;
        record.stage = GlShaderMgr::BuildStage::compile;
        record.fileLine = 329;
        record.block = "calcPhongLighting";
        record.message = "'if' : syntax error";
        record.stream = GlShaderMgr::ConsoleStream::standardOutput;
        diagnostics.records.push_back(record);
        LightingBuildRecords build;
        // No shader is built: AddBuildRecords itself prints the file line, so a record filled in
        // by hand is enough.
        const ConsoleOutput printed = ConsoleOutputOf(
            [&] { AddBuildRecords(std::move(diagnostics), LightingProgram::phong, build); });
        EXPECT_EQ(printed.out, c.expected);
        // The file line is kept as well as printed, and points at record 0, the only one in this
        // new build.
        ASSERT_EQ(build.console.size(), 1u);
        EXPECT_EQ(build.console[0].record, 0);
    }
}

TEST_F(BuildRecordsTest, ReloadLineIsTheBuildsOwnAndPrintedFromIt)
{
    // The stray "x" breaks the Phong fragment shader only, which gives the mixed outcome: one
    // program rebuilt, one kept.
    BuildLightingFromText(AfterVersion(ShippedShaderText(), "fragmentShader_PhongPhong", "x"));
    const ConsoleOutput printed = ConsoleOutputOf([] { PrintReloadLine(); });
    const LightingBuildRecords& build = LatestBuildRecords();
    EXPECT_EQ(build.reloadLine,
              "Vantrel.glsl reloaded: Gouraud program rebuilt, Phong program kept.");
    EXPECT_EQ(printed.out, build.reloadLine + "\n");
    ASSERT_FALSE(build.console.empty());
    EXPECT_EQ(build.console.back().text, build.reloadLine);
    // -1 marks a line that belongs to the build as a whole and to none of its records.
    EXPECT_EQ(build.console.back().record, -1);
}

}  // namespace
