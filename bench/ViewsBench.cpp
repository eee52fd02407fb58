// views_bench: what the views cost a frame of the real scene at n = 80
// (filled, Phong), in the hidden 800x600 scene window: the single-program
// frame, the split frame, the difference frame and a frame that answers a
// probe, drawn in turns in one run (the order turned by one place each
// round), so that all four see the same load on the machine. Its counters
// are the medians over rounds of each view's frame over the single-program
// frame of the same round, and the medians of each frame's wall time.
//
// With every view off the frame is the plain one by construction (the
// scene's frame view is null, DrawSceneFrame's one extra test), so the
// single-program frame here is also the "views off" frame.
//
// A frame is DrawSceneFrame, the swap and glFinish, so that the software
// rasteriser's work is inside the time.
#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/Scene.h"
#include "app/SceneEffects.h"
#include "app/params/Parameters.h"
#include "app/views/ReferencePrograms.h"
#include "app/views/Views.h"
#include "tools/SceneWindow.h"

namespace {

GLFWwindow* window = nullptr;

enum ViewFrame { kSingle = 0, kSplit = 1, kDifference = 2, kProbe = 3, kNumViewFrames = 4 };
const char* const kFrameNames[kNumViewFrames] = {"single", "split", "difference", "probe"};

void Set(const std::string& name, const ParamValue& value)
{
    std::string reason;
    if (!SetParameter(name, value, reason)) {
        std::fprintf(stderr, "views_bench: %s\n", reason.c_str());
    }
}

void PrepareScene()
{
    Set("shading.meshResolution", ParamValue::Scalar(80));
    Set("shading.fill", ParamValue::Flag(true));
    Set("shading.gouraud", ParamValue::Flag(false));
    ApplyMarkedSceneChanges();
}

void SelectFrame(ViewFrame frame)
{
    SetSplitView(frame == kSplit);
    SetDifferenceView(frame == kDifference);
    if (frame == kProbe) {
        // A click's probe: answered at the end of this frame.
        ProbeAtFraction(0.5, 0.7);
    }
}

double TimedFrame(ViewFrame frame)
{
    SelectFrame(frame);
    const auto start = std::chrono::steady_clock::now();
    DrawSceneFrame();
    glfwSwapBuffers(window);
    glFinish();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> values)
{
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void BM_ViewFramesInterleaved(benchmark::State& state)
{
    PrepareScene();
    for (int f = 0; f < kNumViewFrames; f++) {  // meshes, driver variants, the reference
        for (int i = 0; i < 3; i++) {
            TimedFrame(static_cast<ViewFrame>(f));
        }
    }
    std::vector<double> ms[kNumViewFrames];
    std::vector<double> ratios[kNumViewFrames];
    int round = 0;
    for (auto _ : state) {
        double seconds[kNumViewFrames] = {0.0, 0.0, 0.0, 0.0};
        for (int k = 0; k < kNumViewFrames; k++) {
            const int f = (k + round) % kNumViewFrames;
            seconds[f] = TimedFrame(static_cast<ViewFrame>(f));
        }
        round++;
        for (int f = 0; f < kNumViewFrames; f++) {
            ms[f].push_back(seconds[f] * 1e3);
            ratios[f].push_back(seconds[f] / seconds[kSingle]);
        }
        state.SetIterationTime(seconds[kSingle]);
    }
    SelectFrame(kSingle);
    for (int f = 0; f < kNumViewFrames; f++) {
        state.counters[std::string(kFrameNames[f]) + "_ms"] = Median(ms[f]);
        if (f != kSingle) {
            state.counters[std::string(kFrameNames[f]) + "_x_single"] = Median(ratios[f]);
        }
    }
}

BENCHMARK(BM_ViewFramesInterleaved)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(60)
    ->Repetitions(3);

std::string ShippedText()
{
    std::ifstream file(std::string(GLINTARA_DATA_DIR) + "/Vantrel.glsl", std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    window = OpenSceneWindow(GLINTARA_DATA_DIR);
    if (window == nullptr) {
        return 1;
    }
    SetStartupShaderText(ShippedText());
    benchmark::RunSpecifiedBenchmarks();
    CloseSceneWindow(window);
    benchmark::Shutdown();
    return 0;
}
