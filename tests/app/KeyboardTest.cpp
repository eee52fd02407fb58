// Every key through OnKey in the scene's real GL context: what it changes
// in the application state and in what GL holds (culling, polygon mode,
// the uniform buffer, the program of the next frame, the mesh buffers,
// the window's close flag), and nothing else; then the edge cases of the
// angles, the mesh resolution, the halfway vector and the animation step.
#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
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
#include "math/Angles.h"
#include "tests/app/SceneTestSetup.h"

namespace {

// Checks keys by comparing two snapshots: one captured from the scene after the key, and one
// predicted from the snapshot before it. A case edits only the value its key should change,
// DeriveGlSide works out what GL and the copied records must then hold, and the two are compared
// as text. A side effect the prediction does not have therefore fails the test. The state lives in
// globals and in the GL context, so loops that need independent cases call RestoreSceneStart
// first. Capturing draws a frame, which moves a running animation on. Later tests repeat keys up
// to the limits and then press random ones.
constexpr double kElevationLimit = 1.5207963267948965;
// The scene keeps its angles in radians and the table shows degrees, so an expected angle has to
// be written in both.
constexpr double kDegreesPerRadian = 180.0 / kPi;
// A flag that is on reads back from the uniform buffer as a word with every bit set, not as 1.
constexpr std::uint32_t kTrueWord = 0xFFFFFFFFu;

std::uint32_t Word(bool flag)
{
    return flag ? kTrueWord : 0u;
}

// Reads the size GL itself holds for the buffer. It leaves the buffer bound and no vertex array
// bound, so a caller must not count on its earlier bindings.
GLint BufferBytes(GLenum target, unsigned int buffer)
{
    // An element buffer binding would land in whatever vertex array is bound.
    glBindVertexArray(0);
    glBindBuffer(target, buffer);
    GLint bytes = 0;
    glGetBufferParameteriv(target, GL_BUFFER_SIZE, &bytes);
    return bytes;
}

// What the keys may change, on the CPU side and as GL holds it. The
// values are the parameter table's list (every entry, in its order) and the
// few things no entry holds; compared as text, one line per item, so a
// failure names what differs.
struct Snapshot {
    // The position in this list is the entry's index in the parameter table, which is what At
    // relies on.
    std::vector<ParamValue> params;
    // The view's angles in radians, as the scene keeps them: the table's
    // degrees would not give back the last bit.
    double azimuth, elevation;
    // Copies kept in the material and the global settings of values the table also has; a key that
    // updates only one of the two shows up as a difference.
    bool surfaceFresnel, useHalfway;
    int activeModelviewLoc;
    // GL and window.
    bool glCullFace;
    int glPolygonMode;
    std::uint32_t globalWords[6];  // LocalViewer .. UseHalfwayVector
    std::uint32_t lightEnabledWords[4];
    // The position in view space as uploaded, so it changes with the camera although the light
    // stays where it is in the world.
    float light0Position[3];
    float spotDirection[3];
    // Filled from the program that is current after a frame has been drawn, since a key press
    // alone need not bind it.
    GLint programOfNextFrame;
    GLint floorVertexBytes, floorElementBytes, surfaceVertexBytes, surfaceElementBytes;
    int sphereSlices, cylinderSlices;
    bool windowShouldClose;

    // Returns a reference into params, so the list must be filled first. An unknown name is
    // recorded as a failure and falls back to entry 0, which avoids a negative index and lets the
    // test finish.
    ParamValue& At(const char* name)
    {
        const int index = FindParameter(name);
        EXPECT_GE(index, 0) << name;
        return params[static_cast<std::size_t>(index < 0 ? 0 : index)];
    }
    bool Flag(const char* name) { return At(name).IsOn(); }
    double Number(const char* name) { return At(name).v[0]; }
    // Replaces the whole value with a new flag, so it suits only entries that are switches.
    void SetFlag(const char* name, bool on) { At(name) = ParamValue::Flag(on); }
    void SetNumber(const char* name, double x) { At(name) = ParamValue::Scalar(x); }

