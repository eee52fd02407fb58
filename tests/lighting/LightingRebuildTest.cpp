// Rebuilding the lighting programs from a new text of the shader file in a
// real GL context: what is taken up and what is kept, what is deleted and
// what stays alive, and when the uniform buffer is remade.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "lighting/LightingRebuild.h"
#include "lighting/PhongPrograms.h"
#include "lighting/PhongRecords.h"
#include "shadermgr/GlShaderMgr.h"
#include "tests/lighting/LightingTestSupport.h"
#include "tests/support/ConsoleCapture.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/ShaderTextEdits.h"
#include "tests/support/TestFiles.h"

namespace {

// Tests count this text in the captured stderr, down to the closing newline, so it has to match
// what the rebuild prints byte for byte.
const char kLayoutMessage[] = "Vantrel: Likely error in layout with shaders.\n";

// The padding only where the Phong fragment shader includes the block.
std::string WithPhongOnlyPadding(const std::string& text)
{
    // The padding goes into the shared block text under #ifndef, and the macro is defined in the
    // Gouraud vertex shader alone. One file thus yields two layouts of the same block: the Gouraud
    // program sees the shipped one, the Phong program one with an extra vec4. The define goes in
    // after #version because GLSL allows nothing but comments and white space before that line.
    return AfterVersion(Replaced(text, "    vec3 GlobalAmbientColor;\n",
                                 "#ifndef GOURAUD_BUILD\n    vec4 Padding;\n#endif\n"
                                 "    vec3 GlobalAmbientColor;\n"),
                        "vertexShader_PhongGouraud", "#define GOURAUD_BUILD");
}

// The Phong fragment shader calls a function that no block defines: it
// compiles, and the link fails.
std::string WithPhongLinkFailure(const std::string& text)
{
    // The added prototype is what lets the call pass the compiler. The missing body is noticed
    // when the program is linked, so this edit reaches the link step, which a syntax error does
    // not.
    return AfterVersion(Replaced(text, "vec4(color, 1.0), texCoords)",
                                 "vec4(color + undefinedHelper(), 1.0), texCoords)"),
                        "fragmentShader_PhongPhong", "vec3 undefinedHelper();");
}

// Gives the names of the shaders attached to `program`. For 0 or a name that is no program,
// glGetProgramiv leaves `count` at 0, so the result is empty, but a GL error stays pending.
std::vector<unsigned int> AttachedShaders(unsigned int program)
{
    GLint count = 0;
    glGetProgramiv(program, GL_ATTACHED_SHADERS, &count);
    std::vector<unsigned int> shaders(static_cast<std::size_t>(count > 0 ? count : 0));
    // Stays 0 when the query below is skipped, so the resize at the end also holds for a program
    // with no shaders.
    GLsizei got = 0;
    if (!shaders.empty()) {
        glGetAttachedShaders(program, count, &got, shaders.data());
    }
    // Cuts the list to the number of names GL really wrote, so no zero filler is taken for a
    // shader.
    shaders.resize(static_cast<std::size_t>(got));
    return shaders;
}

// One rebuild with what it reported and what it printed, stdout and stderr kept apart because many
// tests look at stderr alone.
struct RebuildRun {
    LightingRebuild result;
    std::string out;
    std::string err;
};

// Runs the rebuild inside the console capture. The lambda writes `run.result` by reference while
// the capture returns the printed text, so both come from the same single call.
RebuildRun Rebuild(const std::string& text)
{
    RebuildRun run;
    const ConsoleOutput printed =
        ConsoleOutputOf([&] { run.result = RebuildLightingProgramsFromText(text); });
    run.out = printed.out;
    run.err = printed.err;
    return run;
}

// Checks the deletion lists against GL itself. A program that is still current, or a shader still
// attached to a living program, is merely marked by glDelete* and goes on being reported as alive,
// so this also catches a deletion made before the object was let go.
void ExpectAllDeleted(const LightingRebuild& result)
{
    for (unsigned int program : result.deletedPrograms) {
        EXPECT_FALSE(glIsProgram(program)) << "program " << program << " is still alive";
    }
    for (unsigned int shader : result.deletedShaders) {
        EXPECT_FALSE(glIsShader(shader)) << "shader " << shader << " is still alive";
    }
}

// Each test starts from a fresh start-up build of the shipped file with both programs present. A
// fatal failure in SetUp makes gtest skip the test body, so the bodies can rely on nonzero
// programs.
class LightingRebuildTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(EnsureGlTestContext(), nullptr);
        const BuildOutput build = BuildLightingFromShippedFile();
        // The shipped file has to build without printing a word; tests that later expect "" from a
        // rebuild depend on that.
        ASSERT_EQ(build.out + build.err, "");
        ASSERT_NE(PhongPrograms.gouraudProgram, 0u);
        ASSERT_NE(PhongPrograms.phongProgram, 0u);
        // GL keeps error flags until they are read. Without this, an error raised during set-up
        // would show up in the test's own glGetError check.
        DrainGlErrors();
    }
    void TearDown() override { DrainGlErrors(); }
};

