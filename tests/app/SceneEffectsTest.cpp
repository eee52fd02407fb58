// The one writer of every value, in the scene's real GL context: the
// parameter table starts where a freshly started demo stands; each key of
// the keyboard and the table's entry for the same value reach the same
// state and the same GL (culling, polygon mode, program, meshes, uniform
// buffer); the view set through the table places the lights as the arrow
// keys do; a light the table moved stays there through arrow keys; key F
// keeps a panel's change of the surface's material; and the demo's reset
// undoes keys and table alike.
#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "app/AppState.h"
#include "app/FloorAndSurface.h"
#include "app/Keyboard.h"
#include "app/Scene.h"
#include "app/ViewProjection.h"
#include "app/params/Parameters.h"
#include "lighting/PhongPrograms.h"
#include "tests/app/SceneTestSetup.h"
#include "tests/support/GlBufferReadback.h"

namespace {

// Seventeen significant digits tell any two different doubles apart. Observed compares values as
// text, so fewer digits could hide a difference in the last bits.
std::string Describe(const ParamValue& v)
{
    std::ostringstream out;
    out.precision(17);
    out << v.v[0];
    if (v.shape == ParamValue::Shape::Triple) {
        out << " " << v.v[1] << " " << v.v[2];
    }
    return out.str();
}

// Stricter than comparing numbers: 0.0 and -0.0 count as different, and a NaN equals its own copy.
// All components are compared, including those that a flag or scalar does not use.
bool SameBits(const ParamValue& a, const ParamValue& b)
{
    return a.shape == b.shape && std::memcmp(a.v, b.v, sizeof a.v) == 0;
}

GLint BufferBytes(GLenum target, unsigned int buffer)
{
    // The index buffer binding belongs to the bound vertex array. Without unbinding it first, the
    // query for an element buffer would replace the index buffer of whichever mesh was bound last.
    glBindVertexArray(0);
    glBindBuffer(target, buffer);
    GLint bytes = 0;
    glGetBufferParameteriv(target, GL_BUFFER_SIZE, &bytes);
    return bytes;
}

// Everything a change of a value may reach, read through the table's list
// and from GL, one line per item so that a failure names what differs.
std::string Observed()
{
    std::ostringstream out;
    for (int i = 0; i < NumParameters(); i++) {
        out << ParameterAt(i).name << " " << Describe(ParameterValueAt(i)) << "\n";
    }
    out << "surfaceMaterial.UseFresnel " << surfaceMaterial.UseFresnel << "\n";
    out << "activeModelviewLoc " << activeModelviewLoc << "\n";
    out << "GL_CULL_FACE " << (glIsEnabled(GL_CULL_FACE) == GL_TRUE) << "\n";
    // Two elements, because GL may answer this query with a front and a back mode.
    GLint mode[2] = {0, 0};
    glGetIntegerv(GL_POLYGON_MODE, mode);
    out << "GL_POLYGON_MODE " << mode[0] << "\n";
    out << "floor and surface buffers " << BufferBytes(GL_ARRAY_BUFFER, sceneVbo[kFloorMesh]) << " "
        << BufferBytes(GL_ELEMENT_ARRAY_BUFFER, sceneEbo[kSurfaceMesh]) << "\n";
    out << "sphere and cylinder slices " << sphereMesh.GetNumSlices() << " "
        << cylinderMesh.GetNumSlices() << "\n";
    // The buffer is read as integers, so the floats in it are compared bit by bit with no rounding
    // in the printing.
    const std::vector<unsigned int> words = ReadBufferAs<unsigned int>(PhongPrograms.uniformBuffer);
    for (std::size_t i = 0; i < words.size(); i++) {
        out << "uniform word " << i << " " << words[i] << "\n";
    }
    return out.str();
}

class SceneEffectsTest : public SceneStartTest {
protected:
    // Calls the key callback directly, so the key's whole effect is done when this returns and no
    // window events need polling.
    void Press(int key, int mods = 0) { OnKey(window, key, 0, GLFW_PRESS, mods); }

    // Unlike Press, this may leave a GL effect waiting. Tests that look at GL afterwards must
    // first draw a frame or apply the marked changes.
    void Set(const std::string& name, const ParamValue& value)
    {
        std::string reason;
        ASSERT_TRUE(SetParameter(name, value, reason)) << name << ": " << reason;
    }

    ParamValue Get(const std::string& name)
    {
        ParamValue value;
        EXPECT_TRUE(GetParameter(name, value)) << name;
        return value;
    }

