// The lighting model as drawn: small meshes rendered through each program
// into an off-screen 8-bit framebuffer with an orthographic projection, and
// every covered pixel compared with the C++ lighting model (lighting/
// LightingModel) evaluated where GL
// evaluates it (per vertex then blended for Gouraud, per pixel for Phong).
//
// Tolerance: 2/255 per channel. An 8-bit framebuffer rounds each channel to
// the nearest of 256 levels (up to 0.5/255 off); the shaders compute in
// float from float inputs (light positions, matrices, material) where the
// reference uses double, which with specular exponents up to 20 stays below
// 1e-4; and the rasterizer's blend weights, from snapped vertex positions,
// shift a blended value by well under 1/255 across a pixel. 2/255 leaves a
// margin over these and is still far below any term a case switches on or
// off (each case checks that its feature changes the image by at least
// 0.05 somewhere). Pixels within a hair of a jump of the model (spot rim,
// n.l = 0) or of the mesh's outline are skipped: there either side is right.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <ostream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "lighting/LightingModel.h"
#include "lighting/PhongPrograms.h"
#include "lighting/PhongRecords.h"
#include "tests/lighting/LightingTestSupport.h"
#include "tests/support/GlContextTest.h"
#include "tests/support/TestFiles.h"

namespace {

constexpr int kSize = 32;  // framebuffer width and height in pixels
constexpr double kTolerance = 2.0 / 255.0;
constexpr double kOutlineMargin = 0.02;  // in barycentric weight
constexpr double kFeatureEffect = 0.05;  // least change a case's feature must make
const float kClearColor[3] = {1.0f, 0.0f, 1.0f};

struct Vertex {
    float position[3];
    float normal[3];
};

enum class Surface { FlatGrid, SphericalCap };
enum class Program { Gouraud, Phong };

// A grid of 8 by 8 squares over [-0.9, 0.9]^2, two triangles each, wound
// counter-clockwise seen from +z: flat at z = 0, or a cap of a sphere of
// radius 1.6 whose top touches z = 0 (normals tilt up to about 52 degrees).
std::vector<Vertex> MakeSurface(Surface surface)
{
    constexpr int n = 8;
    constexpr double radius = 1.6;
    const auto vertexAt = [&](int i, int j) {
        const double x = -0.9 + 1.8 * i / n;
        const double y = -0.9 + 1.8 * j / n;
        Vertex v;
        if (surface == Surface::FlatGrid) {
            v = {{float(x), float(y), 0.0f}, {0.0f, 0.0f, 1.0f}};
        } else {
            const double zc = std::sqrt(radius * radius - x * x - y * y);
            v = {{float(x), float(y), float(zc - radius)},
                 {float(x / radius), float(y / radius), float(zc / radius)}};
        }
        return v;
    };
    std::vector<Vertex> triangles;
    for (int j = 0; j < n; j++) {
        for (int i = 0; i < n; i++) {
            const Vertex a = vertexAt(i, j), b = vertexAt(i + 1, j);
            const Vertex c = vertexAt(i + 1, j + 1), d = vertexAt(i, j + 1);
            triangles.insert(triangles.end(), {a, b, c, a, c, d});
        }
    }
    return triangles;
}

struct Scene {
    PhGlobalData global;
    PhLightData lights[phMaxNumLights];
    PhMaterialData material;
    Mat4d modelview;
    Surface surface = Surface::SphericalCap;
    // Reference only: normals by the model-view matrix itself, as a shader
    // that forgot the inverse transpose would do.
    bool normalsWithoutInverseTranspose = false;
};

Scene BaseScene()
{
    Scene s;
    s.global.GlobalAmbientColor = Vec3d(0.2, 0.2, 0.2);
    s.global.NumLights = 1;
    s.material.EmissiveColor = Vec3d(0.1, 0.05, 0.0);
    s.material.AmbientColor = Vec3d(0.3, 0.3, 0.3);
    s.material.DiffuseColor = Vec3d(0.5, 0.4, 0.3);
    s.material.SpecularColor = Vec3d(0.4, 0.4, 0.4);
    s.material.SpecularExponent = 8.0f;
    PhLightData& light = s.lights[0];
    light.IsEnabled = true;
    light.Position = Vec3d(0.6, 0.5, 1.2);
    light.AmbientColor = Vec3d(0.1, 0.1, 0.15);
    light.DiffuseColor = Vec3d(0.7, 0.7, 0.6);
    light.SpecularColor = Vec3d(0.8, 0.8, 0.8);
    s.modelview.SetIdentity();
    s.modelview.Translate(0.0, 0.0, -1.0);
    return s;
}

struct RenderCase {
    const char* name;
    void (*setUp)(Scene&);
    // Undoes the case's feature; nullptr when the case has none of its own.
    void (*withoutFeature)(Scene&);
};

const RenderCase kCases[] = {
    {"AllTerms", [](Scene&) {}, nullptr},
    {"EmissiveOff",
     [](Scene& s) {
         s.material.EmissiveColor = Vec3d(0.3, 0.15, 0.05);
         s.global.EnableEmissive = false;
     },
     [](Scene& s) { s.global.EnableEmissive = true; }},
    {"AmbientOff", [](Scene& s) { s.global.EnableAmbient = false; },
     [](Scene& s) { s.global.EnableAmbient = true; }},
    {"DiffuseOff", [](Scene& s) { s.global.EnableDiffuse = false; },
     [](Scene& s) { s.global.EnableDiffuse = true; }},
    {"SpecularOff", [](Scene& s) { s.global.EnableSpecular = false; },
     [](Scene& s) { s.global.EnableSpecular = true; }},
    {"LocalViewer",
     [](Scene& s) {
         s.surface = Surface::FlatGrid;
         s.lights[0].Position = Vec3d(0.0, 0.0, 0.0);
         s.global.LocalViewer = true;
     },
     [](Scene& s) { s.global.LocalViewer = false; }},
    {"HalfwayVector", [](Scene& s) { s.global.UseHalfwayVector = true; },
     [](Scene& s) { s.global.UseHalfwayVector = false; }},
    // Seen from the origin, the grid's sides are grazing; the light on the
    // far side makes light and view direction nearly opposite there.
    {"Fresnel",
     [](Scene& s) {
         s.surface = Surface::FlatGrid;
         s.modelview.SetIdentity();
         s.modelview.Translate(0.0, 0.0, -0.15);
         s.global.LocalViewer = true;
         s.lights[0].Position = Vec3d(3.0, 0.0, 0.25);
         s.lights[0].SpecularColor = Vec3d(1.0, 1.0, 1.0);
         s.material.SpecularColor = Vec3d(0.05, 0.05, 0.05);
         s.material.UseFresnel = true;
     },
     [](Scene& s) { s.material.UseFresnel = false; }},
    // A cone of about 26 degrees from 1.5 above the grid: the centre is
    // inside, the corners outside.
    {"SpotCoversTheCentre",
     [](Scene& s) {
         s.surface = Surface::FlatGrid;
         PhLightData& light = s.lights[0];
         light.Position = Vec3d(0.1, 0.0, 0.5);
         light.IsSpotLight = true;
         light.SpotDirection = Vec3d(0.0, 0.0, -2.0);  // not of unit length
         light.SpotCosCutoff = 0.9f;
         light.SpotExponent = 10.0f;
     },
     [](Scene& s) { s.lights[0].IsSpotLight = false; }},
    {"SpotAimedAway",
     [](Scene& s) {
         PhLightData& light = s.lights[0];
         light.IsSpotLight = true;
         light.SpotDirection = Vec3d(0.0, 1.0, 0.0);
         light.SpotCosCutoff = 0.8f;
         light.SpotExponent = 2.0f;
     },
     [](Scene& s) { s.lights[0].IsSpotLight = false; }},
    {"Attenuation",
     [](Scene& s) {
         PhLightData& light = s.lights[0];
         light.IsAttenuated = true;
         light.ConstantAttenuation = 0.5f;
         light.LinearAttenuation = 0.4f;
         light.QuadraticAttenuation = 0.3f;
     },
     [](Scene& s) { s.lights[0].IsAttenuated = false; }},
    // Attenuation and spot settings must not act on a directional light.
    {"DirectionalLight",
     [](Scene& s) {
         PhLightData& light = s.lights[0];
         light.IsDirectional = true;
         light.Position = Vec3d(0.4, 0.3, 1.0);  // not of unit length
         light.IsAttenuated = true;
         light.ConstantAttenuation = 4.0f;
         light.IsSpotLight = true;
         light.SpotDirection = Vec3d(1.0, 0.0, 0.0);
         light.SpotCosCutoff = 0.99f;
     },
     [](Scene& s) { s.lights[0].IsDirectional = false; }},
    {"NumLightsBelowEnabledLights",
     [](Scene& s) {
         PhLightData& red = s.lights[1];
         red.IsEnabled = true;
         red.Position = Vec3d(-0.5, -0.5, 1.0);
         red.DiffuseColor = Vec3d(0.9, 0.0, 0.0);
         s.global.NumLights = 1;
     },
     [](Scene& s) { s.global.NumLights = 2; }},
    {"DisabledLight",
     [](Scene& s) {
         PhLightData& green = s.lights[1];
         green.IsEnabled = false;
         green.Position = Vec3d(-0.5, 0.5, 1.0);
         green.DiffuseColor = Vec3d(0.0, 0.9, 0.0);
         PhLightData& blue = s.lights[2];
         blue.IsEnabled = true;
         blue.Position = Vec3d(0.5, -0.5, 1.0);
         blue.DiffuseColor = Vec3d(0.0, 0.0, 0.6);
         s.global.NumLights = 3;
     },
     [](Scene& s) { s.lights[1].IsEnabled = true; }},
    {"UnevenScaling",
     [](Scene& s) {
         s.modelview.Rotate(0.4, 0.0, 0.0, 1.0);
         s.modelview.Scale(1.0, 0.45, 2.0);
     },
     [](Scene& s) { s.normalsWithoutInverseTranspose = true; }},
    // A mirroring model-view matrix (negative determinant) turns the
    // inverse transpose's sign: the normals must still face out.
    {"MirroringScaling",
     [](Scene& s) {
         s.modelview.Rotate(0.4, 0.0, 0.0, 1.0);
         s.modelview.Scale(-1.0, 0.45, 2.0);
     },
     [](Scene& s) { s.normalsWithoutInverseTranspose = true; }},
    // The light lies below the grid's plane: the side it lights is hidden,
    // and the viewer's side, where the mirrored light direction meets the
    // view direction, must get no highlight.
    {"LightBehindTheSurface",
     [](Scene& s) {
         s.surface = Surface::FlatGrid;
         s.modelview.SetIdentity();
         s.modelview.Translate(0.0, 0.0, -0.15);
         s.global.LocalViewer = true;
         s.lights[0].Position = Vec3d(3.0, 0.0, -1.0);
         s.lights[0].SpecularColor = Vec3d(1.0, 1.0, 1.0);
     },
     nullptr},
    // Exponent 0 makes the specular factor 1 wherever n.l > 0, also where
    // r.v <= 0 (0^0, which GLSL's pow leaves undefined). The light comes
    // from the far side of the view direction, so r.v < 0 near the +x rim.
    {"ExponentZero",
     [](Scene& s) {
         PhLightData& light = s.lights[0];
         light.IsDirectional = true;
         light.Position = Vec3d(-0.545, 0.0, 0.839);
         s.material.SpecularExponent = 0.0f;
     },
     [](Scene& s) { s.material.SpecularExponent = 1.0f; }},
};

// Eye space as the vertex shaders compute it, in double precision.
struct EyeVertex {
    Vec3d position;
    Vec3d normal;  // unit length
};

Vec3d MulMat3(const double a[9], const Vec3d& v)  // column-major 3x3
{
    return Vec3d(a[0] * v.x + a[3] * v.y + a[6] * v.z, a[1] * v.x + a[4] * v.y + a[7] * v.z,
                 a[2] * v.x + a[5] * v.y + a[8] * v.z);
}

// The inverse transpose of the upper-left 3x3 of `m` is its cofactor
// matrix divided by the determinant.
void NormalMatrix(const Mat4d& m, bool plain, double out[9])
{
    const auto at = [&](int r, int c) { return m.m[4 * c + r]; };
    if (plain) {
        for (int c = 0; c < 3; c++) {
            for (int r = 0; r < 3; r++) {
                out[3 * c + r] = at(r, c);
            }
        }
        return;
    }
    for (int r = 0; r < 3; r++) {
        for (int c = 0; c < 3; c++) {
            const int r1 = (r + 1) % 3, r2 = (r + 2) % 3, c1 = (c + 1) % 3, c2 = (c + 2) % 3;
            out[3 * c + r] = at(r1, c1) * at(r2, c2) - at(r1, c2) * at(r2, c1);
        }
    }
    const double det = at(0, 0) * out[0] + at(0, 1) * out[3] + at(0, 2) * out[6];
    for (int i = 0; i < 9; i++) {
        out[i] /= det;
    }
}

std::vector<EyeVertex> ToEyeSpace(const Scene& s, const std::vector<Vertex>& mesh)
{
    double normalMatrix[9];
    NormalMatrix(s.modelview, s.normalsWithoutInverseTranspose, normalMatrix);
    std::vector<EyeVertex> eye;
    for (const Vertex& v : mesh) {
        const Vec3d p(v.position[0], v.position[1], v.position[2]);
        Vec3d n = MulMat3(normalMatrix, Vec3d(v.normal[0], v.normal[1], v.normal[2]));
        eye.push_back({s.modelview.TransformPoint(p), n.Normalize()});
    }
    return eye;
}

// What one pixel should show.
struct Expected {
    enum Kind { Lit, Background, Skip } kind = Skip;
    Vec3d color;
};

Vec3d Blend(const Vec3d* v, const double* w)
{
    return Vec3d(w[0] * v[0].x + w[1] * v[1].x + w[2] * v[2].x,
                 w[0] * v[0].y + w[1] * v[1].y + w[2] * v[2].y,
                 w[0] * v[0].z + w[1] * v[1].z + w[2] * v[2].z);
}

// With the orthographic projection below, eye (x, y) is the pixel's place
// in normalised device coordinates, so blend weights are plain 2-D
// barycentric coordinates. Returns the smallest weight of the triangle that
// holds (x, y) best: at least 0 inside the mesh, below 0 outside.
double FindTriangle(const std::vector<EyeVertex>& eye, double x, double y, std::size_t& triangle,
                    double weights[3])
{
    double bestMin = -1e9;
    for (std::size_t t = 0; t + 2 < eye.size(); t += 3) {
        const Vec3d& a = eye[t].position;
        const Vec3d& b = eye[t + 1].position;
        const Vec3d& c = eye[t + 2].position;
        const double area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
        if (std::fabs(area) < 1e-12) {
            continue;
        }
        double w[3];
        w[0] = ((b.x - x) * (c.y - y) - (c.x - x) * (b.y - y)) / area;
        w[1] = ((c.x - x) * (a.y - y) - (a.x - x) * (c.y - y)) / area;
        w[2] = 1.0 - w[0] - w[1];
        const double minWeight = std::min({w[0], w[1], w[2]});
        if (minWeight > bestMin) {
            bestMin = minWeight;
            triangle = t;
            std::copy(w, w + 3, weights);
        }
    }
    return bestMin;
}

bool Covers(const std::vector<EyeVertex>& eye, double x, double y)
{
    std::size_t t = 0;
    double w[3];
    return FindTriangle(eye, x, y, t, w) >= 0.0;
}

Expected ExpectedPixel(const Scene& s, Program program, const std::vector<EyeVertex>& eye, double x,
                       double y)
{
    Expected e;
    // Near the outline, coverage depends on the rasterizer's snapping.
    const bool covered = Covers(eye, x, y);
    for (const double dx : {-kOutlineMargin, kOutlineMargin}) {
        if (Covers(eye, x + dx, y) != covered || Covers(eye, x, y + dx) != covered) {
            return e;
        }
    }
    if (!covered) {
        e.kind = Expected::Background;
        return e;
    }
    std::size_t t = 0;
    double w[3];
    FindTriangle(eye, x, y, t, w);
    const EyeVertex* v = &eye[t];
    if (program == Program::Phong) {
        const Vec3d positions[3] = {v[0].position, v[1].position, v[2].position};
        const Vec3d normals[3] = {v[0].normal, v[1].normal, v[2].normal};
        Vec3d n = Blend(normals, w);
        const LightingTerms r = EvaluateLightingModel(s.global, s.lights, s.material,
                                                      Blend(positions, w), n.Normalize());
        e.kind = r.nearJump ? Expected::Skip : Expected::Lit;
        e.color = r.sum;
        return e;
    }
    Vec3d colors[3];
    e.kind = Expected::Lit;
    for (int k = 0; k < 3; k++) {
        const LightingTerms r =
            EvaluateLightingModel(s.global, s.lights, s.material, v[k].position, v[k].normal);
        colors[k] = r.sum;
        if (r.nearJump) {
            e.kind = Expected::Skip;
        }
    }
    e.color = Blend(colors, w);
    return e;
}

double PixelCentre(int i)
{
    return (i + 0.5) * 2.0 / kSize - 1.0;
}

std::vector<Expected> ExpectedImage(const Scene& s, Program program)
{
    const std::vector<EyeVertex> eye = ToEyeSpace(s, MakeSurface(s.surface));
    std::vector<Expected> image;
    for (int j = 0; j < kSize; j++) {
        for (int i = 0; i < kSize; i++) {
            image.push_back(ExpectedPixel(s, program, eye, PixelCentre(i), PixelCentre(j)));
        }
    }
    return image;
}

double Clamped(double c)
{
    return std::clamp(c, 0.0, 1.0);
}

// Largest change of a channel between two expected images, over the pixels
// both light.
double LargestDifference(const std::vector<Expected>& a, const std::vector<Expected>& b)
{
    double largest = 0.0;
    for (std::size_t k = 0; k < a.size(); k++) {
        if (a[k].kind == Expected::Lit && b[k].kind == Expected::Lit) {
            largest = std::max({largest, std::fabs(Clamped(a[k].color.x) - Clamped(b[k].color.x)),
                                std::fabs(Clamped(a[k].color.y) - Clamped(b[k].color.y)),
                                std::fabs(Clamped(a[k].color.z) - Clamped(b[k].color.z))});
        }
    }
    return largest;
}

// An off-screen RGBA8 target with its own vertex array, made per test.
class RenderTarget {
public:
    RenderTarget()
    {
        glGenFramebuffers(1, &framebuffer);
        glGenRenderbuffers(1, &colorBuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kSize, kSize);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  colorBuffer);
        glGenVertexArrays(1, &vertexArray);
        glGenBuffers(1, &vertexBuffer);
    }
    ~RenderTarget()
    {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteBuffers(1, &vertexBuffer);
        glDeleteVertexArrays(1, &vertexArray);
        glDeleteRenderbuffers(1, &colorBuffer);
        glDeleteFramebuffers(1, &framebuffer);
    }
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    bool IsComplete() const
    {
        return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }

