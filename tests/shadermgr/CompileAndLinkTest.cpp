// CompileShader, CheckCompiledShader and LinkShaderProgram against the real
// driver: caching of single-block shaders, every failure message on its
// stream, and the driver's own info logs printed unchanged.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/ConsoleCapture.h"
#include "tests/support/GlContextTest.h"
#include "shadermgr/GlShaderMgr.h"
#include "shadermgr/ShaderBuild.h"
#include "tests/support/TestFiles.h"

namespace {

// Drives shader compiling and linking on a live GL context and compares the returned names and the
// console text. Before each test this text is written to a scratch file and loaded into an emptied
// registry, from which Compile picks blocks by name; Link then joins the resulting shaders. Where
// a message contains the driver's own words, DriverCompileLog and DriverLinkLog put the same input
// straight to GL to obtain the expected text. The registry keeps compiled shader names between
// calls, so the order of compiles within a test matters.
const char* const shaderFile =
    "#beginglsl codeblock versionHeader\n"
    "#version 330 core\n"
    "#endglsl\n"
    "#beginglsl codeblock helper\n"
    "vec4 helper() { return vec4(0.0, 0.0, 0.0, 1.0); }\n"
    "#endglsl\n"
    "#beginglsl vertexshader vsBody\n"
    "void main() { gl_Position = helper(); }\n"
    "#endglsl\n"
    "#beginglsl vertexshader vsColor\n"
    "#version 330 core\n"
    "layout(location = 0) in vec3 position;\n"
    "out vec3 vColor;\n"
    "void main() { vColor = position; gl_Position = vec4(position, 1.0); }\n"
    "#endglsl\n"
    "#beginglsl vertexshader vsPlain\n"
    "#version 330 core\n"
    "void main() { gl_Position = vec4(0.0); }\n"
    "#endglsl\n"
    "#beginglsl fragmentshader fsColor\n"
    "#version 330 core\n"
    "in vec3 vColor;\n"
    "out vec4 fragColor;\n"
    "void main() { fragColor = vec4(vColor, 1.0); }\n"
    "#endglsl\n"
    "#beginglsl fragmentshader fsMismatch\n"
    "#version 330 core\n"
    "in vec4 vColor;\n"
    "out vec4 fragColor;\n"
    "void main() { fragColor = vColor; }\n"
    "#endglsl\n"
    "#beginglsl fragmentshader fsBrokenBody\n"
    "void main() { undeclaredThing = 1.0; }\n"
    "#endglsl\n";

using Output = ConsoleOutput;

// Returns what CompileShader returned and overwrites *output, so after several calls the output is
// that of the last one alone.
unsigned int Compile(std::vector<const char*> names, Output* output)
{
    unsigned int shader = 0;
    *output = ConsoleOutputOf(
        [&] { shader = GlShaderMgr::CompileShader(static_cast<int>(names.size()), names.data()); });
    return shader;
}

// Works like Compile, for LinkShaderProgram: the captured text replaces whatever *output held
// before.
unsigned int Link(std::vector<unsigned int> shaders, Output* output)
{
    unsigned int program = 0;
    *output = ConsoleOutputOf(
        [&] { program = LinkShaderProgram(static_cast<int>(shaders.size()), shaders.data()); });
    return program;
}

// What the driver itself says about `source`, compiled as `kind`.
std::string DriverCompileLog(GLenum kind, const std::string& source)
{
    GLuint shader = glCreateShader(kind);
    const GLchar* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the terminating null and is 0 when there is no log. The extra
    // character keeps &log[0] a real element even then.
    std::string log(static_cast<size_t>(length) + 1, '\0');
    GLsizei written = 0;
    glGetShaderInfoLog(shader, length, &written, &log[0]);
    glDeleteShader(shader);
    // The written count leaves out the terminating null, so this trims the string to the log text
    // itself.
    log.resize(static_cast<size_t>(written));
    return log;
}

// The driver's link log for the pair; `linked` tells whether it linked.
std::string DriverLinkLog(GLuint vertex, GLuint fragment, bool* linked)
{
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // Linking is expected to fail for some pairs, so the status is handed back to the caller
    // instead of being asserted here.
    glLinkProgram(program);
    GLint status = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &status);
    *linked = status != GL_FALSE;
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<size_t>(length) + 1, '\0');
    GLsizei written = 0;
    glGetProgramInfoLog(program, length, &written, &log[0]);
    // The caller's shaders survive this: deleting a program detaches them but does not delete
    // them.
    glDeleteProgram(program);
    log.resize(static_cast<size_t>(written));
    return log;
}