    // The eye-space place of light k as the uniform buffer holds it.
    Vec3d UploadedPosition(int k)
    {
        // The components are 4-byte floats, so y and z lie 4 and 8 bytes after x. Widening them to
        // double is exact, and a caller has to round its expected value to float before comparing.
        const int at = LightMemberOffset(k, phPositionMember);
        return Vec3d(UniformBufferFloat(at), UniformBufferFloat(at + 4),
                     UniformBufferFloat(at + 8));
    }
};

// The table's start values are compared by bits with those read from a freshly started demo, so a
// start value that is merely close fails.
TEST_F(SceneEffectsTest, EveryStartValueIsWhatAFreshlyStartedDemoHolds)
{
    const FreshDemo& fresh = FreshlyStartedDemo();
    // Asserted because the loop uses the table's index for both lists.
    ASSERT_EQ(static_cast<int>(fresh.parameters.size()), NumParameters());
    for (int i = 0; i < NumParameters(); i++) {
        EXPECT_TRUE(SameBits(ParameterAt(i).start, fresh.parameters[static_cast<std::size_t>(i)]))
            << ParameterAt(i).name << ": table " << Describe(ParameterAt(i).start) << ", demo "
            << Describe(fresh.parameters[static_cast<std::size_t>(i)]);
    }
}

// A key, and the table's entry set to the value the key gives it.
struct KeyAndEntry {
    const char* what;
    int key;
    // GLFW modifier bits. M and X appear both with and without Shift, as two rows on the same
    // entry.
    int mods;
    const char* entry;
};

// Each row must change its entry from the start state. One that does not trips the ASSERT in the
// test below, which ends the test before the later rows are tried.
const KeyAndEntry kKeysAndEntries[] = {
    {"1", GLFW_KEY_1, 0, "lights[0].enabled"},
    {"2", GLFW_KEY_2, 0, "lights[1].enabled"},
    {"3", GLFW_KEY_3, 0, "lights[2].enabled"},
    {"4", GLFW_KEY_4, 0, "lights[3].enabled"},
    {"A", GLFW_KEY_A, 0, "shading.ambient"},
    {"C", GLFW_KEY_C, 0, "shading.culling"},
    {"D", GLFW_KEY_D, 0, "shading.diffuse"},
    {"E", GLFW_KEY_E, 0, "shading.emissive"},
    {"F", GLFW_KEY_F, 0, "shading.fresnel"},
    {"Shift+H", GLFW_KEY_H, GLFW_MOD_SHIFT, "shading.halfway"},
    {"Shift+M", GLFW_KEY_M, GLFW_MOD_SHIFT, "shading.meshResolution"},
    {"M", GLFW_KEY_M, 0, "shading.meshResolution"},
    {"P", GLFW_KEY_P, 0, "shading.gouraud"},
    {"R", GLFW_KEY_R, 0, "view.animation"},
    {"S", GLFW_KEY_S, 0, "shading.specular"},
    {"V", GLFW_KEY_V, 0, "shading.localViewer"},
    {"W", GLFW_KEY_W, 0, "shading.fill"},
    {"Shift+X", GLFW_KEY_X, GLFW_MOD_SHIFT, "view.animationSpeed"},
    {"X", GLFW_KEY_X, 0, "view.animationSpeed"},
    {"Right", GLFW_KEY_RIGHT, 0, "view.azimuth"},
    {"Left", GLFW_KEY_LEFT, 0, "view.azimuth"},
    {"Up", GLFW_KEY_UP, 0, "view.elevation"},
    {"Down", GLFW_KEY_DOWN, 0, "view.elevation"},
};

// The key acts inside its callback; the table's set waits for the frame.
// Either way the same state and the same GL come out, because both call
// the same effect.
TEST_F(SceneEffectsTest, EachKeyAndItsTableEntryReachTheSameEffect)
{
    for (const KeyAndEntry& c : kKeysAndEntries) {
        SCOPED_TRACE(c.what);
        RestoreSceneStart(window);
        const ParamValue before = Get(c.entry);
        Press(c.key, c.mods);
        EXPECT_FALSE(SceneChangesPending()) << "a key waits for no frame";
        // The value is read back from the table instead of being written in the list above, so the
        // test needs no knowledge of step sizes or of which way a key toggles.
        const ParamValue after = Get(c.entry);
        ASSERT_FALSE(SameBits(before, after)) << "the key changed nothing";
        const std::string byKey = Observed();

        // Back to the start before the second half. Without this the entry would already hold the
        // value, and setting it would prove nothing.
        RestoreSceneStart(window);
        Set(c.entry, after);
        // R and X change only the animation's state, so for them nothing needs to be waiting.
        EXPECT_TRUE(SceneChangesPending() || c.key == GLFW_KEY_R || c.key == GLFW_KEY_X)
            << "a GL effect waits for the frame";
        // Applies the waiting changes on their own, without drawing a frame.
        ApplyMarkedSceneChanges();
        EXPECT_EQ(Observed(), byKey);
    }
}

TEST_F(SceneEffectsTest, AViewSetThroughTheTablePlacesTheLightsAsTheArrowKeysDo)
{
    // The many presses build up the angles step by step. The table then receives the two resulting
    // doubles in one go and has to place the lights identically.
    for (int i = 0; i < 37; i++) {
        Press(GLFW_KEY_RIGHT);
    }
    for (int i = 0; i < 12; i++) {
        Press(GLFW_KEY_UP);
    }
    const ParamValue azimuth = Get("view.azimuth");
    const ParamValue elevation = Get("view.elevation");
    const std::vector<unsigned char> byKeys = ReadBufferBytes(PhongPrograms.uniformBuffer);

    RestoreSceneStart(window);
    Set("view.azimuth", azimuth);
    Set("view.elevation", elevation);
    // The frame applies the two waiting angles; read before it, the buffer could still hold the
    // lights of the start view.
    DrawSceneFrame();
    const std::vector<unsigned char> byTable = ReadBufferBytes(PhongPrograms.uniformBuffer);
    ASSERT_EQ(byTable.size(), byKeys.size());
    for (int k = 0; k < kNumLights; k++) {
        // Position and spot direction are the light members compared here, three components each,
        // for each light.
        for (int member : {phPositionMember, phSpotDirectionMember}) {
            for (int c = 0; c < 3; c++) {
                const int at = LightMemberOffset(k, member) + 4 * c;
                // Compared as raw words, so even a difference in the last bit of a float fails;
                // the float values serve only the message.
                EXPECT_EQ(WordAt(byTable, at), WordAt(byKeys, at))
                    << "light " << k << " member " << member << " component " << c << ": "
                    << FloatAt(byTable, at) << " != " << FloatAt(byKeys, at);
            }
        }
    }
}

TEST_F(SceneEffectsTest, ALightMovedThroughTheTableStaysPutInTheWorldThroughArrowKeys)
{
    // Both points are in world coordinates. The uniform buffer holds eye coordinates, which change
    // with each turn of the view although the lights stay put.
    const Vec3d point(2.0, 3.0, 2.5);
    const Vec3d spot(-1.5, 5.0, 1.0);
    Set("lights[1].position", ParamValue::Triple(point.x, point.y, point.z));
    Set("lights[3].position", ParamValue::Triple(spot.x, spot.y, spot.z));
    // The arrows before the frame that applies the table's change, and
    // after it.
    Press(GLFW_KEY_RIGHT);
    // The view has turned while the two positions were still waiting, so the frame must convert
    // them with the turned view, not with the one in force when they were set.
    DrawSceneFrame();
    // These presses come after the positions were applied. Each must work from the new world
    // places; falling back on the start places would move the lights back.
    Press(GLFW_KEY_UP);
    Press(GLFW_KEY_LEFT);
    Press(GLFW_KEY_LEFT);
    DrawSceneFrame();
    // Light 0 was not moved and is expected at its start place, which shows that moving two lights
    // leaves another one alone.
    const struct {
        int light;
        Vec3d world;
    } moved[] = {{1, point}, {3, spot}, {0, Vec3d(-5.0, 7.0, 0.0)}};
    for (const auto& m : moved) {
        SCOPED_TRACE(testing::Message() << "light " << m.light);
        const Vec3d expected = viewMatrix.TransformPoint(m.world);
        const Vec3d got = UploadedPosition(m.light);
        // Exact equality is meant: the expected double is rounded to float just as the buffer
        // stores it.
        EXPECT_EQ(got.x, static_cast<float>(expected.x));
        EXPECT_EQ(got.y, static_cast<float>(expected.y));
        EXPECT_EQ(got.z, static_cast<float>(expected.z));
    }
    // The table must still give the world position that was set, not the eye coordinates derived
    // from it.
    EXPECT_TRUE(SameBits(Get("lights[1].position"), ParamValue::Triple(point.x, point.y, point.z)));
}

TEST_F(SceneEffectsTest, FresnelKeyKeepsEveryPanelChangeOfTheSurfaceMaterial)
{
    const ParamValue emissive = ParamValue::Triple(0.1, 0.2, 0.3);
    const ParamValue specular = ParamValue::Triple(0.25, 0.5, 0.75);
    const ParamValue exponent = ParamValue::Scalar(7.0);
    Set("materials.surface.emissive", emissive);
    Set("materials.surface.specular", specular);
    Set("materials.surface.exponent", exponent);
    DrawSceneFrame();
    // The first press turns Fresnel on and the second turns it off. Both directions are checked,
    // since either could overwrite the material with its start values.
    for (int press = 1; press <= 2; press++) {
        SCOPED_TRACE(testing::Message() << "press " << press);
        Press(GLFW_KEY_F);
        EXPECT_EQ(surfaceMaterial.UseFresnel, press == 1);
        EXPECT_TRUE(SameBits(Get("materials.surface.emissive"), emissive));
        EXPECT_TRUE(SameBits(Get("materials.surface.specular"), specular));
        EXPECT_TRUE(SameBits(Get("materials.surface.exponent"), exponent));
        // Diffuse was not set in this test, so it must keep its start value beside the three
        // changed fields.
        EXPECT_EQ(surfaceMaterial.DiffuseColor.x, 1.0) << "the untouched field as it started";
    }
}

TEST_F(SceneEffectsTest, TheDemosResetUndoesKeysAndTableAlike)
{
    for (int key : {GLFW_KEY_W, GLFW_KEY_C, GLFW_KEY_P, GLFW_KEY_S, GLFW_KEY_2, GLFW_KEY_F,
                    GLFW_KEY_RIGHT, GLFW_KEY_UP, GLFW_KEY_M}) {
        Press(key, GLFW_MOD_SHIFT);
    }
    Set("materials.floor.diffuse", ParamValue::Triple(0.0, 1.0, 0.0));
    Set("lights[0].position", ParamValue::Triple(1.0, 2.0, 3.0));
    Set("view.zoom", ParamValue::Scalar(2.0));
    Set("shading.globalAmbient", ParamValue::Triple(0.5, 0.5, 0.5));
    DrawSceneFrame();
    // Set after the last frame on purpose, so that the reset meets a change still waiting. If the
    // reset left it marked, a later frame would still have work to do from before the reset.
    Set("shading.halfway", ParamValue::Flag(true));  // still waiting for a frame

    ResetDemoToStart();
    EXPECT_FALSE(SceneChangesPending());
    for (int i = 0; i < NumParameters(); i++) {
        EXPECT_TRUE(SameBits(ParameterValueAt(i), ParameterAt(i).start)) << ParameterAt(i).name;
    }
    EXPECT_FALSE(surfaceMaterial.UseFresnel);
    // The table had set this green component to 1.0 above.
    EXPECT_EQ(floorMaterial.DiffuseColor.y, 0.4);
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    GLint mode[2] = {0, 0};
    glGetIntegerv(GL_POLYGON_MODE, mode);
    EXPECT_EQ(mode[0], GL_LINE);
    EXPECT_EQ(activeModelviewLoc, PhongPrograms.gouraud.modelviewMatrixLoc);
    // The start view is computed afresh and compared entry by entry without tolerance, so the
    // reset must give exactly the matrix of the start angles, with no rounding left over from the
    // turns.
    const Mat4d startView = ViewMatrixFor(kStartCamAzimuth, kStartCamElevation);
    for (int i = 0; i < 16; i++) {
        EXPECT_EQ(viewMatrix.m[i], startView.m[i]) << "view matrix entry " << i;
    }
    EXPECT_EQ(sphereMesh.GetNumSlices(), 4);
    // At mesh resolution 4 the floor has 5 by 5 vertices of 12 bytes each, 300 bytes in all. A
    // buffer left over from the finer mesh would be larger.
    EXPECT_EQ(BufferBytes(GL_ARRAY_BUFFER, sceneVbo[kFloorMesh]), 12 * 5 * 5);
    EXPECT_TRUE(ReadBufferBytes(PhongPrograms.uniformBuffer) == FreshlyStartedDemo().uniformBuffer)
        << "the uniform buffer as set-up left it";
    // At 800 by 600 this entry is 20 / 8 = 2.5 at zoom 1, while the zoom of 2 set above had made
    // it 5.
    EXPECT_EQ(projMatrix.m[0], ProjectionFor(800, 600).m[0]) << "zoom 1 again";
    // Each program holds its own copy of the projection, so a correct projMatrix alone does not
    // show that the reset reached them.
    ExpectProgramsHoldTheProjection();
}

}  // namespace
