// The build records' JSON without GL: the escaping that keeps any bytes a
// shader file or driver log may hold parseable, the marks each record
// gives the editor, and the cap on the number of records.
#include <dirent.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "json/JsonText.h"
#include "lighting/BuildRecordsJson.h"
#include "shadermgr/GlShaderMgr.h"
#include "shadermgr/RegistryReload.h"
#include "tests/support/ConsoleCapture.h"
#include "tests/support/TestFiles.h"

namespace {

using namespace std::string_literals;

struct EscapeCase {
    const char* label;
    std::string bytes;
    std::string json;
};

// The demo's one JSON rule: control bytes escaped (DEL is a JSON
// character like any other), every byte that is no part of valid UTF-8
// replaced by U+FFFD; a sequence cut short is one U+FFFD.
#define FFFD "\xef\xbf\xbd"
const EscapeCase kEscapes[] = {
    {"Plain", "calcPhongLighting", "\"calcPhongLighting\""},
    {"QuoteAndBackslash", "a\"b\\c", "\"a\\\"b\\\\c\""},
    {"Nul", "a\0b"s, "\"a\\u0000b\""},
    {"ControlBytes", "\t\n\r\x01\x1f", "\"\\t\\n\\r\\u0001\\u001f\""},
    {"Delete", "\x7f", "\"\x7f\""},
    {"ValidUtf8PassesThrough", "\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80",
     "\"\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80\""},
    {"LoneContinuationByte", "a\x80z", "\"a" FFFD "z\""},
    {"OverlongTwoBytes", "\xc0\x80", "\"" FFFD FFFD "\""},
    {"OverlongThreeBytes", "\xe0\x80\x80", "\"" FFFD FFFD FFFD "\""},
    {"Surrogate", "\xed\xa0\x80", "\"" FFFD FFFD FFFD "\""},
    {"PastU10FFFF", "\xf4\x90\x80\x80", "\"" FFFD FFFD FFFD FFFD "\""},
    {"LeadByteF5", "\xf5", "\"" FFFD "\""},
    {"TruncatedAtEnd", "x\xe2\x82", "\"x" FFFD "\""},
    {"TruncatedBeforeAscii",
     "\xe2\x82"
     "a",
     "\"" FFFD "a\""},
};
#undef FFFD

class EscapeTest : public testing::TestWithParam<EscapeCase> {};

TEST_P(EscapeTest, WritesOneParseableString)
{
    std::string out;
    AppendJsonString(out, GetParam().bytes);
    EXPECT_EQ(out, GetParam().json);
}

INSTANTIATE_TEST_SUITE_P(Bytes, EscapeTest, testing::ValuesIn(kEscapes),
                         [](const testing::TestParamInfo<EscapeCase>& testCase) {
                             // The labels contain only letters and digits, as GoogleTest requires
                             // of a parameterized test's name.
                             return std::string(testCase.param.label);
                         });

// Every byte value in every position: the output never holds a raw
// control byte, an unescaped quote, or a byte outside valid UTF-8.
TEST(EscapeAllBytesTest, NoRawControlOrInvalidByteSurvives)
{
    std::string bytes;
    for (int i = 0; i < 256; i++) {
        for (int j = 0; j < 256; j += 17) {
            bytes += static_cast<char>(i);
            bytes += static_cast<char>(j);
        }
    }
    std::string out;
    AppendJsonString(out, bytes);
    ASSERT_GE(out.size(), 2u);
    EXPECT_FALSE(ParseJson(out).is_discarded());
    for (std::size_t i = 1; i + 1 < out.size(); i++) {
        const unsigned char c = static_cast<unsigned char>(out[i]);
        EXPECT_FALSE(c < 0x20) << "raw control byte at " << i;
        if (c == '"') {
            EXPECT_EQ(out[i - 1], '\\') << "unescaped quote at " << i;
        }
        // Lead bytes that never start valid UTF-8.
        EXPECT_FALSE(c == 0xC0 || c == 0xC1 || c >= 0xF5) << "invalid byte at " << i;
    }
}

// Builds a record with no block and no column; a test that needs them sets them afterwards. In the
// JSON a line of 0 and a log of -1 both come out as null.
BuildRecord Record(GlShaderMgr::BuildStage stage, LightingProgram program, int line, int log,
                   const std::string& message)
{
    BuildRecord record;
    record.diagnostic.stage = stage;
    record.diagnostic.fileLine = line;
    record.diagnostic.log = log;
    record.diagnostic.message = message;
    record.diagnostic.stream = GlShaderMgr::ConsoleStream::standardOutput;
    record.program = program;
    return record;
}

// A compile whose log names a line marks that line only; a link whose log
// names none marks the begin line of each of its blocks.
TEST(BuildRecordsJsonTest, WritesTheRecordsLogsAndMarks)
{
    LightingBuildRecords build;
    build.build = 3;
    build.gouraudDraws = true;
    build.gouraudRebuilt = true;
    BuildLog compileLog;
    compileLog.program = LightingProgram::phong;
    compileLog.log.stage = GlShaderMgr::BuildStage::compile;
    compileLog.log.blocks = {"fragmentShader_PhongPhong", "calcPhongLighting"};
    compileLog.log.beginLines = {300, 206};
    compileLog.log.text = "0:31(11): error: syntax error\n";
    BuildLog linkLog = compileLog;
    linkLog.log.stage = GlShaderMgr::BuildStage::link;
    linkLog.log.text = "error: unresolved\n";
    build.logs = {compileLog, linkLog};
    build.records = {
        Record(GlShaderMgr::BuildStage::compile, LightingProgram::phong, 0, 0, "HEAD"),
        Record(GlShaderMgr::BuildStage::compile, LightingProgram::phong, 211, 0, "syntax error"),
        Record(GlShaderMgr::BuildStage::link, LightingProgram::phong, 0, 1, "unresolved"),
        Record(GlShaderMgr::BuildStage::layout, LightingProgram::none, 0, -1, "layout"),
    };
    build.records[0].diagnostic.summary = true;
    build.records[1].diagnostic.block = "calcPhongLighting";
    build.records[1].diagnostic.fileColumn = 11;
    build.records[3].diagnostic.stream = GlShaderMgr::ConsoleStream::standardError;

    EXPECT_EQ(
        BuildRecordsJson(build, "Vantrel.glsl"),
        "{\"build\":3,\"file\":\"Vantrel.glsl\",\"records\":["
        "{\"severity\":\"error\",\"stage\":\"compile\",\"program\":\"Phong\",\"block\":null,"
        "\"line\":null,\"column\":null,\"message\":\"HEAD\",\"stream\":\"stdout\",\"marks\":[],"
        "\"log\":0,\"summary\":true},"
        "{\"severity\":\"error\",\"stage\":\"compile\",\"program\":\"Phong\","
        "\"block\":\"calcPhongLighting\",\"line\":211,\"column\":11,\"message\":\"syntax error\","
        "\"stream\":\"stdout\",\"marks\":[211],\"log\":0,\"summary\":false},"
        "{\"severity\":\"error\",\"stage\":\"link\",\"program\":\"Phong\",\"block\":null,"
        "\"line\":null,\"column\":null,\"message\":\"unresolved\",\"stream\":\"stdout\","
        "\"marks\":[300,206],\"log\":1,\"summary\":false},"
        "{\"severity\":\"error\",\"stage\":\"layout\",\"program\":null,\"block\":null,"
        "\"line\":null,\"column\":null,\"message\":\"layout\",\"stream\":\"stderr\",\"marks\":[],"
        "\"log\":null,\"summary\":false}],"
        "\"logs\":[{\"stage\":\"compile\",\"program\":\"Phong\","
        "\"blocks\":[\"fragmentShader_PhongPhong\",\"calcPhongLighting\"],"
        "\"text\":\"0:31(11): error: syntax error\\n\"},"
        "{\"stage\":\"link\",\"program\":\"Phong\","
        "\"blocks\":[\"fragmentShader_PhongPhong\",\"calcPhongLighting\"],"
        "\"text\":\"error: unresolved\\n\"}],"
        "\"omitted\":0,\"programs\":{\"gouraud\":true,\"phong\":false},"
        "\"rebuilt\":{\"gouraud\":true,\"phong\":false},\"console\":[],\"reload\":null}");
}

TEST(BuildRecordsJsonTest, WritesTheFirstThousandRecordsAndCountsTheRest)
{
    LightingBuildRecords build;
    // Message m0 belongs to the first record, so with a cap of 1000 the last one written is m999
    // and 1500 are left over.
    for (int i = 0; i < 2500; i++) {
        build.records.push_back(Record(GlShaderMgr::BuildStage::load, LightingProgram::none, i + 1,
                                       -1, "m" + std::to_string(i)));
    }
    const std::string json = BuildRecordsJson(build, "Vantrel.glsl");
    int written = 0;
    // Each record has one severity key and no message contains that word, so counting the key
    // counts the records.
    for (std::size_t at = json.find("\"severity\""); at != std::string::npos;
         at = json.find("\"severity\"", at + 1)) {
        written++;
    }
    EXPECT_EQ(written, kMaxJsonRecords);
    EXPECT_NE(json.find("\"message\":\"m999\""), std::string::npos);
    EXPECT_EQ(json.find("\"message\":\"m1000\""), std::string::npos);
    EXPECT_NE(json.find("\"omitted\":1500,"), std::string::npos);
}

// What the page's parser needs of the text: JSON (a parser that checks
// UTF-8 takes it) with no raw control byte. Returns the first fault, or "".
std::string JsonFault(const std::string& json)
{
    for (std::size_t i = 0; i < json.size(); i++) {
        if (static_cast<unsigned char>(json[i]) < 0x20) {
            return "raw control byte at " + std::to_string(i);
        }
    }
    return ParseJson(json).is_discarded() ? "not JSON" : "";
}

// The loader's records of every file of the fuzzer's corpus, odd bytes in
// names and all, give JSON a parser takes.
TEST(BuildRecordsJsonTest, EveryCorpusFileGivesParseableJson)
{
    const std::string corpus = SourcePath("tests/fuzz/corpus");
    DIR* dir = opendir(corpus.c_str());
    // Fatal, since readdir needs an open directory.
    ASSERT_NE(dir, nullptr) << corpus;
    int files = 0;
    for (const dirent* entry = readdir(dir); entry != nullptr; entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        SCOPED_TRACE(name);
        files++;
        // The registry outlives a load; clearing it keeps one file's records from depending on the
        // files read before, whose order readdir does not fix.
        GlShaderMgr::ClearRegistry();
        GlShaderMgr::Diagnostics diagnostics;
        // The captured console text is dropped; the test needs only the diagnostics that the load
        // fills in.
        ConsoleOutputOf([&] {
            GlShaderMgr::LoadShaderSourceText(ReadWholeFile(corpus + "/" + name), name.c_str(),
                                              diagnostics);
        });
        LightingBuildRecords build;
        // Moving is fine here because diagnostics is declared anew for each file.
        AddBuildRecords(std::move(diagnostics), LightingProgram::none, build);
        // Not fatal, so the remaining files are still tried and closedir is reached; the scoped
        // trace names the file that failed.
        EXPECT_EQ(JsonFault(BuildRecordsJson(build, name)), "");
    }
    closedir(dir);
    // Leaves no corpus blocks behind for other tests in the same process.
    GlShaderMgr::ClearRegistry();
    // An empty corpus directory would otherwise pass without checking anything.
    EXPECT_GT(files, 3);
}

}  // namespace
