// The scene in a real GL context with the real shader file: what set-up
// leaves in the uniform buffer, what each draw sends (material, matrix,
// number of triangles), the light markers, and the animation phase.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "app/AppState.h"
#include "app/Demo.h"
#include "app/FloorAndSurface.h"
#include "app/GlErrors.h"
#include "app/Scene.h"
#include "app/ViewProjection.h"
#include "lighting/PhongPrograms.h"
#include "math/Angles.h"
#include "tests/app/SceneTestSetup.h"
#include "tests/support/GlTestContext.h"

namespace {

// Calls the demo's draw and set-up functions in a GL context and reads back what reached GL:
// uniform buffer bytes, current vertex attributes, the modelview uniform, primitive counts and
// pixels. The tests steer the draws by writing the demo's globals, such as lights, orbitPhase and
// meshResolution, and so depend on the fixture's set-up for their starting values. The helpers
// narrow expected doubles to float before comparing, because GL holds floats and most checks are
// exact. A true flag in the uniform buffer is expected as a word with all 32 bits set.
constexpr std::uint32_t kTrueWord = 0xFFFFFFFFu;

class SceneTest : public SceneStartTest {
protected:
    // Uniform writes go to the current program, while ModelviewHeld reads the Gouraud one. Tests
    // that call a single draw function therefore need that program current beforehand.
    void SetUp() override
    {
        SceneStartTest::SetUp();
        glUseProgram(PhongPrograms.gouraudProgram);
    }
};

// Checks three consecutive floats, 4 bytes apart. The cast matters: 0.1 as a double is not equal
// to 0.1f, so an uncast comparison would fail on correct data.
void ExpectVec3InBuffer(int offset, const Vec3d& v)
{
    EXPECT_EQ(UniformBufferFloat(offset), static_cast<float>(v.x)) << "at " << offset;
    EXPECT_EQ(UniformBufferFloat(offset + 4), static_cast<float>(v.y)) << "at " << offset + 4;
    EXPECT_EQ(UniformBufferFloat(offset + 8), static_cast<float>(v.z)) << "at " << offset + 8;
}

TEST_F(SceneTest, SetUpLeavesGlobalSettingsAndLightsInTheUniformBuffer)
{
    ExpectVec3InBuffer(GlobalMemberOffset(phGlobalAmbientColorMember), Vec3d(0.1, 0.1, 0.1));
    EXPECT_EQ(UniformBufferWord(GlobalMemberOffset(phNumLightsMember)), 4u);
    // LocalViewer to UseHalfwayVector, in table order.
    const std::uint32_t flags[6] = {0, kTrueWord, kTrueWord, kTrueWord, kTrueWord, 0};
    // Walks the six flags by adding k to the first member index, so these members must stay
    // consecutive and in the order of the array above.
    for (int k = 0; k < 6; k++) {
        const int member = phLocalViewerMember + k;
        EXPECT_EQ(UniformBufferWord(GlobalMemberOffset(member)), flags[k]) << "member " << member;
    }

    const Vec3d worldPositions[4] = {lightWorldPositions[0], lightWorldPositions[1],
                                     lightWorldPositions[2], Vec3d(0, 6, 4)};
    // The buffer holds light positions in view space. The expected view is built from literal
    // arguments instead of the viewMatrix global, so a wrong start view cannot hide by altering
    // both sides.
    const Mat4d view = ViewMatrixFor(0.0, 0.25);
    for (int k = 0; k < 4; k++) {
        SCOPED_TRACE(testing::Message() << "light " << k);
        EXPECT_EQ(UniformBufferWord(LightMemberOffset(k, phIsEnabledMember)), kTrueWord);
        EXPECT_EQ(UniformBufferWord(LightMemberOffset(k, phIsAttenuatedMember)), 0u);
        EXPECT_EQ(UniformBufferWord(LightMemberOffset(k, phIsDirectionalMember)), 0u);
        EXPECT_EQ(UniformBufferWord(LightMemberOffset(k, phIsSpotLightMember)),
                  k == 3 ? kTrueWord : 0u);
        ExpectVec3InBuffer(LightMemberOffset(k, phPositionMember),
                           view.TransformPoint(worldPositions[k]));
        // This compares the buffer with the demo's own light records, and would still agree if a
        // record held the wrong colour. The literal values after the loop pin down the colours
        // themselves.
        ExpectVec3InBuffer(LightMemberOffset(k, phDiffuseColorMember), lights[k].DiffuseColor);
        EXPECT_EQ(UniformBufferFloat(LightMemberOffset(k, phConstantAttenuationMember)), 1.0f);
    }
    ExpectVec3InBuffer(LightMemberOffset(0, phSpecularColorMember), Vec3d(0.9, 0.9, 0.9));
    ExpectVec3InBuffer(LightMemberOffset(1, phAmbientColorMember), Vec3d(0.05, 0.05, 0.0));
    ExpectVec3InBuffer(LightMemberOffset(2, phDiffuseColorMember), Vec3d(0.0, 0.4, 0.4));
    ExpectVec3InBuffer(LightMemberOffset(3, phDiffuseColorMember), Vec3d(0.6, 0.6, 0.6));
    ExpectVec3InBuffer(LightMemberOffset(3, phSpecularColorMember), Vec3d(0.0, 0.0, 0.0));
    EXPECT_EQ(UniformBufferFloat(LightMemberOffset(3, phSpotCosCutoffMember)), 0.95f);
    EXPECT_EQ(UniformBufferFloat(LightMemberOffset(3, phSpotExponentMember)), 1.0f);

    // The direction is given in world space with length sqrt(1.25), about 1.118, so it is
    // normalised after the transform to match the unit vector in the buffer.
    Vec3d spot = view.TransformDirection(Vec3d(0, -1, -0.5));
    spot.Normalize();
    ExpectVec3InBuffer(LightMemberOffset(3, phSpotDirectionMember), spot);
}

// The current values of the material attributes: attribs[k] is location
// phEmissiveColorLocation + k.
struct CurrentMaterial {
    // Each row has four floats because a current-attribute query writes four components, even for
    // the exponent and the Fresnel flag, which use only the first.
    float attribs[6][4];
};

// Current attribute values belong to the context, not to a program or vertex array object. They
// outlast a draw and show the material sent last.
CurrentMaterial ReadCurrentMaterial()
{
    CurrentMaterial m{};
    for (int k = 0; k < 6; k++) {
        glGetVertexAttribfv(static_cast<GLuint>(phEmissiveColorLocation + k),
                            GL_CURRENT_VERTEX_ATTRIB, m.attribs[k]);
    }
    return m;
}

// Compares the four colours by their first three components and the two scalars by component 0.
// The colour order in the array must match the order of the attribute locations.
void ExpectMaterialAttribs(const Vec3d& emissive, const Vec3d& ambient, const Vec3d& diffuse,
                           const Vec3d& specular, float exponent, float fresnel)
{
    const CurrentMaterial m = ReadCurrentMaterial();
    const Vec3d colours[4] = {emissive, ambient, diffuse, specular};
    for (int k = 0; k < 4; k++) {
        const int location = phEmissiveColorLocation + k;
        EXPECT_EQ(m.attribs[k][0], static_cast<float>(colours[k].x)) << "attribute " << location;
        EXPECT_EQ(m.attribs[k][1], static_cast<float>(colours[k].y)) << "attribute " << location;
        EXPECT_EQ(m.attribs[k][2], static_cast<float>(colours[k].z)) << "attribute " << location;
    }
    // Subtracting the emissive location turns a location into a row index, so both scalar
    // locations must lie within the six that were read.
    EXPECT_EQ(m.attribs[phSpecularExponentLocation - phEmissiveColorLocation][0], exponent);
    EXPECT_EQ(m.attribs[phUseFresnelLocation - phEmissiveColorLocation][0], fresnel);
}

// Checks against a material record, turning its Fresnel flag into the 1.0 or 0.0 that the
// attribute carries.
void ExpectMaterialAttribs(const PhMaterialData& material)
{
    ExpectMaterialAttribs(material.EmissiveColor, material.AmbientColor, material.DiffuseColor,
                          material.SpecularColor, material.SpecularExponent,
                          material.UseFresnel ? 1.0f : 0.0f);
}

// Reads the matrix of the last draw that wrote to the Gouraud program, whichever program is
// current now. Entries keep GL's column order, with the translation in 12 to 14, and widening
// float to double loses nothing.
Mat4d ModelviewHeld()
{
    float held[16] = {};
    glGetUniformfv(PhongPrograms.gouraudProgram, PhongPrograms.gouraud.modelviewMatrixLoc, held);
    Mat4d m;
    for (int i = 0; i < 16; i++) {
        m.m[i] = held[i];
    }
    return m;
}

void ExpectModelview(const Mat4d& expected)
{
    const Mat4d held = ModelviewHeld();
    // Each expected entry goes to float and back, which gives it the same rounding as the uploaded
    // one. The match is exact, so the expected matrix has to be built by steps that round alike.
    for (int i = 0; i < 16; i++) {
        EXPECT_EQ(held.m[i], static_cast<double>(static_cast<float>(expected.m[i])))
            << "m[" << i << "]";
    }
}

TEST_F(SceneTest, FloorAndSurfaceSendTheirMaterialAndMatrix)
{
    DrawFloor();
    float normal[4] = {};
    // The floor's normal is read as a current attribute value: one upward normal serves the whole
    // floor instead of one per vertex.
    glGetVertexAttribfv(phNormalLocation, GL_CURRENT_VERTEX_ATTRIB, normal);
    EXPECT_EQ(normal[0], 0.0f);
    EXPECT_EQ(normal[1], 1.0f);
    EXPECT_EQ(normal[2], 0.0f);
    ExpectMaterialAttribs(Vec3d(0, 0, 0), Vec3d(0.5, 0.2, 0.2), Vec3d(1.0, 0.4, 0.4),
                          Vec3d(0.8, 0.8, 0.8), 75.0f, 0.0f);
    // The floor adds no transform of its own, so its vertices are already in world coordinates.
    ExpectModelview(viewMatrix);

    DrawWavySurface();
    ExpectMaterialAttribs(Vec3d(0, 0, 0), Vec3d(0.5, 0.4, 0.2), Vec3d(1.0, 0.8, 0.4),
                          Vec3d(0.8, 0.8, 0.8), 50.0f, 0.0f);
    // The draw leaves its vertex array object bound, which is how the test can tell which one was
    // used.
    GLint boundVao = 0;
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &boundVao);
    EXPECT_EQ(boundVao, static_cast<GLint>(sceneVao[1]));
    Mat4d surface = viewMatrix;
    // Translate comes before Scale, so a vertex is scaled first and then moved. For the rim point,
    // x becomes 2.5 + 0.4 * 8.482301 = 5.89292. The reverse order would shrink the offset as well.
    surface.Translate(2.5, 0.65, 2.5);
    surface.Scale(0.4, 0.5, 0.4);
    ExpectModelview(surface);
    // The surface's centre sits at (2.5, 0.65, 2.5); its outer ring point
    // (8.482301, -0.723698, 0) lands 0.4 and 0.5 times as far.
    const Vec3d rim = ModelviewHeld().TransformPoint(Vec3d(8.482301, -0.723698, 0));
    const Vec3d rimExpected =
        viewMatrix.TransformPoint(Vec3d(2.5 + 0.4 * 8.482301, 0.65 - 0.5 * 0.723698, 2.5));
    // A tolerance is needed here because the held matrix went through float while the expected
    // point was computed in double.
    EXPECT_NEAR(rim.x, rimExpected.x, 1e-4);
    EXPECT_NEAR(rim.y, rimExpected.y, 1e-4);
    EXPECT_NEAR(rim.z, rimExpected.z, 1e-4);

