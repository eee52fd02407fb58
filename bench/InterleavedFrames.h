// Frames of the demo and of the limit programs, drawn in turns so that
// every program sees the same load on the machine, and the figures that
// frame_bench reports for them.
#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include "bench/LimitPrograms.h"

// One frame's cost: wall time, CPU time of the thread that issues the GL
// calls, and CPU time of the whole process (the rasteriser threads too).
struct FrameCost {
    double wallMs = 0.0;
    double mainThreadMs = 0.0;
    double processMs = 0.0;
};

struct InterleavedFrames {
    std::vector<FrameCost> costs[kNumFramePrograms];
};

// One round: a frame with each program, the order turned by one place
// from round to round so that no program always follows the same one.
// `drawFrame` draws with whatever program UseFrameProgram selected;
// `finishFrame` swaps and waits for the driver. Returns the demo frame's
// wall time in seconds.
double DrawRound(const std::function<void()>& drawFrame, const std::function<void()>& finishFrame,
                 InterleavedFrames& frames);

// Counters of one repetition: per program the medians of wall, main-thread
// and process CPU time ("demo_ms", "trivial_main_ms", ...), and the medians
// over rounds of the demo's ratios to each limit frame drawn in the same
// round ("x_trivial", "x_unlit") and of the unlit frame's to the trivial
// one ("unlit_x_trivial").
void ReportInterleaved(benchmark::State& state, const InterleavedFrames& frames);
