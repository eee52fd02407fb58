// frame_bench: the cost of whole frames of the real scene and of mesh
// rebuilds, in the hidden 800x600 scene window.
//
// Every state change goes through the demo's own key handler, as a user's
// key press would. A frame is what the demo's loop does, DrawSceneFrame and
// the swap, followed by glFinish so that the software rasteriser's work is
// inside the measured time. Times are wall time; "CPU" is the CPU time of
// the whole process, the rasteriser's threads included.
#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "AppState.h"
#include "PhongPrograms.h"
#include "Scene.h"
#include "SceneWindow.h"

namespace {

GLFWwindow* window = nullptr;

void Press(int key, int mods = 0)
{
    PressKeys(window, {KeyPress{key, mods}});
}

// Key M with Shift or m without, until the resolution is n.
void SetResolutionByKeys(int n)
{
    while (meshResolution < n) {
        Press(GLFW_KEY_M, GLFW_MOD_SHIFT);
    }
    while (meshResolution > n) {
        Press(GLFW_KEY_M);
    }
}

void SetFillByKeys(bool filled)
{
    if (fillMode != filled) {
        Press(GLFW_KEY_W);
    }
}

void SetPhongByKeys(bool phong)
{
    if (gouraudSelected == phong) {
        Press(GLFW_KEY_P);
    }
}

void DrawFrameWithoutFloorAndSurface()
{
    const float clearColor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    const float clearDepth = 1.0f;
    glClearBufferfv(GL_COLOR, 0, clearColor);
    glClearBufferfv(GL_DEPTH, 0, &clearDepth);
    glUseProgram(gouraudSelected ? PhongPrograms.gouraudProgram : PhongPrograms.phongProgram);
    DrawAnimatedObjects();
    DrawLightMarkers();
}

void FinishFrame()
{
    glfwSwapBuffers(window);
    glFinish();
}

// Triangles drawn per frame at resolution n with all three markers shown.
double TrianglesPerFrame(int n, bool withFloorAndSurface)
{
    const double floorAndSurface = 2.0 * n * n + n * (2.0 * n - 1.0);
    const double cylinders = 2.0 * cylinderMesh.GetNumElements() / 3.0;
    const double spheres = 4.0 * sphereMesh.GetNumElements() / 3.0;
    return cylinders + spheres + (withFloorAndSurface ? floorAndSurface : 0.0);
}

struct FrameSetup {
    int n;
    bool filled;
    bool phong;
    bool withFloorAndSurface;
};

void BM_Frame(benchmark::State& state, FrameSetup setup)
{
    SetResolutionByKeys(setup.n);
    SetFillByKeys(setup.filled);
    SetPhongByKeys(setup.phong);
    // The first frames rebuild the sphere and cylinder and let the driver
    // compile its variants of the programs for this state.
    for (int i = 0; i < 5; i++) {
        DrawSceneFrame();
        FinishFrame();
    }
    for (auto _ : state) {
        if (setup.withFloorAndSurface) {
            DrawSceneFrame();
        } else {
            DrawFrameWithoutFloorAndSurface();
        }
        FinishFrame();
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["triangles"] = TrianglesPerFrame(setup.n, setup.withFloorAndSurface);
}

// Brings all four meshes to resolution `from` (the sphere and cylinder by
// one Render each, with rasterising switched off), so that the next key
// press rebuilds every one of them.
void PrepareRebuildFrom(int from)
{
    SetResolutionByKeys(from);
    glEnable(GL_RASTERIZER_DISCARD);
    sphereMesh.Render();
    cylinderMesh.Render();
    glDisable(GL_RASTERIZER_DISCARD);
    glFinish();
}

// One rebuild to resolution n as key M (or m) does it: the floor and the
// surface in the key handler, the sphere and the cylinder at their next
// Render, which draws nothing here as rasterising is switched off.
void BM_Rebuild(benchmark::State& state, int n, bool withSphereAndCylinder)
{
    const bool up = n > kMinMeshResolution;
    const int from = up ? n - 1 : n + 1;
    for (auto _ : state) {
        state.PauseTiming();
        PrepareRebuildFrom(from);
        state.ResumeTiming();
        Press(GLFW_KEY_M, up ? GLFW_MOD_SHIFT : 0);
        if (withSphereAndCylinder) {
            glEnable(GL_RASTERIZER_DISCARD);
            sphereMesh.Render();
            cylinderMesh.Render();
            glDisable(GL_RASTERIZER_DISCARD);
        }
        glFinish();
    }
    if (meshResolution != n) {
        state.SkipWithError("the key handler did not reach the resolution");
    }
    const double floorAndSurface = 2.0 * n * n + n * (2.0 * n - 1.0);
    state.counters["triangles"] =
        floorAndSurface + (withSphereAndCylinder ? cylinderMesh.GetNumElements() / 3.0 +
                                                       sphereMesh.GetNumElements() / 3.0
                                                 : 0.0);
}

std::string FrameName(const char* family, const FrameSetup& setup)
{
    return std::string(family) + "/n:" + std::to_string(setup.n) +
           (setup.filled ? "/filled" : "/outlines") + (setup.phong ? "/Phong" : "/Gouraud");
}

void RegisterFrame(const char* family, const FrameSetup& setup)
{
    benchmark::RegisterBenchmark(FrameName(family, setup).c_str(), BM_Frame, setup)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MeasureProcessCPUTime();
}

void RegisterAll()
{
    for (int n : {4, 80}) {
        for (bool filled : {false, true}) {
            for (bool phong : {false, true}) {
                RegisterFrame("Frame", FrameSetup{n, filled, phong, true});
            }
        }
    }
    for (bool filled : {false, true}) {
        for (bool phong : {false, true}) {
            RegisterFrame("FrameNoFloorSurface", FrameSetup{80, filled, phong, false});
        }
    }
    const int growth[] = {3, 10, 20, 40, 80};
    for (int n : growth) {
        RegisterFrame("GrowthFrame", FrameSetup{n, true, true, true});
    }
    for (int n : growth) {
        benchmark::RegisterBenchmark(("GrowthRebuild/n:" + std::to_string(n)).c_str(), BM_Rebuild,
                                     n, true)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MeasureProcessCPUTime();
    }
    for (int n : growth) {
        benchmark::RegisterBenchmark(("GrowthRebuildFloorSurface/n:" + std::to_string(n)).c_str(),
                                     BM_Rebuild, n, false)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MeasureProcessCPUTime();
    }
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 2;
    }
    window = OpenSceneWindow(GLINTARA_DATA_DIR);
    if (window == nullptr) {
        return 1;
    }
    benchmark::AddCustomContext("gl_renderer",
                                reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    benchmark::AddCustomContext("gl_version",
                                reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    RegisterAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    CloseSceneWindow(window);
    return 0;
}