    // Draws the scene through `program` and returns the pixels, RGBA,
    // bottom row first.
    std::vector<unsigned char> Draw(const Scene& s, Program program)
    {
        s.global.Upload();
        for (int n = 0; n < phMaxNumLights; n++) {
            s.lights[n].Upload(n);
        }
        const bool gouraud = program == Program::Gouraud;
        const unsigned int glProgram =
            gouraud ? PhongPrograms.gouraudProgram : PhongPrograms.phongProgram;
        const PhongProgramLocations& loc = gouraud ? PhongPrograms.gouraud : PhongPrograms.phong;
        glUseProgram(glProgram);
        // Orthographic: eye x and y are device coordinates; eye z in
        // [-10, 10] maps into the depth range.
        Mat4d projection;
        projection.SetIdentity();
        projection.m[10] = -0.1;
        float floats[16];
        glUniformMatrix4fv(loc.projectionMatrixLoc, 1, GL_FALSE,
                           projection.ToFloatsByColumns(floats));
        glUniformMatrix4fv(loc.modelviewMatrixLoc, 1, GL_FALSE,
                           s.modelview.ToFloatsByColumns(floats));
        s.material.Upload();

        const std::vector<Vertex> mesh = MakeSurface(s.surface);
        glBindVertexArray(vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.size() * sizeof(Vertex)),
                     mesh.data(), GL_STATIC_DRAW);
        glVertexAttribPointer(phPositionLocation, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
        glVertexAttribPointer(phNormalLocation, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offsetof(Vertex, normal)));
        glEnableVertexAttribArray(phPositionLocation);
        glEnableVertexAttribArray(phNormalLocation);

        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glViewport(0, 0, kSize, kSize);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glClearColor(kClearColor[0], kClearColor[1], kClearColor[2], 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(mesh.size()));

