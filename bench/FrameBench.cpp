// frame_bench: the cost of whole frames of the real scene and of mesh
// rebuilds, in the hidden 800x600 scene window.
//
// Every state change goes through the demo's own key handler, as a user's
// key press would. A frame is what the demo's loop does, DrawSceneFrame and
// the swap, followed by glFinish so that the software rasteriser's work is
// inside the measured time. Every frame figure is measured with the demo's
// programs and, in turns with them, with the two limit programs of
// LimitPrograms.h, so that their ratios compare frames that saw the same
// load. Frames are timed by hand (wall time, the issuing thread's CPU and
// the whole process's CPU, the rasteriser's threads included); so are
// rebuilds (BM_Rebuild says why).
#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/AppState.h"
#include "app/FloorAndSurface.h"
#include "app/GlErrors.h"
#include "bench/InterleavedFrames.h"
#include "bench/LimitPrograms.h"
#include "lighting/PhongPrograms.h"
#include "app/Scene.h"
#include "tools/SceneWindow.h"

namespace {

GLFWwindow* window = nullptr;

// Each rebuild needs an untimed one before it, so the benchmark's own
// choice of iterations (by timed seconds) would run far too long.
constexpr benchmark::IterationCount kRebuildIterations = 300;
// Frames at n = 80 take tens of milliseconds: this much of the demo's
// frames (and about as much again of the limit programs', drawn between
// them) gives the median enough frames to stand up to other work on the
// machine, and repetitions show how far it moves.
constexpr double kFrameMinSeconds = 0.6;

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
    BeginFrame();
    DrawAnimatedObjects();
    DrawLightMarkers();
    ReportGlErrors();
}

// The parts of a frame, each drawn alone after the clear, to show what
// each costs.
enum class FramePart { Nothing, Floor, Surface, CylindersAndEllipsoid, LightMarkers };

void DrawFramePart(FramePart part)
{
    BeginFrame();
    switch (part) {
        case FramePart::Nothing:
            break;
        case FramePart::Floor:
            DrawFloor();
            break;
        case FramePart::Surface:
            DrawWavySurface();
            break;
        case FramePart::CylindersAndEllipsoid:
            DrawAnimatedObjects();
            break;
        case FramePart::LightMarkers:
            DrawLightMarkers();
            break;
    }
    ReportGlErrors();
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

// What the driver did for one frame, where it can tell: vertex shader runs,
// primitives entering clipping, fragment shader runs. Counted on one extra
// frame outside the timed loop.
template <typename DrawFrame>
void CountPipelineWork(benchmark::State& state, DrawFrame drawFrame)
{
    if (!GLEW_ARB_pipeline_statistics_query) {
        return;
    }
    const struct {
        GLenum target;
        const char* counter;
    } statistics[] = {
        {GL_VERTEX_SHADER_INVOCATIONS_ARB, "vertex_shader_runs"},
        {GL_CLIPPING_INPUT_PRIMITIVES_ARB, "primitives"},
        {GL_FRAGMENT_SHADER_INVOCATIONS_ARB, "fragment_shader_runs"},
    };
    GLuint queries[3];
    glGenQueries(3, queries);
    for (int i = 0; i < 3; i++) {
        glBeginQuery(statistics[i].target, queries[i]);
    }
    drawFrame();
    for (const auto& statistic : statistics) {
        glEndQuery(statistic.target);
    }
    FinishFrame();
    for (int i = 0; i < 3; i++) {
        GLuint64 value = 0;
        glGetQueryObjectui64v(queries[i], GL_QUERY_RESULT, &value);
        state.counters[statistics[i].counter] = static_cast<double>(value);
    }
    glDeleteQueries(3, queries);
}

// Peak resident memory of the process so far, in MiB.
double PeakResidentMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB
}

// Rounds of interleaved frames (the demo's and the limit programs') until
// the demo's frames add up to the benchmark's minimum time; each
// iteration is one round, timed by the demo's frame.
long MinorPageFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

template <typename DrawFrame>
void TimeInterleavedRounds(benchmark::State& state, DrawFrame drawFrame)
{
    InterleavedFrames frames;
    const long faultsBefore = MinorPageFaults();
    while (state.KeepRunning()) {
        state.SetIterationTime(DrawRound(drawFrame, FinishFrame, frames));
    }
    // Page faults of a whole round (one frame with each program): what
    // the allocator setting is about.
    state.counters["page_faults_per_round"] =
        static_cast<double>(MinorPageFaults() - faultsBefore) /
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    ReportInterleaved(state, frames);
    state.counters["peak_rss_mib"] = PeakResidentMiB();
}