// Program names that exist strictly between two probe programs: a call made
// between creating the probes must add none when it creates nothing.
int ProgramsBetween(GLuint before, GLuint after)
{
    int count = 0;
    // Relies on new names being handed out in ascending order. With probes 5 and 6 nothing lies
    // between; had the call left a program behind as 6, the second probe would be 7 and the count
    // 1. Shaders share the name space with programs, so each name is asked whether it is a
    // program.
    for (GLuint name = before + 1; name < after; name++) {
        count += glIsProgram(name) ? 1 : 0;
    }
    return count;
}

class CompileAndLinkTest : public GlContextTest {
protected:
    void SetUp() override
    {
        // The base class has to go first, because the tests need its GL context. A fatal failure
        // inside it would only return from that function, so the macro is needed to stop here as
        // well.
        ASSERT_NO_FATAL_FAILURE(GlContextTest::SetUp());
        // Blocks and compiled shader names of an earlier test must be gone before the same block
        // names are loaded again.
        GlShaderMgr::ClearRegistry();
        const std::string path = scratch.WriteFile("blocks.glsl", shaderFile);
        ASSERT_TRUE(GlShaderMgr::LoadShaderSource(path.c_str()));
    }
    void TearDown() override
    {
        // The registry is emptied before the base class tears down, as its records hold names of
        // GL objects.
        GlShaderMgr::ClearRegistry();
        // Makes a test fail if a GL call left an error flag behind, even when the returned values
        // and printed text were right.
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        GlContextTest::TearDown();
    }

    ScratchDir scratch;
};

TEST_F(CompileAndLinkTest, SingleTypedBlockIsCompiledOnceAndKept)
{
    Output output;
    // This block carries its own #version line and main, so it can be compiled without a header
    // block.
    unsigned int first = Compile({"vsColor"}, &output);
    ASSERT_NE(first, 0u);
    EXPECT_EQ(output.out + output.err, "");
    EXPECT_TRUE(glIsShader(first));
    EXPECT_EQ(GlShaderMgr::FindShdrInfo("vsColor")->shaderObject, first);
    // The second call must hand back the name kept in the block's record, not a new shader.
    EXPECT_EQ(Compile({"vsColor"}, &output), first);
}

TEST_F(CompileAndLinkTest, ListOfBlocksIsCompiledAnewEachCall)
{
    Output output;
    unsigned int first = Compile({"versionHeader", "helper", "vsBody"}, &output);
    unsigned int second = Compile({"versionHeader", "helper", "vsBody"}, &output);
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    EXPECT_NE(first, second);
    EXPECT_EQ(output.out + output.err, "");
    // The shader kind comes from the one typed block, here the last of the list; the two code
    // blocks before it carry none.
    GLint kind = 0;
    glGetShaderiv(first, GL_SHADER_TYPE, &kind);
    EXPECT_EQ(kind, GL_VERTEX_SHADER);
    // Only a compile of the block alone is kept in its record.
    EXPECT_EQ(GlShaderMgr::FindShdrInfo("vsBody")->shaderObject, 0u);
}

// The object compiled from a list belongs to no block: every block of the
// list keeps an empty record, and a block compiled alone afterwards gets a
// shader of its own text, not the list's.
TEST_F(CompileAndLinkTest, ListLeavesEveryBlockRecordAloneAndItsFirstBlockCompilesAlone)
{
    // The lists start with a code block, a vertex shader and a fragment shader in turn, so a
    // record filled in for the first block would show up for either shader kind.
    const std::vector<std::vector<const char*>> lists = {
        {"versionHeader", "helper", "vsBody"},
        {"vsColor", "helper"},
        {"fsColor", "helper"},
    };
    for (const std::vector<const char*>& list : lists) {
        SCOPED_TRACE(testing::Message() << "list starting with " << list.front());
        Output output;
        const unsigned int listShader = Compile(list, &output);
        ASSERT_NE(listShader, 0u) << output.out << output.err;
        for (const char* name : list) {
            EXPECT_EQ(GlShaderMgr::FindShdrInfo(name)->shaderObject, 0u) << name;
        }
        const GlShaderMgr::ShdrInfo* first = GlShaderMgr::FindShdrInfo(list.front());
        // The type index of "helper" serves as the mark of a code block, so no index value has to
        // be written down here.
        if (first->typeIndex == GlShaderMgr::FindShdrInfo("helper")->typeIndex) {
            continue;  // a code block alone is no shader
        }
        const unsigned int alone = Compile({list.front()}, &output);
        ASSERT_NE(alone, 0u) << output.out << output.err;
        // The list's shader is still alive at this point, so a different name proves that a second
        // object was made.
        EXPECT_NE(alone, listShader);
        EXPECT_EQ(first->shaderObject, alone);
        GLint length = 0;
        // This length includes the terminating null, while the written count below does not;
        // without the final resize the strings would differ by that null.
        glGetShaderiv(alone, GL_SHADER_SOURCE_LENGTH, &length);
        std::string source(static_cast<std::size_t>(length), '\0');
        GLsizei written = 0;
        glGetShaderSource(alone, length, &written, &source[0]);
        source.resize(static_cast<std::size_t>(written));
        EXPECT_EQ(source, first->sourceText);
    }
}

