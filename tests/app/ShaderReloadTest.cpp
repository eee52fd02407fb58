// Reloads of the shader text in the scene as the demo sets it up: the one
// line each reload prints, and everything the keys set carrying over to the
// new programs (projection, model-view location, records after a layout
// change), down to the same pixels.
#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AppState.h"
#include "app/Scene.h"
#include "app/ViewProjection.h"
#include "app/live/ShaderReload.h"
#include "lighting/PhongPrograms.h"
#include "tests/app/SceneTestSetup.h"
#include "tests/support/ConsoleCapture.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/ShaderTextEdits.h"
#include "tests/support/TestFiles.h"

namespace {

// Passes the text straight to the reload, so no file and no watch take part. The captured output
// goes back to the caller, which may check it or drop it.
ConsoleOutput Reload(const std::string& text)
{
    return ConsoleOutputOf([&] { ReloadShaderText(text); });
}

// Draws one frame and returns its RGBA bytes, 800 * 600 * 4 = 1920000 of them. The size is fixed,
// so a test that compares pictures must leave the framebuffer at the 800x600 of set-up.
std::vector<unsigned char> DrawAndRead()
{
    DrawSceneFrame();
    std::vector<unsigned char> pixels(800 * 600 * 4);
    // Rows must follow each other without padding for the picture to fill the vector exactly.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 800, 600, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

class ShaderReloadTest : public SceneStartTest {
protected:
    // The shipped text goes back in before the base class restores the scene. That restore makes
    // no new GL objects, so by itself it would leave the next test with broken or padded programs.
    void TearDown() override
    {
        if (window != nullptr) {
            Reload(ShippedShaderText());
            // GL keeps an error until it is asked for, so one left here would show up in the next
            // test's glGetError check.
            DrainGlErrors();
        }
        SceneStartTest::TearDown();
    }
};

struct ReloadLineCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    std::string (*edit)(const std::string&);
    const char* line;
};

// One row for each outcome: both programs build, only one does, or none does. A program that fails
// to build is kept in its earlier form, and the line has to name it.
const ReloadLineCase kReloadLines[] = {
    {"BothBuild", [](const std::string& s) { return s; },
     "Vantrel.glsl reloaded: Gouraud and Phong programs rebuilt.\n"},
    {"PhongBroken",
     [](const std::string& s) {
         // An initialiser without an expression is a syntax error. It goes into one shader only,
         // so the other program must still build.
         return AfterVersion(s, "fragmentShader_PhongPhong", "float broken = ;");
     },
     "Vantrel.glsl reloaded: Gouraud program rebuilt, Phong program kept.\n"},
    {"GouraudBroken",
     [](const std::string& s) {
         return AfterVersion(s, "vertexShader_PhongGouraud", "float broken = ;");
     },
     "Vantrel.glsl reloaded: Phong program rebuilt, Gouraud program kept.\n"},
    {"Empty", [](const std::string&) { return std::string(); },
     "Vantrel.glsl reloaded: no program rebuilt, both kept.\n"},
};

class ReloadLineTest : public ShaderReloadTest,
                       public testing::WithParamInterface<ReloadLineCase> {};

TEST_P(ReloadLineTest, PrintsExactlyOneReloadLineAfterTheBuildMessages)
{
    const ConsoleOutput printed = Reload(GetParam().edit(ShippedShaderText()));
    const std::string line = GetParam().line;
    // Guards the substr below: with shorter output the unsigned subtraction would wrap around and
    // substr would throw.
    ASSERT_GE(printed.out.size(), line.size());
    EXPECT_EQ(printed.out.substr(printed.out.size() - line.size()), line) << printed.out;
    // The comparison above only proves how the output ends. Counting the prefix shows that no
    // second reload line stands among the build messages.
    int reloadLines = 0;
    for (std::size_t at = printed.out.find("Vantrel.glsl reloaded:"); at != std::string::npos;
         at = printed.out.find("Vantrel.glsl reloaded:", at + 1)) {
        reloadLines++;
    }
    EXPECT_EQ(reloadLines, 1);
    EXPECT_EQ(printed.out.find("OpenGL ERROR"), std::string::npos);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// What gtest prints of a case: its name, not its bytes.
void PrintTo(const ReloadLineCase& c, std::ostream* os)
{
    *os << c.name;
}

// The names become part of the test names, so gtest needs them unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Lines, ReloadLineTest, testing::ValuesIn(kReloadLines),
                         [](const testing::TestParamInfo<ReloadLineCase>& testCase) {
                             return std::string(testCase.param.name);
                         });

TEST_F(ShaderReloadTest, UnreadableLineIsExact)
{
    EXPECT_EQ(CapturedStdoutOf([] { ReportShaderFileUnreadable(); }),
              "Vantrel.glsl cannot be read: the current programs are kept.\n");
}

// A new layout moves every member: the records the keys changed must be
// in the new places, and the new programs must have the projection of the
// current framebuffer size.
TEST_F(ShaderReloadTest, NewLayoutCarriesTheRecordsAndTheProjection)
{
    gouraudSelected = false;
    // The selected program and its model-view location go together. Setting the flag by hand means
    // setting the location too.
    activeModelviewLoc = PhongPrograms.phong.modelviewMatrixLoc;
    // A size other than the 800x600 of set-up, so a reload that went back to the start projection
    // would fail: at 640x400 the first matrix element is 20 / 9.6, not 2.5.
    OnFramebufferResize(window, 640, 400);
    globalSettings.EnableSpecular = false;
    globalSettings.Upload();
    lights[1].IsEnabled = false;
    PlaceLights();
    const int oldNumLightsOffset = GlobalMemberOffset(1);

    const ConsoleOutput printed = Reload(WithPaddedGlobalBlock(ShippedShaderText()));
    ASSERT_EQ(printed.out, "Vantrel.glsl reloaded: Gouraud and Phong programs rebuilt.\n");
    // Without a moved member, the old bytes in their old places would satisfy the checks below.
    ASSERT_NE(GlobalMemberOffset(1), oldNumLightsOffset) << "the layout did change";

    // The words are read at offsets asked for after the reload. A true flag is held as all bits
    // set and a false one as 0. EnableAmbient was not touched and shows that unchanged members
    // move as well.
    EXPECT_EQ(UniformBufferWord(GlobalMemberOffset(1)), 4u) << "NumLights";
    EXPECT_EQ(UniformBufferWord(GlobalMemberOffset(6)), 0u) << "EnableSpecular";
    EXPECT_EQ(UniformBufferWord(GlobalMemberOffset(5)), 0xFFFFFFFFu) << "EnableAmbient";
    EXPECT_EQ(UniformBufferFloat(GlobalMemberOffset(0)), 0.1f) << "GlobalAmbientColor";
    // Only light 1 was switched off, so a record written to the wrong light's place shows as a
    // wrong flag or position.
    for (int k = 0; k < kNumLights; k++) {
        EXPECT_EQ(UniformBufferWord(LightMemberOffset(k, 0)), k == 1 ? 0u : 0xFFFFFFFFu)
            << "light " << k;
        EXPECT_EQ(UniformBufferFloat(LightMemberOffset(k, 4)),
                  static_cast<float>(lights[k].Position.x))
            << "light " << k;
    }
    // Locations belong to one linked program, so the stored one has to be taken again from the
    // rebuilt program.
    EXPECT_EQ(activeModelviewLoc, PhongPrograms.phong.modelviewMatrixLoc);

    ExpectProgramsHoldTheProjection();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Two cases are enough to draw with each program once and in each polygon mode once.
struct PictureCase {
    const char* name;
    bool phong;
    bool fill;
};

const PictureCase kPictures[] = {
    {"GouraudOutlines", false, false},
    {"PhongFilled", true, true},
};

class SamePictureTest : public ShaderReloadTest, public testing::WithParamInterface<PictureCase> {};

// Reloading the same text (and a text that only moves the layout) draws
// the very same pixels: nothing the frame uses was lost on the way.
TEST_P(SamePictureTest, ReloadDrawsTheSamePixels)
{
    gouraudSelected = !GetParam().phong;
    activeModelviewLoc = GetParam().phong ? PhongPrograms.phong.modelviewMatrixLoc
                                          : PhongPrograms.gouraud.modelviewMatrixLoc;
    fillMode = GetParam().fill;
    // fillMode is only the application's record; GL's own polygon mode has to be set to match it.
    glPolygonMode(GL_FRONT_AND_BACK, fillMode ? GL_FILL : GL_LINE);
    // A moving scene would change the pixels between two frames whatever the reload did.
    animationOn = false;
    const std::vector<unsigned char> before = DrawAndRead();

    // The picture from before any reload is the reference for both texts. The second pass also
    // goes from the shipped layout to the padded one.
    for (const std::string& text :
         {ShippedShaderText(), WithPaddedGlobalBlock(ShippedShaderText())}) {
        Reload(text);
        const std::vector<unsigned char> after = DrawAndRead();
        // Counting the differing bytes makes a failure print one number instead of two whole
        // pictures.
        std::size_t differing = 0;
        for (std::size_t i = 0; i < before.size(); i++) {
            differing += before[i] != after[i] ? 1 : 0;
        }
        EXPECT_EQ(differing, 0u);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// What gtest prints of a case: its name, not its bytes.
void PrintTo(const PictureCase& c, std::ostream* os)
{
    *os << c.name;
}

INSTANTIATE_TEST_SUITE_P(Pictures, SamePictureTest, testing::ValuesIn(kPictures),
                         [](const testing::TestParamInfo<PictureCase>& testCase) {
                             return std::string(testCase.param.name);
                         });

}  // namespace