// The first frames rebuild the sphere and cylinder and let the driver
// compile its variants of every program for this state.
template <typename DrawFrame>
void WarmUp(DrawFrame drawFrame)
{
    for (int i = 0; i < 3; i++) {
        InterleavedFrames frames;
        DrawRound(drawFrame, FinishFrame, frames);
    }
}

void BM_FramePart(benchmark::State& state, int n, FramePart part, double triangles)
{
    SetResolutionByKeys(n);
    SetFillByKeys(true);
    SetPhongByKeys(true);
    const auto draw = [part] { DrawFramePart(part); };
    WarmUp(draw);
    TimeInterleavedRounds(state, draw);
    CountPipelineWork(state, draw);
    state.counters["triangles"] = triangles;
}

void BM_Frame(benchmark::State& state, FrameSetup setup)
{
    SetResolutionByKeys(setup.n);
    SetFillByKeys(setup.filled);
    SetPhongByKeys(setup.phong);
    const auto draw = [&setup] {
        if (setup.withFloorAndSurface) {
            DrawSceneFrame();
        } else {
            DrawFrameWithoutFloorAndSurface();
        }
    };
    WarmUp(draw);
    TimeInterleavedRounds(state, draw);
    CountPipelineWork(state, draw);
    state.counters["triangles"] = TrianglesPerFrame(setup.n, setup.withFloorAndSurface);
}

void RenderSphereAndCylinderDiscarded()
{
    glEnable(GL_RASTERIZER_DISCARD);
    sphereMesh.Render();
    cylinderMesh.Render();
    glDisable(GL_RASTERIZER_DISCARD);
    glFinish();
}

// Brings all four meshes to resolution `from` (the sphere and cylinder by
// one Render each, with rasterising switched off), so that the next key
// press rebuilds every one of them.
void PrepareRebuildFrom(int from)
{
    SetResolutionByKeys(from);
    RenderSphereAndCylinderDiscarded();
}

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

enum class RebuildPart {
    KeyAndNextRender,  // as key M does it, the next Render's draws included
    RebuildOnly,       // the same less the draws, measured right after
    FloorAndSurface,   // the key handler alone
};