TEST_F(CompileAndLinkTest, CodeBlockNamedTwiceIsCompiledTwice)
{
    // The helper function defined twice is a redefinition: the driver sees
    // both copies of the text.
    Output output;
    EXPECT_EQ(Compile({"versionHeader", "helper", "helper", "vsBody"}, &output), 0u);
    // A search from the end limited to position 0 tests for a prefix. What follows is the driver's
    // own wording and is not compared.
    EXPECT_EQ(output.out.rfind("ERROR::Shader compilation failed!\n", 0), 0u) << output.out;
}

// A list of block names that CompileShader turns down, with the complete error text it must print.
struct RefusedList {
    const char* what;
    std::vector<const char*> names;
    std::string err;
};

// Shared by several cases and compared whole, so the closing line feed counts too.
const std::string twoKinds =
    "GlShaderMgr::CompileShader: Found two code blocks specifying shader type: should be exactly "
    "one!\n";
const std::string noKind =
    "GlShaderMgr::CompileShader: No code block specifies the shader type. Unable to compile!\n";

TEST_F(CompileAndLinkTest, RefusedListsPrintTheirMessageAndGiveZero)
{
    // Blocks are checked in list order and the first failure ends the call. In the third case the
    // second typed block stops it, so the unknown name behind it is not reported; in the
    // unknown-name case the header passes and the next name fails. Naming one typed block twice
    // counts as two.
    const RefusedList cases[] = {
        {"two typed blocks", {"vsColor", "fsColor"}, twoKinds},
        {"one typed block twice", {"vsColor", "vsColor"}, twoKinds},
        {"first failure ends the call", {"vsColor", "fsColor", "noSuchBlock"}, twoKinds},
        {"code blocks only", {"versionHeader", "helper"}, noKind},
        {"a single code block", {"helper"}, noKind},
        {"empty list", {}, noKind},
        {"unknown name",
         {"versionHeader", "noSuchBlock", "vsColor"},
         "GlShaderMgr::CompileShader: No shader with name 'noSuchBlock'.\n"},
        {"name differing in case only",
         {"VsColor"},
         "GlShaderMgr::CompileShader: No shader with name 'VsColor'.\n"},
    };
    for (const RefusedList& c : cases) {
        SCOPED_TRACE(c.what);
        Output output;
        EXPECT_EQ(Compile(c.names, &output), 0u);
        EXPECT_EQ(output.err, c.err);
        EXPECT_EQ(output.out, "");
    }
    // A negative count is treated like an empty list and ends in the same message.
    const char* none = nullptr;
    Output output = ConsoleOutputOf([&] { EXPECT_EQ(GlShaderMgr::CompileShader(-1, &none), 0u); });
    EXPECT_EQ(output.err, noKind);
}

TEST_F(CompileAndLinkTest, CompileFailurePrintsDriverLogThenNames)
{
    // This is the text of versionHeader and fsBrokenBody joined, so the driver should give the
    // same log for it as for the list compiled below.
    const std::string log = DriverCompileLog(
        GL_FRAGMENT_SHADER, "#version 330 core\nvoid main() { undeclaredThing = 1.0; }\n");
    ASSERT_FALSE(log.empty());
    const std::string expected = "ERROR::Shader compilation failed!\n" + log +
                                 "\n   Above errors from compiling: versionHeader, fsBrokenBody.\n";
    // The second round shows that a failed compile is not remembered: it fails again with the
    // complete message.
    for (int attempt = 0; attempt < 2; attempt++) {
        SCOPED_TRACE(attempt);
        Output output;
        EXPECT_EQ(Compile({"versionHeader", "fsBrokenBody"}, &output), 0u);
        EXPECT_EQ(output.out, expected);
        EXPECT_EQ(output.err, "");
    }
    Output output;
    // Without a #version line the driver may word its log differently, so just the closing line
    // with the block name is searched for.
    EXPECT_EQ(Compile({"fsBrokenBody"}, &output), 0u);
    EXPECT_NE(output.out.find("\n   Above errors from compiling: fsBrokenBody.\n"),
              std::string::npos);
    // A failed compile of a block on its own must not leave a shader name in the record.
    EXPECT_EQ(GlShaderMgr::FindShdrInfo("fsBrokenBody")->shaderObject, 0u);
}

