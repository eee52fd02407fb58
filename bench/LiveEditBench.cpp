// live_edit_bench: what a save of Vantrel.glsl costs while the demo runs,
// in the hidden 800x600 scene window with the working directory holding a
// copy of the shipped file.
//
// SaveToFirstFrame times, per save, from the rename that saves the file to
// the end of the first frame drawn with the new programs (swap and glFinish
// included), with the demo's own watch polled in a loop paced like the
// demo's (one poll, one frame, a swap and an event wait of 1/60 s). Its
// counters give the median, the 95th percentile and the slowest save.
// Rebuild times the rebuild alone: load, two compiles and links, layout.
// Every save changes the text (a comment with a counter and a token of the
// run in each shader), as an edit does, so the driver's shader caches (in
// memory and on disk) cannot answer it; llvmpipe
// still compiles part of a program at its first draw, which only the
// first-frame figure sees.
#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/AppState.h"
#include "app/Scene.h"
#include "app/live/ShaderFileWatch.h"
#include "lighting/LightingRebuild.h"
#include "lighting/PhongPrograms.h"
#include "lighting/ShaderFileName.h"
#include "tools/SceneWindow.h"

namespace {

using Clock = std::chrono::steady_clock;

GLFWwindow* window = nullptr;
std::string shipped;
int saveNumber = 0;
// Differs between runs too, so the driver's shader cache on disk has never
// seen a text: every save is new, as an edit is.
std::string runToken;

// Saves per kind, in one run: the percentiles are over all of them.
constexpr benchmark::IterationCount kSaves = 60;

// Which shaders a save changes.
enum SaveKind { kAllShaders = 0, kPhongFragmentOnly = 1, kUnchangedText = 2 };

// The shipped text with a comment that differs on every call after the
// version line of every typed block, or of the Phong fragment shader only.
std::string EditedText(SaveKind kind = kAllShaders)
{
    if (kind == kUnchangedText) {
        return shipped;
    }
    saveNumber++;
    std::string text = shipped;
    const std::string version = "#version 330 core\n";
    const std::string comment = "// save " + runToken + "-" + std::to_string(saveNumber) + "\n";
    std::size_t at = kind == kAllShaders
                         ? text.find(version)
                         : text.find(version, text.find("fragmentShader_PhongPhong\n"));
    while (at != std::string::npos) {
        text.insert(at + version.size(), comment);
        at = kind == kAllShaders ? text.find(version, at + version.size() + comment.size())
                                 : std::string::npos;
    }
    return text;
}

void SaveByRename(const std::string& text)
{
    {
        std::ofstream out(std::string(kShaderFileName) + ".new", std::ios::binary);
        out << text;
    }
    std::rename((std::string(kShaderFileName) + ".new").c_str(), kShaderFileName);
}

void DrawFrame()
{
    DrawSceneFrame();
    glfwSwapBuffers(window);
}

// The reload lines go to standard output; keep them out of the report.
class QuietStdout {
public:
    QuietStdout()
    {
        fflush(stdout);
        saved = dup(STDOUT_FILENO);
        const int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, STDOUT_FILENO);
        close(devNull);
    }
    ~QuietStdout()
    {
        fflush(stdout);
        dup2(saved, STDOUT_FILENO);
        close(saved);
    }
    QuietStdout(const QuietStdout&) = delete;
    QuietStdout& operator=(const QuietStdout&) = delete;

private:
    int saved = -1;
};

double Percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    const std::size_t index = std::min(
        values.size() - 1, static_cast<std::size_t>(p * static_cast<double>(values.size())));
    return values[index];
}

unsigned int SelectedProgram()
{
    return gouraudSelected ? PhongPrograms.gouraudProgram : PhongPrograms.phongProgram;
}