    fresnelOn = true;
    // Changing fresnelOn alone does not reach the materials; SetMaterials has to run again before
    // the next draw.
    SetMaterials();
    DrawFloor();
    ExpectMaterialAttribs(floorMaterial);
    EXPECT_FALSE(floorMaterial.UseFresnel) << "only the surface follows the Fresnel choice";
    DrawWavySurface();
    ExpectMaterialAttribs(Vec3d(0, 0, 0), Vec3d(0.5, 0.4, 0.2), Vec3d(1.0, 0.8, 0.4),
                          Vec3d(0.8, 0.8, 0.8), 50.0f, 1.0f);
}

TEST_F(SceneTest, OrbiterCirclesTheGroupAxisAtItsPhase)
{
    // With the animation off, a draw uses orbitPhase as it stands and leaves it unchanged, so each
    // phase can be set exactly.
    animationOn = false;
    for (double phase : {0.0, 0.25, 0.6, 0.999}) {
        orbitPhase = phase;
        DrawAnimatedObjects();
        EXPECT_EQ(orbitPhase, phase);
        ExpectMaterialAttribs(Vec3d(0, 0, 0), Vec3d(0.3, 0.2, 0.5), Vec3d(0.6, 0.4, 1.0),
                              Vec3d(1, 1, 1), 100.0f, 0.0f);
        // The orbiter is the last draw: its centre and its long half-axis.
        const Mat4d held = ModelviewHeld();
        // One phase unit is a full turn around the axis at x = z = -2.5, with radius 1.8. Phase 0
        // puts the centre at (-2.5, 2, -0.7) and phase 0.25 at (-0.7, 2, -2.5).
        const double a = 2 * kPi * phase;
        const Vec3d centre(-2.5 + 1.8 * std::sin(a), 2.0, -2.5 + 1.8 * std::cos(a));
        const Vec3d centreSeen = held.TransformPoint(Vec3d(0, 0, 0));
        const Vec3d centreExpected = viewMatrix.TransformPoint(centre);
        EXPECT_NEAR(centreSeen.x, centreExpected.x, 1e-4) << phase;
        EXPECT_NEAR(centreSeen.y, centreExpected.y, 1e-4) << phase;
        EXPECT_NEAR(centreSeen.z, centreExpected.z, 1e-4) << phase;
        // The mesh's z axis must point away from the group axis and keep length 1. At phase 0.25
        // the tip is at (0.3, 2, -2.5), one unit beyond the centre.
        const Vec3d tip = held.TransformPoint(Vec3d(0, 0, 1));
        const Vec3d tipExpected =
            viewMatrix.TransformPoint(Vec3d(centre.x + std::sin(a), 2.0, centre.z + std::cos(a)));
        EXPECT_NEAR(tip.x, tipExpected.x, 1e-4) << phase;
        EXPECT_NEAR(tip.y, tipExpected.y, 1e-4) << phase;
        EXPECT_NEAR(tip.z, tipExpected.z, 1e-4) << phase;
        // The mesh's y axis is squashed to 0.2, so the top stands at height 2.2 over a centre at
        // 2.0.
        const Vec3d top = held.TransformPoint(Vec3d(0, 1, 0));
        const Vec3d topExpected = viewMatrix.TransformPoint(Vec3d(centre.x, 2.2, centre.z));
        EXPECT_NEAR(top.y, topExpected.y, 1e-4) << phase;
    }
}

