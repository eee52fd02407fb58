// LoadShaderSource and AllocateShdrInfo without GL: the loader's state
// machine, every message byte for byte on standard error, and what the
// registry holds afterwards. Also inputs no shader file should contain:
// megabyte lines, NUL bytes, binary data, tens of thousands of blocks.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "tests/support/ConsoleCapture.h"
#include "shadermgr/GlShaderMgr.h"
#include "tests/support/TestFiles.h"

namespace {

using namespace std::string_literals;

// A copied snapshot of one registry entry, so it stays usable after the registry is cleared. In
// the expectations below typeIndex 0 stands for vertexshader, 1 for fragmentshader, 2 for
// geometryshader and 3 for codeblock.
struct Record {
    int typeIndex;
    std::string name;
    std::string text;
};

// Copies the registry in index order. The comparisons depend on that order, because they match
// records by position and so also check that blocks are registered in the order they stand in the
// file.
std::vector<Record> RegistryContents()
{
    std::vector<Record> records;
    for (int i = 0; i < GlShaderMgr::NumShdrInfos(); i++) {
        const GlShaderMgr::ShdrInfo* info = GlShaderMgr::GetShdrInfo(i);
        records.push_back({info->typeIndex, info->name, info->sourceText});
    }
    return records;
}

// The size check comes first because the loop indexes both lists by the expected count. A failing
// ASSERT leaves only this helper, not the test that called it, so a caller carries on with its
// next step.
void ExpectRecords(const std::vector<Record>& expected)
{
    std::vector<Record> actual = RegistryContents();
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); i++) {
        SCOPED_TRACE("record " + std::to_string(i));
        EXPECT_EQ(actual[i].typeIndex, expected[i].typeIndex);
        EXPECT_EQ(actual[i].name, expected[i].name);
        EXPECT_EQ(actual[i].text, expected[i].text);
    }
}

// Every test starts from an empty registry and loads files by a relative
// name from a scratch folder, so the messages name "case.glsl".
class LoaderTest : public ::testing::Test {
protected:
    void SetUp() override { GlShaderMgr::ClearRegistry(); }
    // The registry is reached through static calls and outlives the fixture, so names left here
    // would count as duplicates in whatever test of the program loads next.
    void TearDown() override { GlShaderMgr::ClearRegistry(); }

    // Loads `bytes` as the file `name`; stderr goes to `err`. Standard
    // output must stay empty: the loader writes on standard error only.
    bool Load(const std::string& bytes, std::string* err, const std::string& name = "case.glsl")
    {
        // The file is written to the scratch folder under its bare name, and the load then runs
        // from inside that folder. The loader therefore sees the relative name, which it echoes in
        // its messages, and no folder path that changes from run to run gets into the expected
        // text.
        scratch.WriteFile(name, bytes);
        bool result = false;
        const ConsoleOutput printed = ConsoleOutputOf([&] {
            InDirectory(scratch.Path(),
                        [&] { result = GlShaderMgr::LoadShaderSource(name.c_str()); });
        });
        *err = printed.err;
        EXPECT_EQ(printed.out, "");
        return result;
    }

    ScratchDir scratch;
};

const std::string noBegin = "GlShaderMgr::LoadShaderSource: File contained no #beginglsl line!\n";
// Each of these is the first half of a message. The location line from At() follows it, so an
// expected error is always the sum of the two.
const std::string unexpectedBegin =
    "GlShaderMgr::LoadShaderSource: Unexpected #beginglsl while reading source code.\n";
const std::string unexpectedEnd =
    "GlShaderMgr::LoadShaderSource: Unexpected #endglsl encountered.\n";
const std::string unexpectedEof =
    "GlShaderMgr::LoadShaderSource: Unexpected EOF encountered, missing #endglsl.\n";

// Lines count from 1. An error found at the end of the file is placed one past the last line: an
// empty file gives 1, and a file holding just "nothing here" and its line feed gives 2.
std::string At(int line)
{
    return "     Error on line " + std::to_string(line) + " of case.glsl.\n";
}

// One file and all that loading it must leave behind. The records matter for failing files too:
// blocks registered before the error stay, including the one being read when it struck.
struct LoaderCase {
    const char* what;
    std::string file;
    bool result;
    std::string err;
    std::vector<Record> records;
};