// The count goes from 7 with the extra block back to 6 without it. A registry that carried its
// contents over would report a duplicated name at the second load and still find `extraBlock`
// after it.
TEST_F(LightingRebuildTest, EachReloadLoadsIntoAFreshRegistry)
{
    // Exactly three lines, each ended by a newline; the expected error line further down is worked
    // out from that.
    const std::string extraBlock = "#beginglsl codeblock extraBlock\n// nothing\n#endglsl\n";
    RebuildRun run = Rebuild(ShippedShaderText() + extraBlock);
    EXPECT_EQ(run.err, "") << "no name may clash with the previous contents";
    EXPECT_EQ(GlShaderMgr::NumShdrInfos(), 7);
    ASSERT_NE(GlShaderMgr::FindShdrInfo("extraBlock"), nullptr);

    run = Rebuild(ShippedShaderText());
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(GlShaderMgr::NumShdrInfos(), 6);
    EXPECT_EQ(GlShaderMgr::FindShdrInfo("extraBlock"), nullptr) << "the old registry is gone";

    // Within the one file the duplicated-name rule still holds.
    const std::string shipped = ShippedShaderText();
    const int lines = CountOccurrences(shipped, "\n");
    run = Rebuild(shipped + extraBlock + extraBlock);
    EXPECT_NE(run.err.find("GlShaderMgr::AllocateShdrInfo: Duplicated shader code block name "
                           "`extraBlock'.\n     Error on line " +
                           std::to_string(lines + 4) + " of Vantrel.glsl.\n"),
              std::string::npos)
        << run.err;
    EXPECT_TRUE(run.result.gouraudRebuilt && run.result.phongRebuilt)
        << "the blocks before the error still build";
}

// One edited save and what has to come of it. `edit` is a plain function pointer, so the lambdas
// in the table can capture nothing and have to work from the shipped text they are given.
struct OutcomeCase {
    const char* name;
    std::string (*edit)(const std::string& shipped);
    bool gouraudRebuilt;
    bool phongRebuilt;
    // A non-empty text need only occur somewhere in the output; "" is the stricter case and
    // demands that nothing is printed at all.
    const char* printed;  // part of stdout + stderr, or ""
};

// The two flags in each row are Gouraud first, then Phong. They differ where a save breaks a block
// that just one of the programs is built from.
const OutcomeCase kOutcomes[] = {
    {"Unchanged", [](const std::string& s) { return s; }, true, true, ""},
    {"PhongFragmentSyntaxError",
     [](const std::string& s) {
         return AfterVersion(s, "fragmentShader_PhongPhong", "float x = ;");
     },
     true, false,
     "   Above errors from compiling: fragmentShader_PhongPhong, calcPhongLighting, "
     "applyTextureMap.\n"},
    {"GouraudVertexSyntaxError",
     [](const std::string& s) {
         return AfterVersion(s, "vertexShader_PhongGouraud", "float x = ;");
     },
     false, true,
     "   Above errors from compiling: vertexShader_PhongGouraud, calcPhongLighting.\n"},
    {"PhongLinkFailure", WithPhongLinkFailure, true, false, "ERROR: Shader program link failed!\n"},
    {"Empty", [](const std::string&) { return std::string(); }, false, false,
     "GlShaderMgr::LoadShaderSource: File contained no #beginglsl line!\n     Error on line 1 of "
     "Vantrel.glsl.\n"},
    {"Binary",
     [](const std::string&) {
         // Bytes from a generator with a fixed start value, so a failure can be repeated exactly.
         // The top byte of `x` is taken because the low bits of such a generator repeat after a
         // short cycle.
         std::string bytes;
         unsigned int x = 12345u;
         for (int i = 0; i < 4096; i++) {
             x = x * 1103515245u + 12345u;
             bytes += static_cast<char>(x >> 24);
         }
         return bytes;
     },
     false, false, "File contained no #beginglsl line!"},
    {"MissingEndLine",
     [](const std::string& s) {
         // Cuts out the first #endglsl line after the start of this block, newline included. The
         // block is then still open when the next #beginglsl arrives, which is the error expected
         // here.
         const std::size_t begin = s.find("#beginglsl vertexshader vertexShader_PhongPhong");
         const std::size_t end = s.find("#endglsl", begin);
         return s.substr(0, end) + s.substr(s.find('\n', end) + 1);
     },
     false, false, "Unexpected #beginglsl while reading source code."},
    {"CrlfLineEnds",
     [](const std::string& s) {
         std::string crlf;
         for (char c : s) {
             crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
         }
         return crlf;
     },
     true, true, ""},
    {"NulByteInPhongFragment",
     [](const std::string& s) {
         // The length 9 is given because the text holds a NUL: seven characters of `float x`, the
         // NUL and the semicolon. Built from the literal alone, the string would end after the
         // seventh character and the NUL would not reach the shader.
         return AfterVersion(s, "fragmentShader_PhongPhong", std::string("float x\0;", 9));
     },
     true, false, "ERROR::Shader compilation failed!\n"},
    {"SixMegabyteCommentLine",
     [](const std::string& s) {
         // 6u << 20 is 6,291,456 characters on a single line. As a comment it changes nothing in
         // the shader, so both programs must build silently in spite of the size.
         return AfterVersion(s, "fragmentShader_PhongPhong", "// " + std::string(6u << 20, 'x'));
     },
     true, true, ""},
};