TEST_F(SceneTest, PhaseAdvancesByTheStepAndStaysBelowOne)
{
    struct PhaseCase {
        double start;
        double step;
        double expected;
    };
    // The phase must keep only the fractional part of the sum. Subtracting 1 once is not enough:
    // 0.25 + 2.5 = 2.75 would leave 1.75 instead of 0.75. At 1e300 the added 0.5 is lost in
    // rounding, and doubles of that size are whole numbers.
    const PhaseCase cases[] = {
        {0.0, 0.001, 0.001}, {0.9995, 0.001, 0.9995 + 0.001 - 1.0},
        {0.5, 0.5, 0.0},     {0.25, 2.5, 0.75},  // a step above 1 keeps the phase in [0, 1)
        {0.5, 1e300, 0.0},                       // an integral sum: nothing is left
    };
    // The test never sets animationOn; it relies on the start state having it on, since otherwise
    // the phase would stand still.
    for (const PhaseCase& c : cases) {
        orbitPhase = c.start;
        orbitStep = c.step;
        DrawAnimatedObjects();
        EXPECT_DOUBLE_EQ(orbitPhase, c.expected) << c.start << " + " << c.step;
    }
    orbitPhase = 0.0;
    // A step of about 2.4142 crosses one every frame and gives varied phases: 0.4142, 0.8284, then
    // 0.2426.
    orbitStep = 1.0 + std::sqrt(2.0);
    for (int frame = 0; frame < 1000; frame++) {
        DrawAnimatedObjects();
        // ASSERT ends the test at the first phase out of range, where EXPECT could repeat the
        // failure for hundreds of frames.
        ASSERT_GE(orbitPhase, 0.0);
        ASSERT_LT(orbitPhase, 1.0);
    }
}