// One rebuild to resolution n as key M (or m) does it: the floor and the
// surface in the key handler, the sphere and the cylinder at their next
// Render, which rasterises nothing here. The rebuilds run in the demo's
// start state (outlines, Gouraud), whose vertex stage is the dearer one.
// Timed by hand, so that the untimed preparation of each rebuild and the
// draws subtracted for RebuildOnly stay out of the time.
void BM_Rebuild(benchmark::State& state, int n, RebuildPart part)
{
    SetFillByKeys(false);
    SetPhongByKeys(false);
    glUseProgram(PhongPrograms.gouraudProgram);
    const bool up = n > kMinMeshResolution;
    const int from = up ? n - 1 : n + 1;
    std::vector<double> samples;
    while (state.KeepRunning()) {
        PrepareRebuildFrom(from);  // outside the manual time
        const auto start = std::chrono::steady_clock::now();
        Press(GLFW_KEY_M, up ? GLFW_MOD_SHIFT : 0);
        if (part == RebuildPart::FloorAndSurface) {
            glFinish();
        } else {
            RenderSphereAndCylinderDiscarded();
        }
        double seconds = SecondsSince(start);
        if (part == RebuildPart::RebuildOnly) {
            const auto drawStart = std::chrono::steady_clock::now();
            RenderSphereAndCylinderDiscarded();
            seconds -= SecondsSince(drawStart);
        }
        state.SetIterationTime(seconds);
        samples.push_back(seconds);
    }
    // The median stands up to other processes better than the mean, most
    // of all for the difference of two times.
    std::sort(samples.begin(), samples.end());
    state.counters["median_ms"] = samples.empty() ? 0.0 : 1e3 * samples[samples.size() / 2];
    if (meshResolution != n) {
        state.SkipWithError("the key handler did not reach the resolution");
    }
    const double floorAndSurface = 2.0 * n * n + n * (2.0 * n - 1.0);
    const double sphereAndCylinder =
        cylinderMesh.GetNumElements() / 3.0 + sphereMesh.GetNumElements() / 3.0;
    state.counters["triangles"] =
        floorAndSurface + (part == RebuildPart::FloorAndSurface ? 0.0 : sphereAndCylinder);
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
        ->MinTime(kFrameMinSeconds)
        ->UseManualTime();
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
    const int n = kMaxMeshResolution;
    const double cylinder = 2.0 * n * (n + 2.0 * n - 1.0);
    const double sphere = 2.0 * n * (n - 1.0);
    const struct {
        const char* name;
        FramePart part;
        double triangles;
    } parts[] = {
        {"nothing", FramePart::Nothing, 0.0},
        {"floor", FramePart::Floor, 2.0 * n * n},
        {"surface", FramePart::Surface, n * (2.0 * n - 1.0)},
        {"cylinders+ellipsoid", FramePart::CylindersAndEllipsoid, 2.0 * cylinder + sphere},
        {"light markers", FramePart::LightMarkers, 3.0 * sphere},
    };
    for (const auto& part : parts) {
        benchmark::RegisterBenchmark(
            (std::string("FramePart/n:80/filled/Phong/") + part.name).c_str(), BM_FramePart, n,
            part.part, part.triangles)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(kFrameMinSeconds)
            ->UseManualTime();
    }
    const int growth[] = {3, 10, 20, 40, 60, 80};
    for (int growthN : growth) {
        RegisterFrame("GrowthFrame", FrameSetup{growthN, true, true, true});
    }
    const struct {
        const char* family;
        RebuildPart part;
    } rebuilds[] = {
        {"GrowthRebuild", RebuildPart::KeyAndNextRender},
        {"GrowthRebuildNoDraw", RebuildPart::RebuildOnly},
        {"GrowthRebuildFloorSurface", RebuildPart::FloorAndSurface},
    };
    for (const auto& rebuild : rebuilds) {
        for (int growthN : growth) {
            benchmark::RegisterBenchmark(
                (std::string(rebuild.family) + "/n:" + std::to_string(growthN)).c_str(), BM_Rebuild,
                growthN, rebuild.part)
                ->Unit(benchmark::kMillisecond)
                ->UseManualTime()
                ->Iterations(kRebuildIterations);
        }
    }
}

// frame_bench's own options, taken out of argv before Google Benchmark
// reads it:
//   --glintara_shader_dir=DIR     light with DIR/Vantrel.glsl instead of the
//                                 project's data/Vantrel.glsl, so that
//                                 variants of the shader file can be timed
//                                 in turns, each beside its limit frames
//   --glintara_allocator=default  leave the C library's allocator thresholds
//                                 at its defaults instead of setting them as
//                                 the demo does, to compare the two
struct Options {
    std::string shaderDir = GLINTARA_DATA_DIR;
    bool withAllocatorSetting = true;
};

bool TakeOwnOptions(int& argc, char** argv, Options& options)
{
    const std::string shaderDir = "--glintara_shader_dir=";
    const std::string allocator = "--glintara_allocator=";
    int kept = 1;
    for (int i = 1; i < argc; i++) {
        const std::string arg = argv[i];
        if (arg.rfind(shaderDir, 0) == 0) {
            options.shaderDir = arg.substr(shaderDir.size());
        } else if (arg.rfind(allocator, 0) == 0) {
            const std::string value = arg.substr(allocator.size());
            if (value != "default" && value != "demo") {
                fprintf(stderr, "frame_bench: %s: the allocator is default or demo\n", argv[i]);
                return false;
            }
            options.withAllocatorSetting = value == "demo";
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!TakeOwnOptions(argc, argv, options)) {
        return 2;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 2;
    }
    window = OpenSceneWindow(options.shaderDir, options.withAllocatorSetting);
    if (window == nullptr) {
        return 1;
    }
    if (!BuildLimitPrograms(GLINTARA_BENCH_DIR "/LimitShaders.glsl")) {
        CloseSceneWindow(window);
        return 1;
    }
    benchmark::AddCustomContext("gl_renderer",
                                reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    benchmark::AddCustomContext("gl_version",
                                reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    benchmark::AddCustomContext("shader_dir", options.shaderDir);
    benchmark::AddCustomContext("allocator_setting",
                                options.withAllocatorSetting ? "demo" : "default");
    RegisterAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    CloseSceneWindow(window);
    return 0;
}