const LoaderCase loaderCases[] = {
    {"empty file: no begin line, on line 1", "", false, noBegin + At(1), {}},
    {"lines outside blocks only, located after the last line",
     "// comment\n\n#BEGINGLSL vertexshader x\n#endGLSL\nvoid main() {}",
     false,
     noBegin + At(6),
     {}},
    {"begin inside a block, at the begin line",
     "#beginglsl vertexshader a\nx\n#beginglsl codeblock b\ny\n#endglsl\n",
     false,
     unexpectedBegin + At(3),
     {{0, "a", "x\n"}}},
    {"end outside a block",
     "#beginglsl codeblock a\n#endglsl\nfree text\n  #endglsl\n",
     false,
     unexpectedEnd + At(4),
     {{3, "a", ""}}},
    {"end of file inside the third block keeps three blocks",
     "#beginglsl codeblock a\n1\n#endglsl\n#beginglsl codeblock b\n2\n#endglsl\n"
     "#beginglsl fragmentshader c\nlast\nfinal",
     false,
     unexpectedEof + At(10),
     {{3, "a", "1\n"}, {3, "b", "2\n"}, {1, "c", "last\nfinal\n"}}},
    {"indented and longer markers",
     " \t#beginglslXYZ vertexshader v\n  code;\n\t #endglsl_trailing words\n",
     true,
     "",
     {{0, "v", "  code;\n"}}},
    {"capitalised markers are text inside a block",
     "#beginglsl codeblock c\n#BeginGLSL vertexshader x\n#ENDGLSL\n#endglsl\n",
     true,
     "",
     {{3, "c", "#BeginGLSL vertexshader x\n#ENDGLSL\n"}}},
    {"type word in capitals stored lower case, name case kept",
     "#beginglsl GeometryShader MainGeom\n#endglsl\n",
     true,
     "",
     {{2, "MainGeom", ""}}},
    {"words after the name and after the end marker ignored",
     "#beginglsl fragmentshader f extra words\nx\n#endglsl more words\n",
     true,
     "",
     {{1, "f", "x\n"}}},
    {"empty and blank lines kept in the text",
     "#beginglsl codeblock c\nfirst\n\n \t\nfourth\n#endglsl\n",
     true,
     "",
     {{3, "c", "first\n\n \t\nfourth\n"}}},
    {"CRLF line ends give LF texts, other carriage returns stay",
     "#beginglsl vertexshader v\r\none\r\na\rb\r\n\r\n#endglsl\r\n",
     true,
     "",
     {{0, "v", "one\na\rb\n\n"}}},
    {"a carriage return ending the last line is no line end",
     "#beginglsl codeblock c\r\nkept\r\ntail\r",
     false,
     unexpectedEof + At(4),
     {{3, "c", "kept\ntail\r\n"}}},
    {"an empty block", "#beginglsl vertexshader e\n#endglsl\n", true, "", {{0, "e", ""}}},
    {"tab, vertical tab and form feed separate words",
     "#beginglsl\tcodeblock\v\fname\n#endglsl\n",
     true,
     "",
     {{3, "name", ""}}},
    {"a begin line with no name registers the empty name",
     "#beginglsl codeblock\n#endglsl\n",
     true,
     "",
     {{3, "", ""}}},
    {"a begin line with no type word reports the empty type word",
     "#beginglsl codeblock a\n#endglsl\n#beginglsl\n",
     false,
     "GlShaderMgr::AllocateShdrInfo: Invalid shader type name `'.\n" + At(3),
     {{3, "a", ""}}},
    {"an invalid type word is echoed in lower case",
     "#beginglsl VertexShaders v\n#endglsl\n",
     false,
     "GlShaderMgr::AllocateShdrInfo: Invalid shader type name `vertexshaders'.\n" + At(1),
     {}},
    {"a duplicated name in one file",
     "#beginglsl codeblock a\n#endglsl\n#beginglsl vertexshader a\n",
     false,
     "GlShaderMgr::AllocateShdrInfo: Duplicated shader code block name `a'.\n" + At(3),
     {{3, "a", ""}}},
    {"an invalid type word is reported before a duplicated name",
     "#beginglsl codeblock a\n#endglsl\n#beginglsl Bogus a\n",
     false,
     "GlShaderMgr::AllocateShdrInfo: Invalid shader type name `bogus'.\n" + At(3),
     {{3, "a", ""}}},
    {"a begin marker wins over an end marker in one word",
     "#beginglsl#endglsl codeblock x\n",
     false,
     unexpectedEof + At(2),
     {{3, "x", ""}}},
    {"NUL bytes belong to words and lines",
     "\0#beginglsl codeblock ignored\n#beginglsl codeblock a\0b\nx\0y\n#endglsl\n"s,
     true,
     "",
     {{3, "a\0b"s, "x\0y\n"s}}},
};

