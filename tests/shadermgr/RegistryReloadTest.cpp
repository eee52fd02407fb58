// What a reload needs of GlShaderMgr: loading from text in memory exactly as
// from the file, a fresh registry that hands back the shader objects the
// old one held, the record of created objects, and their deletion.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/ConsoleCapture.h"
#include "shadermgr/GlShaderMgr.h"
#include "tests/support/GlTestContext.h"
#include "shadermgr/ShaderBuild.h"
#include "shadermgr/RegistryReload.h"
#include "tests/support/TestFiles.h"

namespace {

using namespace std::string_literals;

struct Loaded {
    bool result = false;
    std::string err;
    std::vector<std::string> records;  // type, name and text of each record
};

template <typename Load>
Loaded LoadWith(Load load)
{
    GlShaderMgr::ClearRegistry();
    Loaded loaded;
    loaded.err = ConsoleOutputOf([&] { loaded.result = load(); }).err;
    for (int i = 0; i < GlShaderMgr::NumShdrInfos(); i++) {
        const GlShaderMgr::ShdrInfo* info = GlShaderMgr::GetShdrInfo(i);
        loaded.records.push_back(std::to_string(info->typeIndex) + "|" + info->name + "|" +
                                 info->sourceText);
    }
    return loaded;
}

// Texts that exercise every rule of the loader: the text in memory must give
// what the same bytes give as a file, messages and line numbers included.
const std::string kTexts[] = {
    "",
    "outside only\nno blocks\n",
    "#beginglsl vertexshader v\nvoid main() {}\n#endglsl\n",
    "#beginglsl vertexshader v\r\nline\r\n\r\n#endglsl\r\n",
    "#beginglsl codeblock a\nx\n#beginglsl codeblock b\n",
    "#beginglsl codeblock a\n#endglsl\n#beginglsl codeblock a\n#endglsl\n",
    "#beginglsl nonsense a\n#endglsl\n",
    "#endglsl\n",
    "#beginglsl codeblock a\nno end line at the end",
    "#beginglsl codeblock a\nnul \0 byte\n#endglsl"s,
    "\xff\xfe binary \x01\x02\n#beginglsl fragmentshader f\n\x80\x81\n#endglsl\n",
};

TEST(ShaderTextLoadTest, TextInMemoryLoadsAsTheSameFileWould)
{
    for (const std::string& text : kTexts) {
        SCOPED_TRACE(testing::PrintToString(text));
        ScratchDir dir;
        const std::string path = dir.WriteFile("Vantrel.glsl", text);
        const Loaded fromFile =
            LoadWith([&] { return GlShaderMgr::LoadShaderSource(path.c_str()); });
        const Loaded fromText =
            LoadWith([&] { return GlShaderMgr::LoadShaderSourceText(text, path.c_str()); });
        EXPECT_EQ(fromText.result, fromFile.result);
        EXPECT_EQ(fromText.err, fromFile.err);
        EXPECT_EQ(fromText.records, fromFile.records);
    }
    GlShaderMgr::ClearRegistry();
}

class ShaderReloadGlTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(EnsureGlTestContext(), nullptr);
        DrainGlErrors();
        GlShaderMgr::ClearRegistry();
    }
    void TearDown() override
    {
        GlShaderMgr::ClearRegistry();
        DrainGlErrors();
    }

    // What the loader printed on standard error.
    static std::string Load(const std::string& text)
    {
        bool loaded = false;
        const ConsoleOutput printed =
            ConsoleOutputOf([&] { loaded = GlShaderMgr::LoadShaderSourceText(text, "test.glsl"); });
        EXPECT_TRUE(loaded);
        return printed.err;
    }
};

const char kTwoShaders[] =
    "#beginglsl vertexshader v\n#version 330 core\nvoid main() { gl_Position = vec4(0.0); }\n"
    "#endglsl\n"
    "#beginglsl fragmentshader f\n#version 330 core\nout vec4 c;\nvoid main() { c = vec4(1.0); }\n"
    "#endglsl\n"
    "#beginglsl fragmentshader bad\n#version 330 core\nthis does not compile\n#endglsl\n";

// The old records' shader objects come back from the fresh start, so the
// caller can delete the ones nothing uses; the names are free again.
TEST_F(ShaderReloadGlTest, FreshRegistryHandsBackTheShaderObjectsItHeld)
{
    Load(kTwoShaders);
    const char* const v[] = {"v"};
    const char* const f[] = {"f"};
    const unsigned int vertex = GlShaderMgr::CompileShader(1, v);
    const unsigned int fragment = GlShaderMgr::CompileShader(1, f);
    ASSERT_NE(vertex, 0u);
    ASSERT_NE(fragment, 0u);

    const std::vector<unsigned int> held = GlShaderMgr::StartFreshRegistry();
    EXPECT_EQ(held, (std::vector<unsigned int>{vertex, fragment}));
    EXPECT_EQ(GlShaderMgr::NumShdrInfos(), 0);
    EXPECT_EQ(Load(kTwoShaders), "") << "no name is taken any more";
    EXPECT_TRUE(glIsShader(vertex)) << "handed back, not deleted";
    glDeleteShader(vertex);
    glDeleteShader(fragment);
}

// Failed compiles and links make GL objects too; the record has them all,
// and only between its start and its stop.
TEST_F(ShaderReloadGlTest, RecordHoldsEveryObjectMadeWhileRecording)
{
    Load(kTwoShaders);
    const char* const v[] = {"v"};
    const char* const bad[] = {"bad"};
    const char* const f[] = {"f"};
    const unsigned int before = GlShaderMgr::CompileShader(1, v);

    GlShaderMgr::StartRecordingCreatedObjects();
    unsigned int failed = 1;
    unsigned int fragment = 0;
    unsigned int vertexAgain = 0;
    unsigned int program = 0;
    ConsoleOutputOf([&] {
        failed = GlShaderMgr::CompileShader(1, bad);
        fragment = GlShaderMgr::CompileShader(1, f);
        vertexAgain = GlShaderMgr::CompileShader(1, v);  // stored: not made
        const unsigned int linked[2] = {before, fragment};
        program = LinkShaderProgram(2, linked);
    });
    EXPECT_EQ(failed, 0u);
    const GlShaderMgr::CreatedGlObjects created = GlShaderMgr::StopRecordingCreatedObjects();
    EXPECT_EQ(vertexAgain, before);
    ASSERT_EQ(created.shaders.size(), 2u) << "the failed one and the fragment shader";
    EXPECT_NE(created.shaders[0], 0u);
    EXPECT_EQ(created.shaders[1], fragment);
    EXPECT_EQ(created.programs, (std::vector<unsigned int>{program}));

    const unsigned int pair[2] = {before, fragment};
    const unsigned int notRecorded = LinkShaderProgram(2, pair);
    EXPECT_TRUE(GlShaderMgr::StopRecordingCreatedObjects().programs.empty());

    // Deleting forgets the records' objects: a later compile makes a new one
    // instead of handing out a deleted name.
    GlShaderMgr::DeleteGlObjects({program, notRecorded}, {created.shaders[0], fragment});
    EXPECT_FALSE(glIsProgram(program));
    EXPECT_FALSE(glIsShader(fragment));
    EXPECT_FALSE(glIsShader(created.shaders[0]));
    const unsigned int fragmentAgain = GlShaderMgr::CompileShader(1, f);
    EXPECT_NE(fragmentAgain, 0u);
    EXPECT_TRUE(glIsShader(fragmentAgain));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