        std::vector<unsigned char> pixels(kSize * kSize * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glBindVertexArray(0);
        return pixels;
    }

private:
    GLuint framebuffer = 0;
    GLuint colorBuffer = 0;
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
};

// Readable parameters in test listings.
void PrintTo(const RenderCase& c, std::ostream* os)
{
    *os << c.name;
}
void PrintTo(Program p, std::ostream* os)
{
    *os << (p == Program::Gouraud ? "Gouraud" : "Phong");
}

using RenderParam = std::tuple<RenderCase, Program>;

class LightingRenderTest : public GlContextTest, public testing::WithParamInterface<RenderParam> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(GlContextTest::SetUp());
        if (PhongPrograms.gouraudProgram == 0) {
            const BuildOutput build = BuildLightingFromShippedFile();
            ASSERT_EQ(build.err, "");
            ASSERT_EQ(build.out, "");
        }
        ASSERT_NE(PhongPrograms.gouraudProgram, 0u);
        ASSERT_NE(PhongPrograms.phongProgram, 0u);
        DrainGlErrors();
    }
};

void ExpectPixelsMatchTheReferenceModel(const RenderCase& c, Program program)
{
    Scene scene = BaseScene();
    c.setUp(scene);
    const std::vector<Expected> expected = ExpectedImage(scene, program);

    // The case must be able to catch a shader that ignores its feature.
    if (c.withoutFeature != nullptr) {
        Scene without = scene;
        c.withoutFeature(without);
        EXPECT_GT(LargestDifference(expected, ExpectedImage(without, program)), kFeatureEffect)
            << "the case does not show its feature";
    }

    RenderTarget target;
    ASSERT_TRUE(target.IsComplete());
    const std::vector<unsigned char> pixels = target.Draw(scene, program);
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    int lit = 0;
    int mismatches = 0;
    double largestError = 0.0;
    std::ostringstream report;
    for (int k = 0; k < kSize * kSize; k++) {
        const Expected& e = expected[static_cast<std::size_t>(k)];
        if (e.kind == Expected::Skip) {
            continue;
        }
        const double want[3] = {
            e.kind == Expected::Lit ? Clamped(e.color.x) : kClearColor[0],
            e.kind == Expected::Lit ? Clamped(e.color.y) : kClearColor[1],
            e.kind == Expected::Lit ? Clamped(e.color.z) : kClearColor[2],
        };
        lit += e.kind == Expected::Lit ? 1 : 0;
        for (int ch = 0; ch < 3; ch++) {
            const double got = pixels[static_cast<std::size_t>(4 * k + ch)] / 255.0;
            const double error = std::fabs(got - want[ch]);
            largestError = std::max(largestError, error);
            if (error > kTolerance && mismatches++ < 5) {
                report << " pixel (" << k % kSize << ", " << k / kSize << ") channel " << ch
                       << ": got " << got << ", want " << want[ch] << ";";
            }
        }
        EXPECT_EQ(pixels[static_cast<std::size_t>(4 * k + 3)], 255) << "alpha at " << k;
    }
    EXPECT_GT(lit, kSize * kSize / 4) << "too few pixels could be checked";
    EXPECT_EQ(mismatches, 0) << "largest error " << largestError * 255.0 << "/255;" << report.str();
    testing::Test::RecordProperty("largestErrorTimes255", std::to_string(largestError * 255.0));
}