TEST_F(SceneTest, EachDrawSendsTheTrianglesOfTheCurrentResolution)
{
    // The closing 4 after 80 checks that meshes also shrink properly after having been large.
    for (int n : {3, 4, 5, 40, 79, 80, 4}) {
        SCOPED_TRACE(testing::Message() << "n = " << n);
        meshResolution = n;
        // A new resolution takes three calls: one each for the floor and the surface, and
        // ApplyMeshResolution for the sphere and cylinder.
        BuildFloorMesh();
        BuildSurfaceMesh();
        ApplyMeshResolution();
        const GLuint un = static_cast<GLuint>(n);
        // The floor has n strips of 2n triangles and the surface n strips of 2n - 1. For n = 3
        // that makes 18 and 15.
        EXPECT_EQ(PrimitivesGeneratedBy(DrawFloor), 2 * un * un);
        EXPECT_EQ(PrimitivesGeneratedBy(DrawWavySurface), un * (2 * un - 1));
        const GLuint sphere = static_cast<GLuint>(sphereMesh.GetNumElements() / 3);
        const GLuint cylinder = static_cast<GLuint>(cylinderMesh.GetNumElements() / 3);
        EXPECT_EQ(sphereMesh.GetNumSlices(), n);
        EXPECT_EQ(cylinderMesh.GetNumSlices(), n);
        // The animated group is two cylinders and one sphere mesh; the markers are one sphere for
        // each of the three point lights enabled at the start.
        EXPECT_EQ(PrimitivesGeneratedBy(DrawAnimatedObjects), 2 * cylinder + sphere);
        EXPECT_EQ(PrimitivesGeneratedBy(DrawLightMarkers), 3 * sphere);
    }
    EXPECT_EQ(CapturedStdoutOf([] { ReportGlErrors(); }), "");
}

