// Rounds of interleaved frames and their medians. Medians, not means: a
// frame that another process delays is one sample of many, and a ratio
// taken within one round compares two frames that saw the same moment.
#include "bench/InterleavedFrames.h"

#include <time.h>

#include <algorithm>
#include <string>

namespace {

// Reads a POSIX clock as milliseconds in a double: 2 s and 500000 ns give 2000.5. DrawRound uses
// only differences of two readings of the same clock.
double ClockMs(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return 1e3 * static_cast<double>(now.tv_sec) + 1e-6 * static_cast<double>(now.tv_nsec);
}

// Takes its own copy because nth_element reorders the values. With no values the result is 0, so a
// counter without samples reads 0.
double Median(std::vector<double> values)
{
    if (values.empty()) {
        return 0.0;
    }
    const std::size_t middle = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(middle),
                     values.end());
    const double upper = values[middle];
    if (values.size() % 2 == 1) {
        return upper;
    }
    // nth_element has put nothing larger than `upper` before the middle, so the lower of the two
    // middle values is the maximum of that part: {4, 1, 3, 2} gives upper 3, lower 2 and median
    // 2.5.
    return 0.5 * (upper + *std::max_element(values.begin(),
                                            values.begin() + static_cast<std::ptrdiff_t>(middle)));
}

template <typename Field>
double MedianOf(const std::vector<FrameCost>& costs, Field field)
{
    std::vector<double> values;
    values.reserve(costs.size());
    for (const FrameCost& cost : costs) {
        values.push_back(cost.*field);
    }
    return Median(values);
}

// Index k is the same round in both lists, because DrawRound appends one cost per program and
// round. The ratio is taken per round before the median: 10 over 5 and 30 over 10 give 2 and 3, so
// 2.5.
double MedianRatio(const std::vector<FrameCost>& over, const std::vector<FrameCost>& under)
{
    std::vector<double> ratios;
    const std::size_t rounds = std::min(over.size(), under.size());
    for (std::size_t k = 0; k < rounds; k++) {
        // A round whose divisor is zero is left out of the median.
        if (under[k].wallMs > 0.0) {
            ratios.push_back(over[k].wallMs / under[k].wallMs);
        }
    }
    return Median(ratios);
}

}  // namespace

double DrawRound(const std::function<void()>& drawFrame, const std::function<void()>& finishFrame,
                 InterleavedFrames& frames)
{
    // The number of rounds already finished, read before this round appends its own costs.
    const std::size_t round = frames.costs[0].size();
    double demoSeconds = 0.0;
    for (int k = 0; k < kNumFramePrograms; k++) {
        // Round 0 draws programs 0, 1, 2, round 1 draws 1, 2, 0 and round 2 draws 2, 0, 1; then
        // the order repeats.
        const int index = static_cast<int>((round + static_cast<std::size_t>(k)) %
                                           static_cast<std::size_t>(kNumFramePrograms));
        UseFrameProgram(static_cast<FrameProgram>(index));
        // The clocks start after the program exchange, so that stays outside the cost, and stop
        // after finishFrame, so the swap and the wait are inside it.
        const double wall = ClockMs(CLOCK_MONOTONIC);
        const double thread = ClockMs(CLOCK_THREAD_CPUTIME_ID);
        const double process = ClockMs(CLOCK_PROCESS_CPUTIME_ID);
        drawFrame();
        finishFrame();
        FrameCost cost;
        cost.wallMs = ClockMs(CLOCK_MONOTONIC) - wall;
        cost.mainThreadMs = ClockMs(CLOCK_THREAD_CPUTIME_ID) - thread;
        cost.processMs = ClockMs(CLOCK_PROCESS_CPUTIME_ID) - process;
        // Filed by program, not by place in the round, so each list keeps one program's costs in
        // round order.
        frames.costs[index].push_back(cost);
        if (index == static_cast<int>(FrameProgram::Demo)) {
            demoSeconds = 1e-3 * cost.wallMs;
        }
    }
    // A round may end on a limit program, as round 0 does with Unlit, so the demo's programs are
    // put back for whatever runs next.
    UseFrameProgram(FrameProgram::Demo);
    return demoSeconds;
}

void ReportInterleaved(benchmark::State& state, const InterleavedFrames& frames)
{
    for (int k = 0; k < kNumFramePrograms; k++) {
        const std::string name = FrameProgramName(static_cast<FrameProgram>(k));
        const std::vector<FrameCost>& costs = frames.costs[k];
        state.counters[name + "_ms"] = MedianOf(costs, &FrameCost::wallMs);
        state.counters[name + "_main_ms"] = MedianOf(costs, &FrameCost::mainThreadMs);
        state.counters[name + "_process_ms"] = MedianOf(costs, &FrameCost::processMs);
    }
    const auto& demo = frames.costs[static_cast<int>(FrameProgram::Demo)];
    const auto& trivial = frames.costs[static_cast<int>(FrameProgram::Trivial)];
    const auto& unlit = frames.costs[static_cast<int>(FrameProgram::Unlit)];
    // Above 1 means that the demo's frame took longer than the limit frame of its round.
    state.counters["x_trivial"] = MedianRatio(demo, trivial);
    state.counters["x_unlit"] = MedianRatio(demo, unlit);
    state.counters["unlit_x_trivial"] = MedianRatio(unlit, trivial);
    state.counters["rounds"] = static_cast<double>(demo.size());
}