TEST_P(LightingRenderTest, PixelsMatchTheReferenceModel)
{
    ExpectPixelsMatchTheReferenceModel(std::get<0>(GetParam()), std::get<1>(GetParam()));
}

// The shipped file with a Gouraud vertex shader that does not compile: the
// Phong program alone must still light exactly as the model says, with the
// buffer laid out from its own blocks.
std::string ShippedFileWithBrokenGouraud()
{
    std::string text = ReadWholeFile(SourcePath("data/Vantrel.glsl"));
    const std::string begin = "#beginglsl vertexshader vertexShader_PhongGouraud";
    const std::size_t at = text.find(begin);
    const std::size_t versionEnd =
        at == std::string::npos ? at : text.find('\n', text.find('\n', at) + 1);
    if (versionEnd == std::string::npos) {
        ADD_FAILURE() << "no Gouraud vertex shader in data/Vantrel.glsl";
        return text;
    }
    return text.insert(versionEnd + 1, "this does not compile;\n");
}

class LightingRenderWithoutGouraudTest : public testing::TestWithParam<RenderCase> {
protected:
    void SetUp() override
    {
        ASSERT_NE(EnsureGlTestContext(), nullptr);
        if (PhongPrograms.gouraudProgram != 0 || PhongPrograms.phongProgram == 0) {
            const BuildOutput build = BuildLightingFromText(ShippedFileWithBrokenGouraud());
            ASSERT_NE(build.out.find("ERROR::Shader compilation failed!"), std::string::npos)
                << build.out;
        }
        ASSERT_EQ(PhongPrograms.gouraudProgram, 0u);
        ASSERT_NE(PhongPrograms.phongProgram, 0u);
        DrainGlErrors();
    }
};

TEST_P(LightingRenderWithoutGouraudTest, PhongPixelsMatchTheReferenceModel)
{
    ExpectPixelsMatchTheReferenceModel(GetParam(), Program::Phong);
}

std::string CaseName(const testing::TestParamInfo<RenderParam>& info)
{
    return std::string(std::get<0>(info.param).name) +
           (std::get<1>(info.param) == Program::Gouraud ? "_Gouraud" : "_Phong");
}

INSTANTIATE_TEST_SUITE_P(Model, LightingRenderTest,
                         testing::Combine(testing::ValuesIn(kCases),
                                          testing::Values(Program::Gouraud, Program::Phong)),
                         CaseName);

INSTANTIATE_TEST_SUITE_P(Model, LightingRenderWithoutGouraudTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<RenderCase>& testCase) {
                             return std::string(testCase.param.name);
                         });

}  // namespace