    std::string Describe() const
    {
        std::ostringstream out;
        // Seventeen significant digits tell any two different doubles apart, so equal text means
        // equal values and not merely close ones.
        out.precision(17);
        for (std::size_t i = 0; i < params.size(); i++) {
            out << ParameterAt(static_cast<int>(i)).name << " " << params[i].v[0];
            // Flags and single numbers use only the first component; the other two are printed
            // just for triples.
            if (params[i].shape == ParamValue::Shape::Triple) {
                out << " " << params[i].v[1] << " " << params[i].v[2];
            }
            out << "\n";
        }
        out << "camAzimuth " << azimuth << "\ncamElevation " << elevation
            << "\nsurfaceMaterial.UseFresnel " << surfaceFresnel << "\nUseHalfwayVector "
            << useHalfway << "\nactiveModelviewLoc " << activeModelviewLoc;
        out << "\nGL_CULL_FACE " << glCullFace << "\nGL_POLYGON_MODE " << glPolygonMode;
        for (int k = 0; k < 6; k++) {
            out << "\nglobal word " << 2 + k << " " << globalWords[k];
        }
        for (int k = 0; k < 4; k++) {
            out << "\nlight " << k << " IsEnabled word " << lightEnabledWords[k];
        }
        // Nine digits do the same for the floats read back from the uniform buffer.
        out.precision(9);
        out << "\nlight 0 position " << light0Position[0] << " " << light0Position[1] << " "
            << light0Position[2] << "\nspot direction " << spotDirection[0] << " "
            << spotDirection[1] << " " << spotDirection[2] << "\nprogram of next frame "
            << programOfNextFrame << "\nfloor buffers " << floorVertexBytes << " "
            << floorElementBytes << "\nsurface buffers " << surfaceVertexBytes << " "
            << surfaceElementBytes << "\nsphere slices " << sphereSlices << "\ncylinder slices "
            << cylinderSlices << "\nwindow should close " << windowShouldClose << "\n";
        return out.str();
    }
};

Snapshot Capture(GLFWwindow* window)
{
    // The braces zero the plain members, so nothing undefined can reach the text.
    Snapshot s{};
    for (int i = 0; i < NumParameters(); i++) {
        s.params.push_back(ParameterValueAt(i));
    }
    // A frame advances the animation: the phase is the animation's, not a
    // key's.
    s.At("view.animationPhase") = ParamValue::Scalar(0.0);
    s.azimuth = camAzimuth;
    s.elevation = camElevation;
    s.surfaceFresnel = surfaceMaterial.UseFresnel;
    s.useHalfway = globalSettings.UseHalfwayVector;
    s.activeModelviewLoc = activeModelviewLoc;

    s.glCullFace = glIsEnabled(GL_CULL_FACE) == GL_TRUE;
    // Some contexts return separate front and back modes for this query, so there is room for two
    // values; only the first is kept.
    GLint modes[2] = {0, 0};
    glGetIntegerv(GL_POLYGON_MODE, modes);
    s.glPolygonMode = modes[0];
    for (int k = 0; k < 6; k++) {
        // Counts on the six flags having consecutive member numbers from phLocalViewerMember on,
        // in the order in which DeriveGlSide lists them.
        s.globalWords[k] = UniformBufferWord(GlobalMemberOffset(phLocalViewerMember + k));
    }
    for (int k = 0; k < 4; k++) {
        s.lightEnabledWords[k] = UniformBufferWord(LightMemberOffset(k, phIsEnabledMember));
    }
    for (int c = 0; c < 3; c++) {
        // The offset is in bytes, so component c lies 4 * c behind the start of the vector.
        s.light0Position[c] = UniformBufferFloat(LightMemberOffset(0, phPositionMember) + 4 * c);
        s.spotDirection[c] =
            UniformBufferFloat(LightMemberOffset(3, phSpotDirectionMember) + 4 * c);
    }
    // Index 0 is the floor and index 1 the surface, for the vertex and the element buffers alike.
    s.floorVertexBytes = BufferBytes(GL_ARRAY_BUFFER, sceneVbo[0]);
    s.floorElementBytes = BufferBytes(GL_ELEMENT_ARRAY_BUFFER, sceneEbo[0]);
    s.surfaceVertexBytes = BufferBytes(GL_ARRAY_BUFFER, sceneVbo[1]);
    s.surfaceElementBytes = BufferBytes(GL_ELEMENT_ARRAY_BUFFER, sceneEbo[1]);
    s.sphereSlices = sphereMesh.GetNumSlices();
    s.cylinderSlices = cylinderMesh.GetNumSlices();
    s.windowShouldClose = glfwWindowShouldClose(window) == GLFW_TRUE;
    // Last, as a frame advances the animation.
    DrawSceneFrame();
    // The frame leaves the program it drew with current, so this shows which one the key selected.
    glGetIntegerv(GL_CURRENT_PROGRAM, &s.programOfNextFrame);
    return s;
}

// What GL and the copies in the records must hold for the values of a
// snapshot: the key handler sends every change at once.
void DeriveGlSide(Snapshot& s)
{
    // Inputs are the table's values and the two angles in radians; the remaining members are
    // computed from them. Applied to an unchanged snapshot it must alter nothing, which is how
    // several tests check that the scene agrees with itself.
    const bool gouraud = s.Flag("shading.gouraud");
    s.surfaceFresnel = s.Flag("shading.fresnel");
    s.useHalfway = s.Flag("shading.halfway");
    s.glCullFace = s.Flag("shading.culling");
    s.glPolygonMode = s.Flag("shading.fill") ? GL_FILL : GL_LINE;
    // The order is that of the uniform block's members, not the order of the keys. Swapping two
    // entries would compare the wrong words.
    const bool flags[6] = {s.Flag("shading.localViewer"), s.Flag("shading.emissive"),
                           s.Flag("shading.diffuse"),     s.Flag("shading.ambient"),
                           s.Flag("shading.specular"),    s.useHalfway};
    for (int k = 0; k < 6; k++) {
        s.globalWords[k] = Word(flags[k]);
    }
    const char* const enabled[4] = {"lights[0].enabled", "lights[1].enabled", "lights[2].enabled",
                                    "lights[3].enabled"};
    for (int k = 0; k < 4; k++) {
        s.lightEnabledWords[k] = Word(s.Flag(enabled[k]));
    }
    const Mat4d view = ViewMatrixFor(s.azimuth, s.elevation);
    const ParamValue& world = s.At("lights[0].position");
    // A position is transformed as a point and so takes the view's translation along; the spot
    // direction below is only rotated.
    const Vec3d position = view.TransformPoint(Vec3d(world.v[0], world.v[1], world.v[2]));
    s.light0Position[0] = static_cast<float>(position.x);
    s.light0Position[1] = static_cast<float>(position.y);
    s.light0Position[2] = static_cast<float>(position.z);
    Vec3d spot = view.TransformDirection(Vec3d(0.0, -1.0, -0.5));
    // The vector (0, -1, -0.5) has length of about 1.118, so it must be normalised to match the
    // stored unit direction.
    spot.Normalize();
    s.spotDirection[0] = static_cast<float>(spot.x);
    s.spotDirection[1] = static_cast<float>(spot.y);
    s.spotDirection[2] = static_cast<float>(spot.z);
    s.activeModelviewLoc =
        gouraud ? PhongPrograms.gouraud.modelviewMatrixLoc : PhongPrograms.phong.modelviewMatrixLoc;
    s.programOfNextFrame =
        static_cast<GLint>(gouraud ? PhongPrograms.gouraudProgram : PhongPrograms.phongProgram);
    const GLint n = static_cast<GLint>(s.Number("shading.meshResolution"));
    // With n = 4 the floor has 5 * 5 = 25 vertices of 12 bytes, 300 in all.
    s.floorVertexBytes = 12 * (n + 1) * (n + 1);
    // With n = 4 this gives 8 * 4 * 5 = 160 bytes, the same as n rows of 2 * (n + 1) four-byte
    // indices.
    s.floorElementBytes = 8 * n * (n + 1);
    // One vertex more than n * n, at 24 bytes each: n = 4 gives 17 vertices and 408 bytes.
    s.surfaceVertexBytes = 24 * (n * n + 1);
    // With n = 4 this gives 4 * 4 * 9 = 144 bytes, or 36 four-byte indices.
    s.surfaceElementBytes = 4 * n * (2 * n + 1);
    s.sphereSlices = n;
    s.cylinderSlices = n;
}

// Calls the key handler directly with the scene's window, so no real keyboard input or event loop
// is involved.
class KeyTest : public SceneStartTest {
protected:
    // Presses the key and returns what the handler printed.
    std::string Press(int key, int mods = 0, int action = GLFW_PRESS)
    {
        return CapturedStdoutOf([&] { OnKey(window, key, 0, action, mods); });
    }