// The floor and the surface draw the strips of their last build, whatever
// meshResolution says meanwhile: drawing more strips than were built would
// read indices past the element buffer.
TEST_F(SceneTest, FloorAndSurfaceDrawTheResolutionTheyWereBuiltFor)
{
    meshResolution = 6;
    BuildFloorMesh();
    BuildSurfaceMesh();
    // One value lies below the built resolution and one above, so a draw that followed
    // meshResolution would send too few or too many triangles. The right counts stay 72 and 66.
    for (int n : {3, 80}) {
        SCOPED_TRACE(testing::Message() << "meshResolution " << n << " after a build for 6");
        meshResolution = n;
        EXPECT_EQ(PrimitivesGeneratedBy(DrawFloor), 2u * 6u * 6u);
        EXPECT_EQ(PrimitivesGeneratedBy(DrawWavySurface), 6u * (2u * 6u - 1u));
    }
    EXPECT_EQ(CapturedStdoutOf([] { ReportGlErrors(); }), "");
}

// The demo's fixed start state, as SetFixedGlState makes it from any
// state: depth test with less-or-equal, outlines on both faces, back
// faces culled with counter-clockwise fronts (the GL defaults kept).
TEST_F(SceneTest, FixedGlStateIsTheDemosStartState)
{
    // Each setting is first moved away from the expected one, so the checks pass only if
    // SetFixedGlState sets it. Cull mode and front face are left alone because they are expected
    // to keep their defaults.
    glDisable(GL_DEPTH_TEST);
    glDepthFunc(GL_ALWAYS);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glDisable(GL_CULL_FACE);
    SetFixedGlState();
    EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST), GL_TRUE);
    GLint value = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &value);
    EXPECT_EQ(value, GL_LEQUAL);
    // This query writes two values, front then back, so a single GLint would be overrun.
    GLint modes[2] = {0, 0};
    glGetIntegerv(GL_POLYGON_MODE, modes);
    EXPECT_EQ(modes[0], GL_LINE) << "front faces";
    EXPECT_EQ(modes[1], GL_LINE) << "back faces";
    EXPECT_EQ(glIsEnabled(GL_CULL_FACE), GL_TRUE);
    glGetIntegerv(GL_CULL_FACE_MODE, &value);
    EXPECT_EQ(value, GL_BACK);
    glGetIntegerv(GL_FRONT_FACE, &value);
    EXPECT_EQ(value, GL_CCW);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Markers stand at the enabled point lights only; the spotlight has none.
// The last marker drawn leaves its glow as the current material.
TEST_F(SceneTest, MarkersFollowThePointLightsOnly)
{
    const GLuint sphere = static_cast<GLuint>(sphereMesh.GetNumElements() / 3);
    // Bit k of the mask enables light k. Mask 13 turns on lights 0, 2 and 3, which gives two
    // markers with light 2 drawn last.
    for (int mask = 0; mask < 16; mask++) {
        SCOPED_TRACE(testing::Message() << "enabled mask " << mask);
        int lastMarker = -1;
        GLuint markers = 0;
        for (int k = 0; k < 4; k++) {
            lights[k].IsEnabled = (mask & (1 << k)) != 0;
            if (k < 3 && lights[k].IsEnabled) {
                lastMarker = k;
                markers++;
            }
        }
        // Puts a known material in place first. With masks 0 and 8 no marker is drawn, and this
        // material must still be current afterwards.
        orbiterMaterial.Upload();
        EXPECT_EQ(PrimitivesGeneratedBy(DrawLightMarkers), markers * sphere);
        if (lastMarker < 0) {
            ExpectMaterialAttribs(orbiterMaterial);
            continue;
        }
        // A marker glows in its light's diffuse colour through the emissive term alone; the other
        // terms are zero, so lighting adds nothing to it.
        ExpectMaterialAttribs(lights[lastMarker].DiffuseColor, Vec3d(0, 0, 0), Vec3d(0, 0, 0),
                              Vec3d(0, 0, 0), 0.0f, 0.0f);
        Mat4d marker = viewMatrix;
        marker.Translate(lightWorldPositions[lastMarker]);
        marker.Scale(0.2, 0.2, 0.2);
        ExpectModelview(marker);
    }
}