// Takes SetUp from the fixture, so each row of the table starts from two working programs and not
// from what the row before it left.
class RebuildOutcomeTest : public LightingRebuildTest,
                           public testing::WithParamInterface<OutcomeCase> {};

// A program whose new build fails goes on drawing with its old version,
// shaders and all; a replaced one is deleted with its shaders; whatever
// the new build made and nothing uses is deleted too.
TEST_P(RebuildOutcomeTest, TakesUpWhatBuiltAndKeepsTheRest)
{
    const OutcomeCase& c = GetParam();
    const unsigned int oldGouraud = PhongPrograms.gouraudProgram;
    const unsigned int oldPhong = PhongPrograms.phongProgram;
    // Read before the rebuild, because a program that has been deleted can no longer be asked for
    // its shaders.
    const std::vector<unsigned int> oldGouraudShaders = AttachedShaders(oldGouraud);
    const std::vector<unsigned int> oldPhongShaders = AttachedShaders(oldPhong);
    ASSERT_EQ(oldGouraudShaders.size(), 2u);
    ASSERT_EQ(oldPhongShaders.size(), 2u);

    const RebuildRun run = Rebuild(c.edit(ShippedShaderText()));
    EXPECT_EQ(run.result.gouraudRebuilt, c.gouraudRebuilt);
    EXPECT_EQ(run.result.phongRebuilt, c.phongRebuilt);
    EXPECT_NE((run.out + run.err).find(c.printed), std::string::npos) << run.out << run.err;
    // Searching for "" succeeds in any output, so the check above says nothing for the silent
    // cases; this one does.
    if (*c.printed == '\0') {
        EXPECT_EQ(run.out + run.err, "");
    }
    // No edit in the table changes the members of a uniform block, and a failed build must leave
    // the layout alone, so the answer is the same for all rows.
    EXPECT_FALSE(run.result.layoutChanged);

    // The vectors are held by reference; they are locals of the test and outlive this array.
    const struct {
        unsigned int oldProgram;
        unsigned int nowProgram;
        const std::vector<unsigned int>& oldShaders;
        bool rebuilt;
    } programs[] = {{oldGouraud, PhongPrograms.gouraudProgram, oldGouraudShaders, c.gouraudRebuilt},
                    {oldPhong, PhongPrograms.phongProgram, oldPhongShaders, c.phongRebuilt}};
    for (const auto& p : programs) {
        EXPECT_NE(p.nowProgram, 0u);
        // Both directions count: a rebuilt program must have a new name, and a failed one must
        // keep its old name. The two lines of checks after it then tie the life of the old program
        // and its shaders to the same flag.
        EXPECT_EQ(p.nowProgram != p.oldProgram, p.rebuilt);
        EXPECT_EQ(glIsProgram(p.oldProgram) != GL_FALSE, !p.rebuilt) << "program " << p.oldProgram;
        for (unsigned int shader : p.oldShaders) {
            EXPECT_EQ(glIsShader(shader) != GL_FALSE, !p.rebuilt) << "shader " << shader;
        }
        // Starts as false so that a query that fails cannot pass for a linked program.
        GLint linked = GL_FALSE;
        glGetProgramiv(p.nowProgram, GL_LINK_STATUS, &linked);
        EXPECT_EQ(linked, GL_TRUE);
    }
    ExpectAllDeleted(run.result);
    // Failed compiles and links made objects too: all of them are gone,
    // so only the two programs in use and their four shaders remain of
    // what the start-up and the rebuild made.
    for (unsigned int program : run.result.deletedPrograms) {
        EXPECT_NE(program, PhongPrograms.gouraudProgram);
        EXPECT_NE(program, PhongPrograms.phongProgram);
    }
    // The Gouraud program has to be the current one after each rebuild, whether it was replaced or
    // kept. A replaced program left current would survive its deletion.
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(static_cast<unsigned int>(current), PhongPrograms.gouraudProgram);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The name in each row becomes the last part of the test's name. gtest accepts letters, digits and
// underscores there and wants each name once, so new rows have to keep to that.
INSTANTIATE_TEST_SUITE_P(Saves, RebuildOutcomeTest, testing::ValuesIn(kOutcomes),
                         [](const testing::TestParamInfo<OutcomeCase>& testCase) {
                             return std::string(testCase.param.name);
                         });

// The objects a failed build makes are not in PhongPrograms: only the
// deletion lists know them. Without their deletion, each failed save would
// leave a shader (failed compile) or a program (failed link) behind.
TEST_F(LightingRebuildTest, ObjectsOfAFailedBuildAreDeleted)
{
    const RebuildRun compileFailure =
        Rebuild(AfterVersion(ShippedShaderText(), "fragmentShader_PhongPhong", "float x = ;"));
    // The failed fragment shader, the unused new Phong vertex shader, and
    // the replaced Gouraud program's two shaders.
    EXPECT_EQ(compileFailure.result.deletedShaders.size(), 4u);
    EXPECT_EQ(compileFailure.result.deletedPrograms.size(), 1u) << "the replaced Gouraud program";

    // This rebuild starts from the state the first one left: the Gouraud program it replaces is
    // the one made a moment ago, while the Phong program is still the start-up one.
    const RebuildRun linkFailure = Rebuild(WithPhongLinkFailure(ShippedShaderText()));
    EXPECT_EQ(linkFailure.result.deletedPrograms.size(), 2u)
        << "the replaced Gouraud program and the Phong program that did not link";
    ExpectAllDeleted(compileFailure.result);
    ExpectAllDeleted(linkFailure.result);
}

// Uniform locations, block bindings and uniform values belong to one linked program and do not
// pass to its successor. The test therefore asks GL about the new programs and compares the
// answers with what PhongPrograms stores.
TEST_F(LightingRebuildTest, NewProgramsGetTheirBindingsLocationsAndNoTexture)
{
    const unsigned int oldGouraud = PhongPrograms.gouraudProgram;
    const RebuildRun run = Rebuild(ShippedShaderText());
    ASSERT_TRUE(run.result.gouraudRebuilt && run.result.phongRebuilt);
    ASSERT_NE(PhongPrograms.gouraudProgram, oldGouraud);

    const struct {
        unsigned int program;
        const PhongProgramLocations& loc;
    } programs[] = {{PhongPrograms.gouraudProgram, PhongPrograms.gouraud},
                    {PhongPrograms.phongProgram, PhongPrograms.phong}};
    for (const auto& p : programs) {
        EXPECT_EQ(p.loc.projectionMatrixLoc, glGetUniformLocation(p.program, "projectionMatrix"));
        EXPECT_EQ(p.loc.modelviewMatrixLoc, glGetUniformLocation(p.program, "modelviewMatrix"));
        EXPECT_EQ(p.loc.applyTextureLoc, glGetUniformLocation(p.program, "applyTexture"));
        // The comparisons above would also hold if both sides were -1, the answer for a uniform
        // that is not active. This rules that out for one uniform that has to be there.
        EXPECT_NE(p.loc.modelviewMatrixLoc, -1);
        // After linking, a block sits at binding point 0 unless the shader says otherwise, so the
        // 1 for `phLightArray` is the value that shows whether the bindings were set up again.
        const struct {
            const char* block;
            GLint binding;
        } blocks[] = {{"phGlobal", 0}, {"phLightArray", 1}};
        for (const auto& b : blocks) {
            const GLuint index = glGetUniformBlockIndex(p.program, b.block);
            ASSERT_NE(index, GL_INVALID_INDEX);
            GLint binding = -1;
            glGetActiveUniformBlockiv(p.program, index, GL_UNIFORM_BLOCK_BINDING, &binding);
            EXPECT_EQ(binding, b.binding) << b.block;
        }
        // Starts at -1, so that the 0 expected below has to come from GL and not from a query that
        // did nothing.
        GLint applyTexture = -1;
        glGetUniformiv(p.program, p.loc.applyTextureLoc, &applyTexture);
        EXPECT_EQ(applyTexture, 0);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(LightingRebuildTest, UnchangedLayoutLeavesTheBufferAsItIs)
{
    const unsigned int buffer = PhongPrograms.uniformBuffer;
    // A fixed byte pattern in place of real light data: an upload or new storage would disturb it,
    // and the comparison of all bytes would show that even though the buffer name stays the same.
    FillUniformBuffer(0xA5);
    const std::vector<unsigned char> before = ReadUniformBuffer();
    // The added space makes the text differ without touching any block, so both programs are
    // replaced while the layout compares equal.
    const RebuildRun run = Rebuild(Replaced(ShippedShaderText(), "void main()", "void main( )"));
    EXPECT_TRUE(run.result.gouraudRebuilt && run.result.phongRebuilt);
    EXPECT_FALSE(run.result.layoutChanged);
    EXPECT_EQ(PhongPrograms.uniformBuffer, buffer);
    EXPECT_EQ(ReadUniformBuffer(), before) << "nothing was remade or uploaded";
}

TEST_F(LightingRebuildTest, LayoutChangeGivesNewStorageUnderTheSameName)
{
    // A copy taken before the rebuild, since the rebuild changes PhongPrograms in place.
    const PhongProgramsData before = PhongPrograms;
    const RebuildRun run = Rebuild(WithPaddedGlobalBlock(ShippedShaderText()));
    ASSERT_TRUE(run.result.gouraudRebuilt && run.result.phongRebuilt) << run.out << run.err;
    EXPECT_TRUE(run.result.layoutChanged);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(PhongPrograms.uniformBuffer, before.uniformBuffer);
    // The padding is one vec4, 16 bytes, ahead of the other members. The block therefore grows by
    // 16 and each member moves by 16: one that stood at offset 32 is now at 48.
    EXPECT_EQ(PhongPrograms.layout.globalBlockSize, before.layout.globalBlockSize + 16);
    for (int m = 0; m < phNumGlobalMembers; m++) {
        EXPECT_EQ(PhongPrograms.layout.globalOffsets[m], before.layout.globalOffsets[m] + 16)
            << "member " << m;
    }
    EXPECT_EQ(PhongPrograms.layout.lightStride, before.layout.lightStride);
    // glBindBufferRange accepts just those offsets for uniform buffers that are multiples of this
    // value. The start of the light array thus depends on the driver as well as on the block size
    // and cannot be written here as a fixed number.
    GLint alignment = 1;
    glGetIntegerv(GL_UNIFORM_BUFFER_OFFSET_ALIGNMENT, &alignment);
    EXPECT_EQ(PhongPrograms.layout.lightArrayOffset,
              LightArrayOffsetFor(PhongPrograms.layout.globalBlockSize, alignment));
    EXPECT_EQ(UniformBufferSize(),
              PhongPrograms.layout.lightArrayOffset + PhongPrograms.layout.lightArraySize);

    // A binding made with glBindBufferRange keeps its own start and size, and new storage under
    // the same buffer name does not adjust them. Both points have to be bound again after a layout
    // change, or the shaders would read the old ranges.
    const struct {
        GLuint point;
        GLint64 start;
        GLint64 size;
    } ranges[] = {{0, 0, PhongPrograms.layout.globalBlockSize},
                  {1, PhongPrograms.layout.lightArrayOffset, PhongPrograms.layout.lightArraySize}};
    for (const auto& r : ranges) {
        GLint bound = 0;
        // No range starts at or has a size of -1, so a query that wrote nothing would be noticed.
        GLint64 start = -1;
        GLint64 size = -1;
        glGetIntegeri_v(GL_UNIFORM_BUFFER_BINDING, r.point, &bound);
        glGetInteger64i_v(GL_UNIFORM_BUFFER_START, r.point, &start);
        glGetInteger64i_v(GL_UNIFORM_BUFFER_SIZE, r.point, &size);
        EXPECT_EQ(static_cast<unsigned int>(bound), PhongPrograms.uniformBuffer);
        EXPECT_EQ(start, r.start) << "point " << r.point;
        EXPECT_EQ(size, r.size) << "point " << r.point;
    }

    // Uploads follow the new offsets.
    PhGlobalData global;
    global.NumLights = 3;
    global.Upload();
    // Index 1 is the offset of NumLights. Finding the 3 there shows that Upload takes its offsets
    // from the new layout and not from those of the start-up build.
    EXPECT_EQ(WordAt(ReadUniformBuffer(), PhongPrograms.layout.globalOffsets[1]), 3u);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Both programs read one buffer, so they have to agree on its layout, and the Gouraud program
// decides it. The new Phong program compiles and links here, yet it has to be turned down because
// its block is 16 bytes larger.
TEST_F(LightingRebuildTest, PhongProgramWithAnotherLayoutIsRefused)
{
    const unsigned int oldPhong = PhongPrograms.phongProgram;
    const PhongProgramsData before = PhongPrograms;
    const RebuildRun run = Rebuild(WithPhongOnlyPadding(ShippedShaderText()));
    EXPECT_TRUE(run.result.gouraudRebuilt);
    EXPECT_FALSE(run.result.phongRebuilt);
    EXPECT_FALSE(run.result.layoutChanged) << "the Gouraud program's layout did not change";
    // Exactly one: the refused program is reported, while the kept one still fits the buffer and
    // gives no reason for a second message.
    EXPECT_EQ(CountOccurrences(run.err, kLayoutMessage), 1) << run.err;
    EXPECT_EQ(PhongPrograms.phongProgram, oldPhong);
    EXPECT_TRUE(glIsProgram(oldPhong));
    EXPECT_EQ(PhongPrograms.layout.globalBlockSize, before.layout.globalBlockSize);
    // The refused program is among the deleted ones.
    EXPECT_EQ(run.result.deletedPrograms.size(), 2u) << "old Gouraud and refused Phong";
    ExpectAllDeleted(run.result);
}

// The new layout comes with the Gouraud program; the Phong program that
// failed and is kept was built for the old one, which the console says.
TEST_F(LightingRebuildTest, KeptPhongProgramOfAnotherLayoutIsReported)
{
    const unsigned int oldPhong = PhongPrograms.phongProgram;
    // The padding reaches both programs, but the syntax error stops the Phong one. The buffer
    // moves to the padded layout while the old Phong program still expects the shipped one.
    const RebuildRun run = Rebuild(AfterVersion(WithPaddedGlobalBlock(ShippedShaderText()),
                                                "fragmentShader_PhongPhong", "float x = ;"));
    EXPECT_TRUE(run.result.gouraudRebuilt);
    EXPECT_FALSE(run.result.phongRebuilt);
    EXPECT_TRUE(run.result.layoutChanged);
    EXPECT_EQ(PhongPrograms.phongProgram, oldPhong);
    EXPECT_EQ(CountOccurrences(run.err, kLayoutMessage), 1) << run.err;

    // Said again at the next reload that keeps it, until a save builds a
    // Phong program of the buffer's layout.
    const RebuildRun again = Rebuild(AfterVersion(WithPaddedGlobalBlock(ShippedShaderText()),
                                                  "fragmentShader_PhongPhong", "float y = ;"));
    // The buffer already has the padded layout from the save before, so nothing changes this time.
    // The message must therefore depend on the kept program's mismatch and not on a layout change.
    EXPECT_FALSE(again.result.layoutChanged);
    EXPECT_EQ(CountOccurrences(again.err, kLayoutMessage), 1) << again.err;
    const RebuildRun fixed = Rebuild(WithPaddedGlobalBlock(ShippedShaderText()));
    EXPECT_TRUE(fixed.result.phongRebuilt);
    EXPECT_EQ(fixed.err, "");
}

// The fragment colour becomes a constant, so the lighting result no longer reaches the output.
// Such a program must be taken up like any other, without the layout message.
TEST_F(LightingRebuildTest, PhongProgramWithoutTheBlocksFitsAnyLayout)
{
    const RebuildRun run = Rebuild(Replaced(
        ShippedShaderText(), "    fragColor = applyTextureMap(vec4(color, 1.0), texCoords);",
        "    fragColor = vec4(1.0, 0.0, 1.0, 1.0);"));
    EXPECT_TRUE(run.result.gouraudRebuilt && run.result.phongRebuilt) << run.out << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_FALSE(run.result.layoutChanged);
}

TEST_F(LightingRebuildTest, WithoutGouraudProgramTheLayoutFollowsPhong)
{
    const std::string brokenGouraud =
        AfterVersion(ShippedShaderText(), "vertexShader_PhongGouraud", "float x = ;");
    // A start-up build and not a rebuild: a rebuild would keep the working Gouraud program from
    // SetUp, and the case without one would not arise.
    BuildLightingFromText(brokenGouraud);
    ASSERT_EQ(PhongPrograms.gouraudProgram, 0u);
    ASSERT_NE(PhongPrograms.phongProgram, 0u);
    DrainGlErrors();
    const int startSize = PhongPrograms.layout.globalBlockSize;
    // With no Gouraud program, a size above 0 can come from the Phong program's block alone.
    ASSERT_GT(startSize, 0);

    const RebuildRun run = Rebuild(WithPaddedGlobalBlock(brokenGouraud));
    EXPECT_FALSE(run.result.gouraudRebuilt);
    EXPECT_TRUE(run.result.phongRebuilt);
    EXPECT_TRUE(run.result.layoutChanged);
    EXPECT_EQ(PhongPrograms.layout.globalBlockSize, startSize + 16);

    // Fixing the Gouraud program takes it up, and its layout with it.
    const RebuildRun fixed = Rebuild(ShippedShaderText());
    EXPECT_TRUE(fixed.result.gouraudRebuilt && fixed.result.phongRebuilt);
    EXPECT_TRUE(fixed.result.layoutChanged);
    EXPECT_EQ(PhongPrograms.layout.globalBlockSize, startSize);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Many saves in a row, some broken: every object that ever drew and was
// replaced is gone, the last save's programs draw, and no GL error is left.
TEST_F(LightingRebuildTest, StormOfRebuildsLeavesOnlyTheProgramsInUse)
{
    const std::string shipped = ShippedShaderText();
    // Seven saves used in turn: good, broken in one program, padded, empty and cut short. The last
    // is a complete #beginglsl line of 50 characters with nothing after it, so its block is never
    // closed.
    const std::vector<std::string> saves = {
        shipped,
        AfterVersion(shipped, "fragmentShader_PhongPhong", "float x = ;"),
        WithPaddedGlobalBlock(shipped),
        std::string(),
        AfterVersion(shipped, "vertexShader_PhongGouraud", "float x = ;"),
        WithPhongOnlyPadding(shipped),
        std::string("#beginglsl vertexshader vertexShader_PhongGouraud\n", 50),
    };
    std::set<unsigned int> seenPrograms;
    std::set<unsigned int> seenShaders;
    for (int i = 0; i < 200; i++) {
        // Save 199 is forced to the shipped text. By the plain rotation it would be entry 199 % 7
        // = 3, the empty file, and the run would not end on a good build.
        const RebuildRun run =
            Rebuild(i == 199 ? shipped : saves[static_cast<std::size_t>(i) % saves.size()]);
        // Checked after each save, while the lists still describe the latest deletions.
        ExpectAllDeleted(run.result);
        for (unsigned int program : {PhongPrograms.gouraudProgram, PhongPrograms.phongProgram}) {
            seenPrograms.insert(program);
            for (unsigned int shader : AttachedShaders(program)) {
                seenShaders.insert(shader);
            }
        }
        // ASSERT and not EXPECT, so the run stops at the first save that leaves an error and the
        // message names it.
        ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "after save " << i;
    }
    const std::set<unsigned int> inUse = {PhongPrograms.gouraudProgram, PhongPrograms.phongProgram};
    std::set<unsigned int> inUseShaders;
    for (unsigned int program : inUse) {
        for (unsigned int shader : AttachedShaders(program)) {
            inUseShaders.insert(shader);
        }
    }
    EXPECT_EQ(inUseShaders.size(), 4u);
    // GL may give a freed name to a later object, so an old name may rightly be alive again. Being
    // alive is therefore compared with being in use, for each name seen.
    for (unsigned int program : seenPrograms) {
        EXPECT_EQ(glIsProgram(program) != GL_FALSE, inUse.count(program) == 1) << program;
    }
    for (unsigned int shader : seenShaders) {
        EXPECT_EQ(glIsShader(shader) != GL_FALSE, inUseShaders.count(shader) == 1) << shader;
    }
    // The padded save changes the size of the buffer again and again during the run. At the end it
    // must fit the last layout exactly, with the light array as its final part.
    EXPECT_EQ(UniformBufferSize(),
              PhongPrograms.layout.lightArrayOffset + PhongPrograms.layout.lightArraySize);
    EXPECT_EQ(PhongPrograms.layout.lightStride * phMaxNumLights,
              PhongPrograms.layout.lightArraySize);
}

// Names alive in GL among 1..`highest`: shaders and programs.
struct AliveNames {
    std::set<unsigned int> shaders;
    std::set<unsigned int> programs;
};

// GL offers no list of its objects, so each name is tried in turn. glIsShader and glIsProgram
// raise no error for unknown names, and 0 is left out because it names no object. Shaders and
// programs share one set of names, so no name lands in both sets.
AliveNames AliveUpTo(unsigned int highest)
{
    AliveNames alive;
    for (unsigned int name = 1; name <= highest; name++) {
        if (glIsShader(name)) {
            alive.shaders.insert(name);
        }
        if (glIsProgram(name)) {
            alive.programs.insert(name);
        }
    }
    return alive;
}

// Start-up, then a good file, a compile error, a link error and a good
// file again: after each build every shader and program name that GL
// accepts (up to the highest any build made) is a program that draws, a
// shader attached to one, or a shader the registry holds. No orphan.
TEST_F(LightingRebuildTest, NoBuildLeavesAnObjectThatNothingHolds)
{
    // Whatever this process made before the start-up build is not ours.
    const unsigned int probe = glCreateProgram();
    glDeleteProgram(probe);
    // Includes what SetUp built. The extra 64 names catch objects that lie above the probe, which
    // happens when the probe was given a freed lower name.
    const AliveNames before = AliveUpTo(probe + 64);
    BuildLightingFromShippedFile();

    const std::string shipped = ShippedShaderText();
    const std::vector<std::string> saves = {
        shipped,
        AfterVersion(shipped, "fragmentShader_PhongPhong", "float x = ;"),
        WithPhongLinkFailure(shipped),
        shipped,
    };
    unsigned int highest = probe;
    // Raises `highest` to the largest name seen. It captures by reference, so the calls in the
    // loop below widen the search range from build to build.
    const auto note = [&highest](const std::vector<unsigned int>& names) {
        for (unsigned int name : names) {
            highest = std::max(highest, name);
        }
    };
    // One round more than there are saves: round 0 looks at the start-up build, and round i at the
    // state after saves[i - 1].
    for (std::size_t i = 0; i <= saves.size(); i++) {
        SCOPED_TRACE(i == 0 ? std::string("start-up") : "save " + std::to_string(i));
        if (i > 0) {
            const RebuildRun run = Rebuild(saves[i - 1]);
            // Deleted names count too. They show how high this build's names went, and a leaked
            // object may well lie just beneath them.
            note(run.result.deletedPrograms);
            note(run.result.deletedShaders);
        }
        std::set<unsigned int> heldShaders;
        for (unsigned int program : {PhongPrograms.gouraudProgram, PhongPrograms.phongProgram}) {
            note({program});
            for (unsigned int shader : AttachedShaders(program)) {
                heldShaders.insert(shader);
                note({shader});
            }
        }
        // Shaders in the registry may stay alive without being attached to a program. An entry of
        // 0 does no harm, since the search starts at 1.
        for (int r = 0; r < GlShaderMgr::NumShdrInfos(); r++) {
            heldShaders.insert(GlShaderMgr::GetShdrInfo(r)->shaderObject);
        }
        // The margin lets the search find a leaked object that no list mentions and that has a
        // higher name than all known ones: with `highest` at 40, names 1 to 104 are tried.
        const AliveNames alive = AliveUpTo(highest + 64);
        for (unsigned int shader : alive.shaders) {
            if (before.shaders.count(shader) == 0) {
                EXPECT_EQ(heldShaders.count(shader), 1u) << "orphan shader " << shader;
            }
        }
        for (unsigned int program : alive.programs) {
            if (before.programs.count(program) == 0) {
                EXPECT_TRUE(program == PhongPrograms.gouraudProgram ||
                            program == PhongPrograms.phongProgram)
                    << "orphan program " << program;
            }
        }
        // Holds after the failed saves as well, because the earlier program then stays in place.
        EXPECT_NE(PhongPrograms.gouraudProgram, 0u);
        EXPECT_NE(PhongPrograms.phongProgram, 0u);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