    // Calls the handler without capturing its output, which suits long runs; tests that care about
    // messages use Press.
    void PressTimes(int count, int key, int mods = 0)
    {
        for (int i = 0; i < count; i++) {
            OnKey(window, key, 0, GLFW_PRESS, mods);
        }
    }
};

struct KeyCase {
    const char* name;
    int key;
    int mods;
    // States only what the key means for the table, the angles or the close flag. What follows
    // from that for GL is left to DeriveGlSide, which must run after it.
    std::function<void(Snapshot&)> change;
};

// The view's angle as the scene keeps it and as the table shows it.
void Azimuth(Snapshot& s, double radians)
{
    s.azimuth = radians;
    // Uses one multiplication on purpose: the text shows 17 digits, so the expected degrees must
    // match the table's to the last bit.
    s.SetNumber("view.azimuth", radians * kDegreesPerRadian);
}

void Elevation(Snapshot& s, double radians)
{
    s.elevation = radians;
    s.SetNumber("view.elevation", radians * kDegreesPerRadian);
}

constexpr int kShift = GLFW_MOD_SHIFT;
// Modifiers that must make no difference: only Shift tells a capital from a small letter.
constexpr int kOtherMods = GLFW_MOD_CONTROL | GLFW_MOD_ALT | GLFW_MOD_SUPER;

// Each change is relative to the start state, where the resolution is 4, the azimuth 0, the
// elevation 0.25 and the animation step 0.001. Plain h expects no change because the halfway
// vector is already off there. Keys without a function are listed too, so that doing nothing is
// tested as well.
const KeyCase keyCases[] = {
    {"1", GLFW_KEY_1, 0, [](Snapshot& s) { s.SetFlag("lights[0].enabled", false); }},
    {"2", GLFW_KEY_2, 0, [](Snapshot& s) { s.SetFlag("lights[1].enabled", false); }},
    {"3", GLFW_KEY_3, kShift, [](Snapshot& s) { s.SetFlag("lights[2].enabled", false); }},
    {"4", GLFW_KEY_4, 0, [](Snapshot& s) { s.SetFlag("lights[3].enabled", false); }},
    {"a", GLFW_KEY_A, 0, [](Snapshot& s) { s.SetFlag("shading.ambient", false); }},
    {"C", GLFW_KEY_C, kShift, [](Snapshot& s) { s.SetFlag("shading.culling", false); }},
    {"d", GLFW_KEY_D, 0, [](Snapshot& s) { s.SetFlag("shading.diffuse", false); }},
    {"e", GLFW_KEY_E, 0, [](Snapshot& s) { s.SetFlag("shading.emissive", false); }},
    {"f", GLFW_KEY_F, 0, [](Snapshot& s) { s.SetFlag("shading.fresnel", true); }},
    {"H", GLFW_KEY_H, kShift, [](Snapshot& s) { s.SetFlag("shading.halfway", true); }},
    {"Ctrl+Alt+Super+Shift+H", GLFW_KEY_H, kShift | kOtherMods,
     [](Snapshot& s) { s.SetFlag("shading.halfway", true); }},
    {"Ctrl+h at the start", GLFW_KEY_H, GLFW_MOD_CONTROL, [](Snapshot&) {}},
    {"M", GLFW_KEY_M, kShift, [](Snapshot& s) { s.SetNumber("shading.meshResolution", 5); }},
    {"Ctrl+Shift+M", GLFW_KEY_M, kShift | GLFW_MOD_CONTROL,
     [](Snapshot& s) { s.SetNumber("shading.meshResolution", 5); }},
    {"m", GLFW_KEY_M, 0, [](Snapshot& s) { s.SetNumber("shading.meshResolution", 3); }},
    {"Alt+m", GLFW_KEY_M, GLFW_MOD_ALT,
     [](Snapshot& s) { s.SetNumber("shading.meshResolution", 3); }},
    {"p", GLFW_KEY_P, 0, [](Snapshot& s) { s.SetFlag("shading.gouraud", false); }},
    {"r", GLFW_KEY_R, 0, [](Snapshot& s) { s.SetFlag("view.animation", false); }},
    {"s", GLFW_KEY_S, 0, [](Snapshot& s) { s.SetFlag("shading.specular", false); }},
    {"v", GLFW_KEY_V, 0, [](Snapshot& s) { s.SetFlag("shading.localViewer", true); }},
    {"w", GLFW_KEY_W, 0, [](Snapshot& s) { s.SetFlag("shading.fill", true); }},
    {"X", GLFW_KEY_X, kShift,
     [](Snapshot& s) { s.SetNumber("view.animationSpeed", 0.001 * std::sqrt(2.0)); }},
    {"x", GLFW_KEY_X, 0,
     [](Snapshot& s) { s.SetNumber("view.animationSpeed", 0.001 * std::sqrt(0.5)); }},
    {"Ctrl+x", GLFW_KEY_X, GLFW_MOD_CONTROL,
     [](Snapshot& s) { s.SetNumber("view.animationSpeed", 0.001 * std::sqrt(0.5)); }},
    {"Escape", GLFW_KEY_ESCAPE, 0, [](Snapshot& s) { s.windowShouldClose = true; }},
    {"Right", GLFW_KEY_RIGHT, 0, [](Snapshot& s) { Azimuth(s, 0.01); }},
    {"Left", GLFW_KEY_LEFT, 0, [](Snapshot& s) { Azimuth(s, -0.01); }},
    {"Down", GLFW_KEY_DOWN, 0, [](Snapshot& s) { Elevation(s, 0.25 - 0.01); }},
    {"Up", GLFW_KEY_UP, kShift, [](Snapshot& s) { Elevation(s, 0.25 + 0.01); }},
    {"F5", GLFW_KEY_F5, 0, [](Snapshot&) {}},
    {"b", GLFW_KEY_B, 0, [](Snapshot&) {}},
    {"unknown key", GLFW_KEY_UNKNOWN, 0, [](Snapshot&) {}},
};

TEST_F(KeyTest, EachKeyChangesItsStateAndWhatGlHoldsAndNothingElse)
{
    // A held key arrives as repeats and must act just like a new press.
    for (int action : {GLFW_PRESS, GLFW_REPEAT}) {
        for (const KeyCase& c : keyCases) {
            SCOPED_TRACE(testing::Message()
                         << c.name << (action == GLFW_PRESS ? " pressed" : " repeated"));
            // Makes the cases independent: without it a key would start from what the one before
            // it left behind.
            RestoreSceneStart(window);
            Snapshot expected = Capture(window);
            Snapshot consistent = expected;
            DeriveGlSide(consistent);
            // Checks the prediction against the untouched scene first. If the two disagree here,
            // the fault lies in the start state or in the derivation, not in the key.
            ASSERT_EQ(expected.Describe(), consistent.Describe()) << "start state";
            c.change(expected);
            // Must follow the change, as it overwrites the GL side from the values just edited.
            DeriveGlSide(expected);

            EXPECT_EQ(Press(c.key, c.mods, action), "") << "no GL error";
            EXPECT_EQ(Capture(window).Describe(), expected.Describe());
        }
    }
}

TEST_F(KeyTest, ReleaseDoesNothing)
{
    for (const KeyCase& c : keyCases) {
        SCOPED_TRACE(c.name);
        RestoreSceneStart(window);
        // Captured anew for every key after the restore, so a key that acts on release is named by
        // its own trace.
        const std::string before = Capture(window).Describe();
        EXPECT_EQ(Press(c.key, c.mods, GLFW_RELEASE), "");
        EXPECT_EQ(Capture(window).Describe(), before);
    }
}

// Keys that change (or may change) a global setting send the whole
// block again: a block spoiled behind the handler's back comes back whole.
TEST_F(KeyTest, GlobalSettingKeysAndUnlistedKeysUploadTheWholeBlock)
{
    const int keys[] = {GLFW_KEY_A, GLFW_KEY_D, GLFW_KEY_E, GLFW_KEY_F,
                        GLFW_KEY_H, GLFW_KEY_S, GLFW_KEY_V, GLFW_KEY_F5};
    // The bytes form the word 0x5A5A5A5A, which is neither of the two flag words, so a flag that
    // was not sent again cannot pass by chance.
    std::vector<unsigned char> junk(static_cast<std::size_t>(PhongPrograms.layout.globalBlockSize),
                                    0x5A);
    for (int key : keys) {
        SCOPED_TRACE(testing::Message() << "key " << key);
        glBindBuffer(GL_UNIFORM_BUFFER, PhongPrograms.uniformBuffer);
        glBufferSubData(GL_UNIFORM_BUFFER, 0, PhongPrograms.layout.globalBlockSize, junk.data());
        Press(key);
        // The ambient colour and the number of lights are values none of these keys change;
        // finding them intact shows that the upload covers more than the one changed flag.
        EXPECT_EQ(UniformBufferFloat(GlobalMemberOffset(phGlobalAmbientColorMember)), 0.1f);
        EXPECT_EQ(UniformBufferWord(GlobalMemberOffset(phNumLightsMember)), 4u);
        // Read after the press and without restoring in between: the toggles pile up over the
        // loop, and the buffer has to match the settings as they are now.
        const bool flags[6] = {globalSettings.LocalViewer,    globalSettings.EnableEmissive,
                               globalSettings.EnableDiffuse,  globalSettings.EnableAmbient,
                               globalSettings.EnableSpecular, globalSettings.UseHalfwayVector};
        for (int k = 0; k < 6; k++) {
            EXPECT_EQ(UniformBufferWord(GlobalMemberOffset(phLocalViewerMember + k)),
                      Word(flags[k]));
        }
    }
}

// A light key and an arrow key send all four lights again.
TEST_F(KeyTest, LightAndArrowKeysUploadAllFourLights)
{
    // One light key and one arrow for each angle. The arrows count because the lights are stored
    // in view space and move with the camera.
    for (int key : {GLFW_KEY_2, GLFW_KEY_RIGHT, GLFW_KEY_DOWN}) {
        SCOPED_TRACE(testing::Message() << "key " << key);
        glBindBuffer(GL_UNIFORM_BUFFER, PhongPrograms.uniformBuffer);
        std::vector<unsigned char> junk(
            static_cast<std::size_t>(4 * PhongPrograms.layout.lightStride), 0x5A);
        // Spoils the whole array of four lights but leaves the global block in front of it alone.
        glBufferSubData(GL_UNIFORM_BUFFER, PhongPrograms.layout.lightArrayOffset,
                        4 * PhongPrograms.layout.lightStride, junk.data());
        Press(key);
        for (int k = 0; k < 4; k++) {
            EXPECT_EQ(UniformBufferWord(LightMemberOffset(k, phIsEnabledMember)),
                      Word(lights[k].IsEnabled));
            // Four bytes into the colour is its second component, hence the comparison with y.
            EXPECT_EQ(UniformBufferFloat(LightMemberOffset(k, phDiffuseColorMember) + 4),
                      static_cast<float>(lights[k].DiffuseColor.y));
            EXPECT_EQ(UniformBufferFloat(LightMemberOffset(k, phConstantAttenuationMember)), 1.0f);
        }
    }
}

TEST_F(KeyTest, TogglesComeBackAfterTwoPresses)
{
    // Captured once and never restored in the loop, so a key that fails to come back also spoils
    // the comparison for those after it.
    const std::string start = Capture(window).Describe();
    for (int key :
         {GLFW_KEY_1, GLFW_KEY_2, GLFW_KEY_3, GLFW_KEY_4, GLFW_KEY_A, GLFW_KEY_C, GLFW_KEY_D,
          GLFW_KEY_E, GLFW_KEY_F, GLFW_KEY_P, GLFW_KEY_R, GLFW_KEY_S, GLFW_KEY_V, GLFW_KEY_W}) {
        Press(key);
        // The second press has Shift, so it also shows that these keys treat a capital and a small
        // letter the same.
        Press(key, GLFW_MOD_SHIFT);
        EXPECT_EQ(Capture(window).Describe(), start) << "key " << key;
    }
}

TEST_F(KeyTest, EscapeSetsTheCloseFlagOfTheWindowGiven)
{
    ASSERT_FALSE(glfwWindowShouldClose(window));
    Press(GLFW_KEY_ESCAPE);
    EXPECT_TRUE(glfwWindowShouldClose(window));
    // A second Escape must leave the flag set and not toggle it back.
    Press(GLFW_KEY_ESCAPE, 0, GLFW_REPEAT);
    EXPECT_TRUE(glfwWindowShouldClose(window));
}

TEST_F(KeyTest, AzimuthWrapsPastHalfATurnBothWays)
{
    // 314 steps of 0.01 give 3.14, still below pi. One more gives 3.15, and 3.15 - 2 * pi is about
    // -3.1332.
    PressTimes(314, GLFW_KEY_RIGHT);
    EXPECT_GT(camAzimuth, 3.13);
    EXPECT_LE(camAzimuth, kPi);
    PressTimes(1, GLFW_KEY_RIGHT);
    EXPECT_NEAR(camAzimuth, -3.1332, 5e-5);
    EXPECT_GE(camAzimuth, -kPi);

    // Back to azimuth 0, so that the same count of steps reaches the other end.
    RestoreSceneStart(window);
    PressTimes(314, GLFW_KEY_LEFT);
    EXPECT_LT(camAzimuth, -3.13);
    EXPECT_GE(camAzimuth, -kPi);
    PressTimes(1, GLFW_KEY_LEFT);
    EXPECT_NEAR(camAzimuth, 3.1332, 5e-5);
    const Snapshot after = Capture(window);
    Snapshot expected = after;
    DeriveGlSide(expected);
    EXPECT_EQ(after.Describe(), expected.Describe()) << "the view and lights follow the wrap";
}

TEST_F(KeyTest, ElevationStopsExactlyAtItsLimits)
{
    // From 0.25, 127 steps give 1.52, just below the limit of about 1.5208. The next would give
    // 1.53 and is cut to the limit itself, so exact equality can be asked for.
    PressTimes(127, GLFW_KEY_UP);
    EXPECT_LT(camElevation, kElevationLimit);
    PressTimes(1, GLFW_KEY_UP);
    EXPECT_EQ(camElevation, kElevationLimit);
    PressTimes(5, GLFW_KEY_UP);
    EXPECT_EQ(camElevation, kElevationLimit);

    RestoreSceneStart(window);
    // The way down is longer because the start lies above zero: 0.25 - 177 * 0.01 = -1.52, and the
    // next step is cut.
    PressTimes(177, GLFW_KEY_DOWN);
    EXPECT_GT(camElevation, -kElevationLimit);
    PressTimes(1, GLFW_KEY_DOWN);
    EXPECT_EQ(camElevation, -kElevationLimit);
    PressTimes(5, GLFW_KEY_DOWN);
    EXPECT_EQ(camElevation, -kElevationLimit);
}

// Shrinks a buffer behind the handler's back: only a rebuild restores it.
void SpoilBuffer(GLenum target, unsigned int buffer)
{
    glBindVertexArray(0);
    glBindBuffer(target, buffer);
    // Four bytes is smaller than the buffers of any allowed resolution, so a skipped rebuild
    // cannot go unnoticed.
    glBufferData(target, 4, nullptr, GL_STATIC_DRAW);
}

TEST_F(KeyTest, MeshKeysRebuildAlsoAtTheirLimits)
{
    // The start is 4, so 75 presses give 79 and one more reaches the upper limit of 80.
    PressTimes(75, GLFW_KEY_M, GLFW_MOD_SHIFT);
    EXPECT_EQ(meshResolution, 79);
    PressTimes(1, GLFW_KEY_M, GLFW_MOD_SHIFT);
    EXPECT_EQ(meshResolution, 80);
    for (int limitPress = 0; limitPress < 2; limitPress++) {
        // One vertex and one element buffer, from different meshes; the lower limit below takes
        // the other two, so all four are covered.
        SpoilBuffer(GL_ARRAY_BUFFER, sceneVbo[0]);
        SpoilBuffer(GL_ELEMENT_ARRAY_BUFFER, sceneEbo[1]);
        EXPECT_EQ(Press(GLFW_KEY_M, GLFW_MOD_SHIFT), "");
        EXPECT_EQ(meshResolution, 80);
        // For n = 80 the floor has 12 * 81 * 81 = 78732 bytes, and the surface's elements take 4 *
        // 80 * 161 = 51520.
        EXPECT_EQ(BufferBytes(GL_ARRAY_BUFFER, sceneVbo[0]), 78732);
        EXPECT_EQ(BufferBytes(GL_ELEMENT_ARRAY_BUFFER, sceneEbo[1]), 51520);
    }
    EXPECT_EQ(sphereMesh.GetNumSlices(), 80);

    RestoreSceneStart(window);
    EXPECT_EQ(Press(GLFW_KEY_M), "");
    EXPECT_EQ(meshResolution, 3);
    SpoilBuffer(GL_ELEMENT_ARRAY_BUFFER, sceneEbo[0]);
    SpoilBuffer(GL_ARRAY_BUFFER, sceneVbo[1]);
    EXPECT_EQ(Press(GLFW_KEY_M), "");
    EXPECT_EQ(meshResolution, 3);
    EXPECT_EQ(BufferBytes(GL_ELEMENT_ARRAY_BUFFER, sceneEbo[0]), 8 * 3 * 4);
    // For n = 3 the surface has 3 * 3 + 1 = 10 vertices of 24 bytes.
    EXPECT_EQ(BufferBytes(GL_ARRAY_BUFFER, sceneVbo[1]), 24 * 10);
    EXPECT_EQ(cylinderMesh.GetNumSlices(), 3);
    EXPECT_EQ(CapturedStdoutOf([&] { Capture(window); }), "") << "the next frame draws cleanly";
}

TEST_F(KeyTest, ShiftHTwiceKeepsTheHalfwayVectorAndHTurnsItOff)
{
    Press(GLFW_KEY_H, GLFW_MOD_SHIFT);
    // The second press must not undo the first: Shift+H switches on and h switches off, and
    // neither toggles.
    Press(GLFW_KEY_H, GLFW_MOD_SHIFT);
    EXPECT_TRUE(halfwayOn);
    // The switch lives in three places: the application flag, the settings record and the uniform
    // buffer. All three have to agree after a press.
    EXPECT_TRUE(globalSettings.UseHalfwayVector);
    EXPECT_EQ(UniformBufferWord(GlobalMemberOffset(phUseHalfwayVectorMember)), kTrueWord);
    Press(GLFW_KEY_H);
    EXPECT_FALSE(halfwayOn);
    EXPECT_FALSE(globalSettings.UseHalfwayVector);
    EXPECT_EQ(UniformBufferWord(GlobalMemberOffset(phUseHalfwayVectorMember)), 0u);
    Press(GLFW_KEY_H);
    EXPECT_FALSE(halfwayOn);
    EXPECT_EQ(UniformBufferWord(GlobalMemberOffset(phUseHalfwayVectorMember)), 0u);
}

TEST_F(KeyTest, FasterThenSlowerComesBackUpToRounding)
{
    Press(GLFW_KEY_X, GLFW_MOD_SHIFT);
    Press(GLFW_KEY_X);
    // The factors sqrt(2) and sqrt(0.5) are both rounded, so the result lands next to 0.001 and
    // not on it. The exact comparison pins down the order and form of the arithmetic.
    EXPECT_EQ(orbitStep, 0.0010000000000000002);
    PressTimes(2, GLFW_KEY_X);
    EXPECT_NEAR(orbitStep, 0.0005, 1e-18) << "two presses halve the speed";
}

// The step never becomes infinite (the phase would turn NaN and the
// orbiter vanish) nor zero (no key could bring the animation back).
TEST_F(KeyTest, OrbitStepStaysNormalFiniteAndPositive)
{
    // Two presses double the step. From 0.001 to the largest double it takes about 2068 presses,
    // so 3000 go well beyond the limit.
    PressTimes(3000, GLFW_KEY_X, GLFW_MOD_SHIFT);
    EXPECT_TRUE(std::isfinite(orbitStep));
    EXPECT_GT(orbitStep * std::sqrt(2.0), DBL_MAX) << "stops at the last step that stays finite";
    // The phase must stay in range even when one step is astronomically larger than a full turn.
    for (int frame = 0; frame < 5; frame++) {
        DrawSceneFrame();
        ASSERT_GE(orbitPhase, 0.0);
        ASSERT_LT(orbitPhase, 1.0);
    }
    const double largest = orbitStep;
    Press(GLFW_KEY_X);
    EXPECT_LT(orbitStep, largest);

    // From the top down to the smallest normal double it takes about 4092 presses, so 6000 are
    // enough to hit the lower limit.
    PressTimes(6000, GLFW_KEY_X);
    EXPECT_GE(orbitStep, DBL_MIN);
    EXPECT_LT(orbitStep * std::sqrt(0.5), DBL_MIN) << "stops at the last normal step";
    const double smallest = orbitStep;
    Press(GLFW_KEY_X, GLFW_MOD_SHIFT);
    EXPECT_GT(orbitStep, smallest) << "the animation can always be sped up again";
}

TEST_F(KeyTest, PhaseStaysBelowOneWithAStepAboveOne)
{
    // 21 presses multiply the step by 2 to the power 10.5, about 1448, which gives a step of about
    // 1.45. Taking off a single 1 after each frame would not always bring such a phase back below
    // one.
    PressTimes(21, GLFW_KEY_X, GLFW_MOD_SHIFT);
    ASSERT_GT(orbitStep, 1.0);
    for (int frame = 0; frame < 200; frame++) {
        DrawSceneFrame();
        ASSERT_GE(orbitPhase, 0.0);
        ASSERT_LT(orbitPhase, 1.0);
    }
    // Stops the animation; the phase has to stay exactly where it was, however many frames follow.
    Press(GLFW_KEY_R);
    const double stopped = orbitPhase;
    DrawSceneFrame();
    DrawSceneFrame();
    EXPECT_EQ(orbitPhase, stopped);
}

TEST_F(KeyTest, SpotDirectionHasUnitLengthAfterManyArrowPresses)
{
    const int arrows[4] = {GLFW_KEY_RIGHT, GLFW_KEY_LEFT, GLFW_KEY_UP, GLFW_KEY_DOWN};
    unsigned int seed = 12345u;
    for (int press = 0; press < 5000; press++) {
        // A simple generator with a fixed start gives the same presses in every run. The
        // arithmetic is unsigned, so overflow wraps and is well defined.
        seed = seed * 1103515245u + 12345u;
        // Mostly right and up, so the angles wander far and wrap.
        const int pick = static_cast<int>((seed >> 16) % 6);
        OnKey(window, arrows[pick < 4 ? pick : pick - 4], 0, GLFW_PRESS, 0);
    }
    const Vec3d& d = lights[3].SpotDirection;
    // A direction rotated a little further at each press would gather rounding errors over 5000
    // presses. The tight bound holds if it is worked out anew from the angles.
    EXPECT_NEAR(d.NormSq(), 1.0, 1e-15);
    Vec3d expected = ViewMatrixFor(camAzimuth, camElevation).TransformDirection(Vec3d(0, -1, -0.5));
    expected.Normalize();
    EXPECT_NEAR(d.x, expected.x, 1e-15);
    EXPECT_NEAR(d.y, expected.y, 1e-15);
    EXPECT_NEAR(d.z, expected.z, 1e-15);
    const Snapshot after = Capture(window);
    Snapshot derived = after;
    DeriveGlSide(derived);
    EXPECT_EQ(after.Describe(), derived.Describe());
}

// Every invariant of the state table, and the GL side agreeing with it.
void ExpectInvariants(GLFWwindow* window, int event)
{
    SCOPED_TRACE(testing::Message() << "after event " << event);
    // These ASSERTs leave only this function. The caller has to ask HasFatalFailure to stop its
    // own loop.
    ASSERT_GE(camAzimuth, -kPi);
    ASSERT_LE(camAzimuth, kPi);
    ASSERT_GE(camElevation, -kElevationLimit);
    ASSERT_LE(camElevation, kElevationLimit);
    ASSERT_GE(meshResolution, 3);
    ASSERT_LE(meshResolution, 80);
    ASSERT_GE(orbitPhase, 0.0);
    ASSERT_LT(orbitPhase, 1.0);
    // A step of zero, NaN or infinity would stay so under further multiplication, hence the lower
    // bound of DBL_MIN as well.
    ASSERT_TRUE(std::isfinite(orbitStep));
    ASSERT_GE(orbitStep, DBL_MIN);
    ASSERT_EQ(halfwayOn, globalSettings.UseHalfwayVector);
    ASSERT_EQ(fresnelOn, surfaceMaterial.UseFresnel);
    ASSERT_NEAR(lights[3].SpotDirection.NormSq(), 1.0, 1e-15);
    // Also draws a frame, so the storm mixes drawing with key presses at every check.
    const Snapshot now = Capture(window);
    Snapshot derived = now;
    DeriveGlSide(derived);
    ASSERT_EQ(now.Describe(), derived.Describe());
}

// Random keys (listed and not), actions and modifier bits, with a fixed
// seed so that a failure can be replayed; a frame now and then.
TEST_F(KeyTest, KeyStormKeepsEveryInvariantAndRaisesNoGlError)
{
    const int keys[] = {
        GLFW_KEY_1,    GLFW_KEY_2,     GLFW_KEY_3,       GLFW_KEY_4,     GLFW_KEY_A,
        GLFW_KEY_C,    GLFW_KEY_D,     GLFW_KEY_E,       GLFW_KEY_F,     GLFW_KEY_H,
        GLFW_KEY_M,    GLFW_KEY_P,     GLFW_KEY_R,       GLFW_KEY_S,     GLFW_KEY_V,
        GLFW_KEY_W,    GLFW_KEY_X,     GLFW_KEY_ESCAPE,  GLFW_KEY_RIGHT, GLFW_KEY_LEFT,
        GLFW_KEY_DOWN, GLFW_KEY_UP,    GLFW_KEY_F5,      GLFW_KEY_B,     GLFW_KEY_0,
        GLFW_KEY_5,    GLFW_KEY_SPACE, GLFW_KEY_UNKNOWN, GLFW_KEY_LAST,  GLFW_KEY_LEFT_SHIFT};
    // Taken from the array's size, so keys can be added to the list without touching the
    // distribution.
    constexpr int kNumKeys = static_cast<int>(sizeof keys / sizeof keys[0]);
    // The generator's sequence is fixed by the C++ standard, but the distributions' is not, so a
    // replay gives the same events only with the same standard library.
    std::mt19937 random(20240611u);
    std::uniform_int_distribution<int> pickKey(0, kNumKeys - 1);
    // Release, press and repeat are 0, 1 and 2 in GLFW, so the range covers the three of them.
    std::uniform_int_distribution<int> pickAction(GLFW_RELEASE, GLFW_REPEAT);
    // Six bits cover GLFW's modifiers from Shift up to Num Lock, in any combination.
    std::uniform_int_distribution<int> pickMods(0, 0x3F);

    const std::string printed = CapturedStdoutOf([&] {
        for (int event = 1; event <= 100000; event++) {
            OnKey(window, keys[pickKey(random)], 0, pickAction(random), pickMods(random));
            // Capturing is slow next to a key press, so the 100000 events get 100 checks.
            if (event % 1000 == 0) {
                ExpectInvariants(window, event);
                if (HasFatalFailure()) {
                    // Leaves the lambda only; the output captured so far is still checked below.
                    return;
                }
            }
        }
    });
    // Comes before the stricter check so that a GL error is reported with a short extract, as a
    // repeated message could fill the log.
    EXPECT_EQ(printed.find("OpenGL ERROR"), std::string::npos) << printed.substr(0, 2000);
    EXPECT_EQ(printed, "");
}

}  // namespace