TEST_F(SceneTest, WholeFramesInEitherProgramAndModeReportNoGlError)
{
    // Bit 0 of the variant picks the program and bit 1 the polygon mode, which covers all four
    // pairs.
    for (int variant = 0; variant < 4; variant++) {
        gouraudSelected = (variant & 1) == 0;
        // A uniform location is valid only for the program it came from, so this must change
        // together with gouraudSelected.
        activeModelviewLoc = gouraudSelected ? PhongPrograms.gouraud.modelviewMatrixLoc
                                             : PhongPrograms.phong.modelviewMatrixLoc;
        glPolygonMode(GL_FRONT_AND_BACK, (variant & 2) != 0 ? GL_FILL : GL_LINE);
        EXPECT_EQ(CapturedStdoutOf([] { DrawSceneFrame(); }), "") << "variant " << variant;
        GLint current = 0;
        // The loop never calls glUseProgram itself, so the frame has to select the chosen program.
        glGetIntegerv(GL_CURRENT_PROGRAM, &current);
        EXPECT_EQ(current, static_cast<GLint>(gouraudSelected ? PhongPrograms.gouraudProgram
                                                              : PhongPrograms.phongProgram));
    }
}

// A filled frame clears to black and draws the lit scene over part of it;
// a point of the floor lands where view and projection put it, in the
// floor's reddish colour. Only coarse properties are checked: drivers may
// differ in rasterisation and in the lighting's last bits.
TEST_F(SceneTest, FilledFrameShowsTheFloorWhereTheCameraSeesIt)
{
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    DrawSceneFrame();
    // Four bytes per pixel keep each row a multiple of 4, so GL's default pack alignment adds no
    // padding and the size is exact.
    std::vector<unsigned char> pixels(800 * 600 * 4);
    glReadPixels(0, 0, 800, 600, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    int lit = 0;
    for (std::size_t p = 0; p < pixels.size(); p += 4) {
        lit += (pixels[p] | pixels[p + 1] | pixels[p + 2]) != 0 ? 1 : 0;
    }
    // glReadPixels starts with the bottom row, so the first pixel is the lower left corner.
    EXPECT_EQ(pixels[0] | pixels[1] | pixels[2], 0) << "the corners see past the floor";
    // The bounds are 24000 and 240000 of the 480000 pixels, loose enough for driver differences.
    EXPECT_GT(lit, 800 * 600 / 20);
    EXPECT_LT(lit, 800 * 600 / 2);

    // Projection times view takes a world point straight to clip space. The sums below pick rows
    // out of column-ordered storage: row r of column c is m[4 * c + r].
    Mat4d clip = projMatrix;
    clip.PostMultiply(viewMatrix);
    const double* m = clip.m;
    const Vec3d p(-3.0, 0.0, 3.0);
    const double w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    const double ndcX = (m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12]) / w;
    const double ndcY = (m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13]) / w;
    // Maps -1..1 to 0..800, so 0 lands on pixel 400. The y axis needs no flip, since both NDC and
    // the pixel rows run upwards.
    const int px = static_cast<int>((ndcX + 1.0) * 400.0);
    const int py = static_cast<int>((ndcY + 1.0) * 300.0);
    // This must stop the test, because the index computed next would otherwise reach outside the
    // pixel vector.
    ASSERT_TRUE(px > 0 && px < 800 && py > 0 && py < 600) << px << ", " << py;
    const unsigned char* rgb = &pixels[static_cast<std::size_t>((py * 800 + px) * 4)];
    EXPECT_GT(rgb[0], 40) << "lit";
    EXPECT_GT(rgb[0], rgb[1]) << "the floor is reddish";
    EXPECT_GT(rgb[0], rgb[2]) << "the floor is reddish";
}

}  // namespace
