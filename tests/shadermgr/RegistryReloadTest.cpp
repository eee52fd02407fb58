// What a reload needs of GlShaderMgr: loading from text in memory exactly as
// from the file, a registry emptied without deleting what its compiles
// handed out, and every compile and link handing back what it made.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "shadermgr/GlShaderMgr.h"
#include "shadermgr/RegistryReload.h"
#include "shadermgr/ShaderBuild.h"
#include "tests/support/ConsoleCapture.h"
#include "tests/support/GlTestContext.h"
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

// Emptying the registry deletes nothing: the shader objects belong to the
// callers the compiles handed them to, and the names are free again.
TEST_F(ShaderReloadGlTest, ClearedRegistryLeavesTheShaderObjectsToTheirOwners)
{
    Load(kTwoShaders);
    const char* const v[] = {"v"};
    const char* const f[] = {"f"};
    GlShaderMgr::Diagnostics diagnostics;
    const GlShaderMgr::CompiledShader vertex = GlShaderMgr::CompileShader(1, v, diagnostics);
    const GlShaderMgr::CompiledShader fragment = GlShaderMgr::CompileShader(1, f, diagnostics);
    ASSERT_TRUE(vertex.compiled && fragment.compiled);
    EXPECT_EQ(GlShaderMgr::FindShdrInfo("v")->shaderObject, vertex.shader);
    EXPECT_EQ(GlShaderMgr::FindShdrInfo("f")->shaderObject, fragment.shader);

    GlShaderMgr::ClearRegistry();
    EXPECT_EQ(GlShaderMgr::NumShdrInfos(), 0);
    EXPECT_EQ(Load(kTwoShaders), "") << "no name is taken any more";
    EXPECT_TRUE(glIsShader(vertex.shader)) << "left to its owner, not deleted";
    glDeleteShader(vertex.shader);
    glDeleteShader(fragment.shader);
}

// Failed compiles and links make GL objects too: each call hands back the
// object it made, so that its caller can delete it, and a stored shader is
// handed out again rather than made.
TEST_F(ShaderReloadGlTest, EachCallHandsBackTheObjectItMade)
{
    Load(kTwoShaders);
    const char* const v[] = {"v"};
    const char* const bad[] = {"bad"};
    const char* const f[] = {"f"};
    GlShaderMgr::Diagnostics diagnostics;
    const unsigned int before = GlShaderMgr::CompileShader(1, v);

    GlShaderMgr::CompiledShader failed;
    GlShaderMgr::CompiledShader fragment;
    GlShaderMgr::CompiledShader vertexAgain;
    LinkedProgram program;
    LinkedProgram unlinked;
    ConsoleOutputOf([&] {
        failed = GlShaderMgr::CompileShader(1, bad, diagnostics);
        fragment = GlShaderMgr::CompileShader(1, f, diagnostics);
        vertexAgain = GlShaderMgr::CompileShader(1, v, diagnostics);  // stored: not made
        const unsigned int linked[2] = {before, fragment.shader};
        program = LinkShaderProgram(2, linked, diagnostics);
        const unsigned int twoVertex[2] = {before, before};
        unlinked = LinkShaderProgram(2, twoVertex, diagnostics);
    });
    EXPECT_FALSE(failed.compiled);
    EXPECT_NE(failed.shader, 0u) << "the failed compile made an object";
    EXPECT_TRUE(glIsShader(failed.shader));
    EXPECT_EQ(GlShaderMgr::FindShdrInfo("bad")->shaderObject, 0u);
    EXPECT_TRUE(fragment.compiled);
    EXPECT_TRUE(vertexAgain.compiled);
    EXPECT_EQ(vertexAgain.shader, before);
    EXPECT_TRUE(program.linked);
    EXPECT_TRUE(glIsProgram(program.program));
    EXPECT_FALSE(unlinked.linked);
    EXPECT_EQ(unlinked.program, 0u) << "a list that fails the checks makes nothing";

    // Forgetting a deleted shader: a later compile makes a new one instead
    // of handing out a deleted name.
    glDeleteProgram(program.program);
    GlShaderMgr::ForgetShaderObject(fragment.shader);
    glDeleteShader(fragment.shader);
    glDeleteShader(failed.shader);
    EXPECT_FALSE(glIsProgram(program.program));
    EXPECT_FALSE(glIsShader(fragment.shader));
    const unsigned int fragmentAgain = GlShaderMgr::CompileShader(1, f);
    EXPECT_NE(fragmentAgain, 0u);
    EXPECT_TRUE(glIsShader(fragmentAgain));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