// Runs each row as its own load, with the row's description in the trace so that a failure names
// the case.
TEST_F(LoaderTest, TableOfFiles)
{
    for (const LoaderCase& c : loaderCases) {
        SCOPED_TRACE(c.what);
        // SetUp clears only once for the whole table. Many rows reuse names such as "a", which
        // would be refused as duplicates if the previous row's blocks were still registered.
        GlShaderMgr::ClearRegistry();
        std::string err;
        EXPECT_EQ(Load(c.file, &err), c.result);
        EXPECT_EQ(err, c.err);
        ExpectRecords(c.records);
    }
}

// With no file there is no line to point at, so the expected output is the open failure alone,
// without the location line that the other errors carry.
TEST_F(LoaderTest, MissingFilePrintsOnlyTheOpenFailure)
{
    // Starts as true so that the false expected below can only come from the call.
    bool result = true;
    const ConsoleOutput printed = ConsoleOutputOf(
        [&] { result = GlShaderMgr::LoadShaderSource((scratch.Path() + "/absent.glsl").c_str()); });
    const std::string& err = printed.err;
    EXPECT_EQ(printed.out, "");
    EXPECT_FALSE(result);
    EXPECT_EQ(err, "GlShaderMgr::LoadShaderSource: Failed to open shader source file " +
                       scratch.Path() + "/absent.glsl.\n");
    EXPECT_EQ(GlShaderMgr::NumShdrInfos(), 0);
}

TEST_F(LoaderTest, LoadingTheSameFileTwiceFailsAtItsFirstBeginLine)
{
    const std::string file =
        "// header\n\n#beginglsl vertexshader vs\nv\n#endglsl\n#beginglsl codeblock lib\nl\n"
        "#endglsl\n";
    // Load() overwrites this string on each call, so every check sees the messages of the latest
    // load only.
    std::string err;
    ASSERT_TRUE(Load(file, &err));
    EXPECT_EQ(err, "");
    EXPECT_FALSE(Load(file, &err));
    EXPECT_EQ(err,
              "GlShaderMgr::AllocateShdrInfo: Duplicated shader code block name `vs'.\n" + At(3));
    ExpectRecords({{0, "vs", "v\n"}, {3, "lib", "l\n"}});
}

TEST_F(LoaderTest, SecondFileAddsItsBlocksAfterTheFirst)
{
    std::string err;
    ASSERT_TRUE(Load("#beginglsl codeblock one\n1\n#endglsl\n", &err, "first.glsl"));
    ASSERT_TRUE(Load("#beginglsl fragmentshader two\n2\n#endglsl\n", &err, "second.glsl"));
    ExpectRecords({{3, "one", "1\n"}, {1, "two", "2\n"}});
    // A second file without blocks fails even though the registry is not
    // empty: only blocks of this call count.
    EXPECT_FALSE(Load("nothing here\n", &err));
    EXPECT_EQ(err, noBegin + At(2));
}

