// panel_bench: what the parameter panel and the parameter table cost a
// frame of the real scene at n = 80 (filled, Phong), in the hidden 800x600
// scene window: frames without the panel against frames with the desktop
// panel drawn over them (its Shading folder open, as it starts), frames
// while a slider is dragged at a thousand changes a second (seventeen sets
// of a light's colour before each frame at sixty frames a second, each
// frame uploading the light once), and one set alone.
//
// A frame is DrawSceneFrame, the panel where there is one, the swap and
// glFinish, so that the software rasteriser's work is inside the time.
#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "app/Scene.h"
#include "app/SceneEffects.h"
#include "app/params/PanelPlatform.h"
#include "app/params/Parameters.h"
#include "tools/SceneWindow.h"

namespace {

GLFWwindow* window = nullptr;
bool panelStarted = false;

// 1000 changes a second at 60 frames a second.
constexpr int kSetsPerFrame = 17;

void Set(const std::string& name, const ParamValue& value)
{
    std::string reason;
    if (!SetParameter(name, value, reason)) {
        std::fprintf(stderr, "panel_bench: %s\n", reason.c_str());
    }
}

void PrepareScene()
{
    Set("shading.meshResolution", ParamValue::Scalar(80));
    Set("shading.fill", ParamValue::Flag(true));
    Set("shading.gouraud", ParamValue::Flag(false));
    ApplyMarkedSceneChanges();
}

template <typename BeforeFrame>
void TimeFrames(benchmark::State& state, bool withPanel, BeforeFrame beforeFrame)
{
    if (withPanel && !panelStarted) {
        state.SkipWithError("this build has no panel");
        return;
    }
    PrepareScene();
    for (int i = 0; i < 5; i++) {  // the meshes' rebuild and the driver's variants
        DrawSceneFrame();
        glFinish();
    }
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        beforeFrame();
        DrawSceneFrame();
        if (withPanel) {
            DrawPanel();
        }
        glfwSwapBuffers(window);
        glFinish();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}

void BM_FrameWithoutPanel(benchmark::State& state)
{
    TimeFrames(state, false, [] {});
}

void BM_FrameWithPanel(benchmark::State& state)
{
    TimeFrames(state, true, [] {});
}

// A colour slider dragged: every set is a new value, and the next frame
// uploads the light once, with the last of them.
void BM_FrameWhileSliderDragged(benchmark::State& state)
{
    int tick = 0;
    TimeFrames(state, state.range(0) != 0, [&tick] {
        for (int i = 0; i < kSetsPerFrame; i++) {
            const double red = (tick++ % 1000) / 1000.0;
            Set("lights[0].diffuse", ParamValue::Triple(red, 0.4, 0.4));
        }
    });
    state.counters["sets_per_frame"] = kSetsPerFrame;
}

void BM_SetParameter(benchmark::State& state)
{
    int tick = 0;
    for (auto _ : state) {
        std::string reason;
        const double red = (tick++ % 1000) / 1000.0;
        benchmark::DoNotOptimize(
            SetParameter("lights[0].diffuse", ParamValue::Triple(red, 0.4, 0.4), reason));
    }
    ApplyMarkedSceneChanges();
}

BENCHMARK(BM_FrameWithoutPanel)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_FrameWithPanel)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_FrameWhileSliderDragged)
    ->ArgName("panel")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);
BENCHMARK(BM_SetParameter);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    window = OpenSceneWindow(GLINTARA_DATA_DIR);
    if (window == nullptr) {
        return 1;
    }
    panelStarted = StartPanel(window);
    benchmark::RunSpecifiedBenchmarks();
    EndPanel();
    CloseSceneWindow(window);
    benchmark::Shutdown();
    return 0;
}
