// The scene drawn offscreen with a given program pair, and the count of
// pixels where two such pictures differ: the measure of a lesson's check.
#pragma once

#include <vector>

#include "app/programs/QuietPrograms.h"

// Channels of two pictures further apart than this (in 1/255) make a pixel
// count as differing: two correct texts of the same term may round a
// channel differently by one step, and a driver may by one more.
constexpr int kLessonChannelTolerance = 2;

struct ScenePicture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;  // rows bottom to top, as glReadPixels gives them
};

// One frame of the scene as the frame loop draws it (same table values,
// same animation phase, same size as the current viewport) with the Gouraud
// or the Phong program of `pair`, into an offscreen target. Nothing the
// demo draws with changes: its programs, the animation phase, the
// framebuffer and the viewport are put back. An empty picture when the
// target cannot be made.
ScenePicture DrawScenePicture(const LessonProgramPair& pair, bool gouraud);

// Pixels where some channel differs by more than kLessonChannelTolerance;
// pictures of different sizes differ everywhere.
long CountDifferingPixels(const ScenePicture& a, const ScenePicture& b);