// Arg 0: every shader changes, the Gouraud program draws (the demo's
// start). Arg 1: only the Phong fragment shader changes, and the Phong
// program draws, as when a learner works on that shader. Arg 2: the
// shipped file saved unchanged, the Gouraud program drawing; the driver
// has seen every shader before.
void BM_SaveToFirstFrame(benchmark::State& state)
{
    const SaveKind kind = static_cast<SaveKind>(state.range(0));
    if (gouraudSelected != (kind != kPhongFragmentOnly)) {
        PressKeys(window, {KeyPress{GLFW_KEY_P, 0}});
    }
    QuietStdout quiet;
    std::vector<double> samples;
    std::vector<double> pickups;  // save to the end of the rebuild
    while (state.KeepRunning()) {
        // Start from a frame loop that has settled on the current file.
        for (int i = 0; i < 10; i++) {
            PollShaderFileWatch(glfwGetTime());
            DrawFrame();
            glfwWaitEventsTimeout(1.0 / 60.0);
        }
        const unsigned int before = SelectedProgram();
        const Clock::time_point saved = Clock::now();
        SaveByRename(EditedText(kind));
        bool drawnWithNew = false;
        Clock::time_point pickedUp = saved;
        while (!drawnWithNew && Clock::now() - saved < std::chrono::seconds(5)) {
            PollShaderFileWatch(glfwGetTime());
            drawnWithNew = SelectedProgram() != before;
            if (drawnWithNew) {
                pickedUp = Clock::now();
            }
            DrawFrame();
            if (drawnWithNew) {
                glFinish();
            } else {
                glfwWaitEventsTimeout(1.0 / 60.0);
            }
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - saved).count();
        if (!drawnWithNew) {
            state.SkipWithError("a save was not picked up within 5 s");
            break;
        }
        state.SetIterationTime(seconds);
        samples.push_back(seconds * 1000.0);
        pickups.push_back(std::chrono::duration<double>(pickedUp - saved).count() * 1000.0);
    }
    if (!samples.empty()) {
        state.counters["p50_ms"] = Percentile(samples, 0.5);
        state.counters["p95_ms"] = Percentile(samples, 0.95);
        state.counters["max_ms"] = Percentile(samples, 1.0);
        state.counters["rebuilt_p50_ms"] = Percentile(pickups, 0.5);
        state.counters["rebuilt_p95_ms"] = Percentile(pickups, 0.95);
    }
}
BENCHMARK(BM_SaveToFirstFrame)
    ->ArgName("kind")
    ->Arg(kAllShaders)
    ->Arg(kPhongFragmentOnly)
    ->Arg(kUnchangedText)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(kSaves);

void BM_Rebuild(benchmark::State& state)
{
    QuietStdout quiet;
    std::vector<double> samples;
    while (state.KeepRunning()) {
        state.PauseTiming();
        const std::string text = EditedText();
        state.ResumeTiming();
        const Clock::time_point start = Clock::now();
        const LightingRebuild rebuild = RebuildLightingProgramsFromText(text);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (!rebuild.gouraudRebuilt || !rebuild.phongRebuilt) {
            state.SkipWithError("the shipped file did not build");
            break;
        }
        state.SetIterationTime(seconds);
        samples.push_back(seconds * 1000.0);
    }
    if (!samples.empty()) {
        state.counters["p50_ms"] = Percentile(samples, 0.5);
        state.counters["p95_ms"] = Percentile(samples, 0.95);
    }
}
BENCHMARK(BM_Rebuild)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kSaves);

// One look of the watch at an unchanged file: what every ~50 ms costs.
void BM_WatchCheckUnchanged(benchmark::State& state)
{
    FileWatch watch;
    StartFileWatch(watch, kShaderFileName, 0.0);
    watch.interval = 0.0;
    double now = 0.0;
    std::string text;
    while (state.KeepRunning()) {
        now += 1.0;
        benchmark::DoNotOptimize(CheckFileWatch(watch, now, text));
    }
}
BENCHMARK(BM_WatchCheckUnchanged);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 2;
    }
    {
        std::ifstream in(GLINTARA_DATA_DIR "/Vantrel.glsl", std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        shipped = text.str();
    }
    runToken =
        std::to_string(getpid()) + "-" + std::to_string(Clock::now().time_since_epoch().count());
    char dirTemplate[] = "/tmp/glintara-live-edit-XXXXXX";
    if (shipped.empty() || mkdtemp(dirTemplate) == nullptr || chdir(dirTemplate) != 0) {
        std::fprintf(stderr, "live_edit_bench: no shader file or no scratch folder\n");
        return 1;
    }
    SaveByRename(shipped);
    window = OpenSceneWindow(dirTemplate);
    if (window == nullptr) {
        return 1;
    }
    StartShaderFileWatch(glfwGetTime());
    benchmark::AddCustomContext("gl_renderer",
                                reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    CloseSceneWindow(window);
    unlink(kShaderFileName);
    rmdir(dirTemplate);
    return 0;
}