// Builds the CRLF file from the LF one, so the two differ in nothing but their line ends. The
// final end marker has no line end in either, which also covers an end marker closed by the end of
// the file.
TEST_F(LoaderTest, CrlfFileGivesTheSameRegistryAsLfFile)
{
    const std::string lf =
        "#beginglsl VertexShader vs\n#version 330 core\n\nvoid main() {}\n#endglsl\n"
        "#beginglsl codeblock lib\n  float f(float x) { return x; }\n#endglsl";
    std::string crlf;
    for (char c : lf) {
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    std::string err;
    ASSERT_TRUE(Load(lf, &err));
    // Must be taken before the registry is cleared; the second load is then compared with this
    // copy.
    std::vector<Record> fromLf = RegistryContents();
    GlShaderMgr::ClearRegistry();
    ASSERT_TRUE(Load(crlf, &err));
    // Guards against two empty registries passing as equal.
    ASSERT_EQ(fromLf.size(), 2u);
    ExpectRecords(fromLf);
}

// The long line outside the block must be skipped without trace, while the long name and the long
// line inside it must be stored whole.
TEST_F(LoaderTest, MegabyteLinesInsideAndOutsideBlocks)
{
    const std::string longLine(3 * 1024 * 1024, 'x');
    const std::string longName(1024 * 1024, 'n');
    std::string err;
    ASSERT_TRUE(Load(
        longLine + "\n#beginglsl codeblock " + longName + "\n" + longLine + "\n#endglsl\n", &err));
    EXPECT_EQ(err, "");
    ExpectRecords({{3, longName, longLine + "\n"}});
}

// Looks up every name and compares the pointer with the entry at the same index, so a lookup that
// finds a different record is caught as well as one that finds none.
TEST_F(LoaderTest, TensOfThousandsOfBlocksAreAllFoundByName)
{
    const int numBlocks = 50000;
    std::string file;
    for (int i = 0; i < numBlocks; i++) {
        file += "#beginglsl codeblock block" + std::to_string(i) + "\nline " + std::to_string(i) +
                "\n#endglsl\n";
    }
    std::string err;
    ASSERT_TRUE(Load(file, &err));
    ASSERT_EQ(GlShaderMgr::NumShdrInfos(), numBlocks);
    for (int i = 0; i < numBlocks; i++) {
        const GlShaderMgr::ShdrInfo* info = GlShaderMgr::FindShdrInfo("block" + std::to_string(i));
        ASSERT_NE(info, nullptr) << i;
        ASSERT_EQ(info, GlShaderMgr::GetShdrInfo(i));
        ASSERT_EQ(info->sourceText, "line " + std::to_string(i) + "\n");
    }
    // A duplicate at the very end is still caught, at its own line.
    GlShaderMgr::ClearRegistry();
    EXPECT_FALSE(Load(file + "#beginglsl codeblock block0\n", &err));
    EXPECT_EQ(err, "GlShaderMgr::AllocateShdrInfo: Duplicated shader code block name `block0'.\n" +
                       At(3 * numBlocks + 1));
}

// Whatever bytes a file holds, the registry ends up holding no more name and
// text bytes than the file, plus the line feed a last line may lack.
TEST_F(LoaderTest, BinaryDataStaysWithinTheFileSize)
{
    // A fixed seed gives the same files on every run, so a failure can be repeated.
    std::mt19937 random(12345);
    for (int round = 0; round < 20; round++) {
        std::string file;
        for (int i = 0; i < 20000; i++) {
            // About one step in twenty writes a begin marker and one in twenty an end marker, each
            // on a fresh line; the rest add one random byte. Without the markers, random bytes
            // would hardly ever open a block.
            int pick = static_cast<int>(random() % 20);
            if (pick == 0) {
                file += "\n#beginglsl codeblock ";
            } else if (pick == 1) {
                file += "\n#endglsl\n";
            } else {
                file += static_cast<char>(random() & 0xFF);
            }
        }
        GlShaderMgr::ClearRegistry();
        std::string err;
        // The result is ignored because a random file may load or fail. Either way the blocks
        // registered so far are counted.
        Load(file, &err);
        size_t stored = 0;
        for (const Record& r : RegistryContents()) {
            stored += r.name.size() + r.text.size();
        }
        // The one extra byte is the added line feed: a last line "last" is stored as five bytes,
        // though the file holds four.
        EXPECT_LE(stored, file.size() + 1);
    }
}

TEST_F(LoaderTest, AllocateShdrInfoLowersTheTypeWordInPlace)
{
    // These are named variables rather than literals because the call changes the type word it is
    // given, and the new spelling is checked afterwards, for the refused word too.
    std::string typeWord = "FragmentShader";
    // The literal is split because a hex escape takes in every hex digit that follows, and the B
    // of "Block" is one.
    std::string bad =
        "Code\xC4"
        "Block";
    std::string again = "codeblock";
    // Each entry starts as the opposite of what is expected, so a call that never stored its
    // result would fail the test.
    bool results[3] = {false, true, true};
    const std::string err = ConsoleOutputOf([&] {
                                results[0] = GlShaderMgr::AllocateShdrInfo(typeWord, "Frag");
                                results[1] = GlShaderMgr::AllocateShdrInfo(bad, "other");
                                results[2] = GlShaderMgr::AllocateShdrInfo(again, "Frag");
                            }).err;
    EXPECT_TRUE(results[0]);
    EXPECT_FALSE(results[1]);
    EXPECT_FALSE(results[2]);
    EXPECT_EQ(typeWord, "fragmentshader");
    EXPECT_EQ(bad,
              "code\xC4"
              "block");
    EXPECT_EQ(err,
              "GlShaderMgr::AllocateShdrInfo: Invalid shader type name `code\xC4"
              "block'.\n"
              "GlShaderMgr::AllocateShdrInfo: Duplicated shader code block name `Frag'.\n");
    // Neither refused call may leave an entry. The second "Frag" is refused although its type
    // differs, so names are unique across types.
    ExpectRecords({{1, "Frag", ""}});
    // Names are matched with their case, unlike type words.
    EXPECT_EQ(GlShaderMgr::FindShdrInfo("frag"), nullptr);
}

}  // namespace