TEST_F(CompileAndLinkTest, CheckCompiledShaderRefusesWhatIsNoShader)
{
    // A shader attached to no program is deleted at once, so this name no longer refers to
    // anything.
    GLuint deleted = glCreateShader(GL_VERTEX_SHADER);
    glDeleteShader(deleted);
    GLuint program = glCreateProgram();
    // Zero, a freed name, the name of a program and a number that was not handed out here. The
    // program matters because it is a valid GL name, just not a shader's.
    for (GLuint notShader : {0u, deleted, program, 987654u}) {
        SCOPED_TRACE(notShader);
        // Starts at 1 so that the 0 checked below has to come from the call.
        unsigned int result = 1;
        Output output = ConsoleOutputOf([&] { result = CheckCompiledShader(notShader); });
        EXPECT_EQ(result, 0u);
        EXPECT_EQ(output.out, "ERROR: Not a shader! Possibly an allocation error.\n");
        EXPECT_EQ(output.err, "");
    }
    glDeleteProgram(program);
}

TEST_F(CompileAndLinkTest, LinksVertexAndFragmentShader)
{
    Output output;
    unsigned int shaders[2] = {Compile({"vsColor"}, &output), Compile({"fsColor"}, &output)};
    unsigned int program = Link({shaders[0], shaders[1]}, &output);
    ASSERT_NE(program, 0u);
    EXPECT_EQ(output.out + output.err, "");
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    EXPECT_EQ(linked, GL_TRUE);
    // The count of 2 shows that the shaders are still attached to the program after linking.
    GLint attached = 0;
    glGetProgramiv(program, GL_ATTACHED_SHADERS, &attached);
    EXPECT_EQ(attached, 2);
    // The shaders stay usable for another program.
    EXPECT_NE(Link({shaders[0], shaders[1]}, &output), 0u);
    EXPECT_TRUE(glIsShader(shaders[0]));
}

// Shaders that must not be linked, with the complete message. It is expected on standard output,
// unlike the refusals of CompileShader, which go to the error stream.
struct RefusedLink {
    const char* what;
    std::vector<unsigned int> shaders;
    std::string out;
};

TEST_F(CompileAndLinkTest, RefusedShaderListsCreateNoProgram)
{
    Output output;
    unsigned int vertex = Compile({"vsColor"}, &output);
    unsigned int otherVertex = Compile({"vsPlain"}, &output);
    unsigned int fragment = Compile({"fsColor"}, &output);
    // This is a real shader object that was never compiled, so a check that merely asks whether
    // the name is a shader would let it pass.
    GLuint uncompiled = glCreateShader(GL_FRAGMENT_SHADER);
    // The product is 0 as soon as one of the names is 0.
    ASSERT_NE(vertex * otherVertex * fragment, 0u);
    const std::string notValid = "ERROR: Shader is not valid or did not compile. \n";
    const RefusedLink cases[] = {
        {"0 in place of a shader", {vertex, 0u}, notValid},
        {"first shader invalid", {0u, vertex}, notValid},
        {"a shader that never compiled", {vertex, uncompiled}, notValid},
        {"two vertex shaders",
         {vertex, otherVertex, fragment},
         "ERROR: Cannot link with two shaders of the same type!\n"},
    };
    for (const RefusedLink& c : cases) {
        SCOPED_TRACE(c.what);
        // The two probe programs bracket the call, so a program that Link created and left behind
        // would get a name between theirs.
        GLuint before = glCreateProgram();
        EXPECT_EQ(Link(c.shaders, &output), 0u);
        GLuint after = glCreateProgram();
        EXPECT_EQ(output.out, c.out);
        EXPECT_EQ(output.err, "");
        EXPECT_EQ(ProgramsBetween(before, after), 0);
        glDeleteProgram(before);
        glDeleteProgram(after);
    }
    glDeleteShader(uncompiled);
}

TEST_F(CompileAndLinkTest, MismatchedInterfacesPrintTheLinkLog)
{
    Output output;
    // The vertex shader writes vColor as vec3 and the fragment shader reads it as vec4. Each
    // compiles by itself; the conflict appears only when they are linked.
    unsigned int vertex = Compile({"vsColor"}, &output);
    unsigned int fragment = Compile({"fsMismatch"}, &output);
    ASSERT_NE(vertex * fragment, 0u);
    bool linked = true;
    const std::string log = DriverLinkLog(vertex, fragment, &linked);
    // If the driver accepted the pair there would be no failure to compare, so the test stops
    // here.
    ASSERT_FALSE(linked);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(Link({vertex, fragment}, &output), 0u);
    EXPECT_EQ(output.out, "ERROR: Shader program link failed!\n" + log + "\n");
    EXPECT_EQ(output.err, "");
}

}  // namespace
