// The difference view: per pixel |picture of the learner's programs -
// picture of the reference programs| (app/views/ReferencePrograms.h),
// amplified into a heat map, and the count of pixels where some channel
// differs by more than kDifferenceTolerance.
#pragma once

#include <string>

#include "app/views/ReferencePrograms.h"
#include "math/LinearR4.h"

// Channels further apart than this (in 1/255) make a pixel count as
// differing, as in a lesson's check: two correct texts of one term may
// round a channel differently by a step, and a driver by one more.
constexpr int kDifferenceTolerance = 2;
// A channel difference of d/255 shows as heat min(1, d * kDifferenceGain / 255):
// one step is a dim red, 32 steps and more are white.
constexpr int kDifferenceGain = 8;

struct DifferenceCount {
    long pixels = 0;  // pixels differing by more than the tolerance
    long total = 0;   // pixels compared (0 before the first difference frame)
    ReferenceState reference = ReferenceState::kNotNeeded;
};

// Draws the whole frame as the difference view, without the swap: both
// pictures offscreen at the same animation phase (which then advances as
// one frame does), the heat map copied into the drawing buffer. Without a
// reference (the start-up text did not build) the frame is the clear
// colour alone and the animation holds.
void DrawDifferenceFrame();

// The count of the last difference frame, and the reference's state now.
DifferenceCount LastDifferenceCount();
// {"pixels":N,"share":S,"total":T,"reference":"built"|"failed"|"not needed"}
std::string DifferenceJsonText();

// The colour (0..1) the learner's picture of the last difference frame
// holds at pixel (x, y) from the top left; false outside it or before one.
bool LearnerColourAt(int x, int y, Vec3d& colour);

// The heat map colour (0..255 per channel) of two pixels' largest channel
// difference.
void HeatOf(int largestDifference, unsigned char rgb[3]);
