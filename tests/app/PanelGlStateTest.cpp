// The desktop panel in the scene's GL context: drawing it leaves every GL
// state the scene relies on as it was, so the frame after a panel frame is
// the frame the demo draws without a panel, pixel for pixel. Skipped in a
// build without Dear ImGui.
#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/AppState.h"
#include "app/Scene.h"
#include "app/params/PanelPlatform.h"
#include "tests/app/SceneTestSetup.h"
#include "tests/support/ConsoleCapture.h"

namespace {

// Writes the GL state as text, one named line per value, so that two snapshots compare as plain
// strings and a failed comparison shows which line changed. It only queries GL, so taking a
// snapshot does not disturb what it records.
std::string GlStateText()
{
    std::ostringstream out;
    const auto integer = [&](const char* name, GLenum e) {
        // A query fills one, two or four of these slots; the rest stay zero, so the text is
        // repeatable: program 5 gives "program 5 0 0 0".
        GLint v[4] = {0, 0, 0, 0};
        glGetIntegerv(e, v);
        out << name << " " << v[0] << " " << v[1] << " " << v[2] << " " << v[3] << "\n";
    };
    const auto enabled = [&](const char* name, GLenum e) {
        out << name << " " << (glIsEnabled(e) ? "on" : "off") << "\n";
    };
    integer("program", GL_CURRENT_PROGRAM);
    integer("vertex array", GL_VERTEX_ARRAY_BINDING);
    integer("array buffer", GL_ARRAY_BUFFER_BINDING);
    integer("uniform buffer", GL_UNIFORM_BUFFER_BINDING);
    integer("polygon mode", GL_POLYGON_MODE);
    integer("viewport", GL_VIEWPORT);
    integer("scissor box", GL_SCISSOR_BOX);
    integer("active texture", GL_ACTIVE_TEXTURE);
    // This binding belongs to the active texture unit, so it is comparable only together with the
    // line before.
    integer("texture 2d", GL_TEXTURE_BINDING_2D);
    integer("depth func", GL_DEPTH_FUNC);
    integer("blend src", GL_BLEND_SRC_RGB);
    integer("blend dst", GL_BLEND_DST_RGB);
    integer("front face", GL_FRONT_FACE);
    integer("cull face mode", GL_CULL_FACE_MODE);
    enabled("depth test", GL_DEPTH_TEST);
    enabled("cull face", GL_CULL_FACE);
    enabled("blend", GL_BLEND);
    enabled("scissor test", GL_SCISSOR_TEST);
    enabled("stencil test", GL_STENCIL_TEST);
    return out.str();
}

std::vector<unsigned char> ReadFrame()
{
    // Four bytes per pixel: 800 * 600 * 4 = 1,920,000, with no padding between rows.
    std::vector<unsigned char> rgba(800 * 600 * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 800, 600, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

class PanelGlStateTest : public SceneStartTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(SceneStartTest::SetUp());
        // The console output is captured so that the skip message can give the reason.
        const ConsoleOutput printed = ConsoleOutputOf([&] { panel = StartPanel(window); });
        if (!panel) {
            GTEST_SKIP() << "this build has no panel: " << printed.err;
        }
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown after a skip too, so this call also happens when StartPanel
        // returned false.
        EndPanel();
        SceneStartTest::TearDown();
    }
    bool panel = false;
};

TEST_F(PanelGlStateTest, DrawingThePanelLeavesTheScenesGlStateAndNextFrameAsTheyWere)
{
    // Both polygon modes are tried, since a panel that always left the same one behind would pass
    // with just one of them.
    for (bool filled : {false, true}) {
        SCOPED_TRACE(filled ? "filled" : "outlines");
        glPolygonMode(GL_FRONT_AND_BACK, filled ? GL_FILL : GL_LINE);
        fillMode = filled;
        // The two scene frames must show the same moment to match byte for byte.
        animationOn = false;
        DrawSceneFrame();
        const std::vector<unsigned char> scene = ReadFrame();
        const std::string before = GlStateText();

        DrawPanel();
        EXPECT_EQ(GlStateText(), before);
        // Without this check, a panel that drew nothing would pass the state comparison.
        EXPECT_NE(ReadFrame(), scene) << "the panel was not drawn";
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

        DrawSceneFrame();
        EXPECT_EQ(ReadFrame(), scene) << "the frame after the panel differs";
    }
}

}  // namespace
